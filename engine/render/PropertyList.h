#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A value of an XML property list (".plist"): dictionaries, arrays,
/// strings, integers, reals, booleans and data (kept as its base64 text).
/// Sprite sheets and particle files are property lists.
struct PlistValue {
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Data };
    Type type = Type::None;
    std::string text;  // strings, data; the source text of numbers
    double number = 0;
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    const PlistValue* find(const std::string& key) const;
    /// Value of a key as a string / number / bool, with a default when the
    /// key is missing or of another type (numbers read from strings too).
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    double getNumber(const std::string& key, double fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
};

/// Parses the XML text of a property list; false with a reason when it is
/// not well-formed or has no top-level value.
bool parsePropertyList(const std::string& xml, PlistValue& out, std::string& error);

/// The numbers in a text such as "{{1,2},{3,4}}", in order.
std::vector<float> parsePlistNumbers(const std::string& text);

}  // namespace engine
