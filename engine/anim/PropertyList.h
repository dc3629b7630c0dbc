#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A value of an XML property list (docs/formats.md, section 4).
struct PlistValue {
    enum class Type { String, Real, Integer, Bool, Dict, Array };
    Type type = Type::String;
    std::string text;  // strings; numbers as written
    double number = 0;
    bool boolean = false;
    std::vector<std::pair<std::string, PlistValue>> dict;
    std::vector<PlistValue> array;

    /// A dictionary entry; nullptr when absent or this is no dictionary.
    const PlistValue* find(const std::string& key) const;
    /// Numbers may be written as real, integer or string.
    double asNumber(double fallback) const;
    std::string asString() const { return type == Type::String ? text : std::string(); }
};

/// Parses the text of a property list; nullopt with a reason when it is not
/// one.
std::optional<PlistValue> parsePropertyList(const std::string& text, std::string& error);

}  // namespace engine
