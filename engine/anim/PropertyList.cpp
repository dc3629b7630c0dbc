/*
 * Parses the XML text of a property list into a tree of PlistValue nodes by recursive descent. One
 * cursor moves forward through the text: document checks the outer plist element, readValue reads
 * one element and calls itself for array items and dictionary values, and the helpers move the
 * cursor past what they accept. The first failure records its reason and offset, and an empty
 * optional then travels up through the callers.
 */
#include "engine/anim/PropertyList.h"

#include <cstdlib>

namespace engine {

namespace {

// A small reader for the XML that property lists use: elements, text and
// the five standard entities. Attributes are skipped; comments, the XML
// declaration and the doctype are ignored.
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // A single value is read between the plist tags; a second one makes closeTag fail, and the
    // whole text is refused.
    std::optional<PlistValue> document(std::string& error) {
        skipMisc();
        std::string name;
        bool empty = false;
        if (!openTag(name, empty) || name != "plist") return fail(error, "no <plist> element");
        if (empty) return fail(error, "empty <plist>");
        skipMisc();
        auto value = readValue(error);
        if (!value) return std::nullopt;
        skipMisc();
        if (!closeTag("plist")) return fail(error, "no </plist>");
        return value;
    }

private:
    const std::string& s_;
    size_t p_ = 0;

    std::optional<PlistValue> fail(std::string& error, const std::string& why) {
        if (error.empty()) error = why + " near offset " + std::to_string(p_);
        return std::nullopt;
    }

    // p_ never goes past s_.size(), which compare needs, since it throws for a larger start. At
    // the very end an empty rest is compared, so the answer is false.
    bool startsWith(const char* t) const { return s_.compare(p_, std::char_traits<char>::length(t), t) == 0; }

    void skipSpace() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t')) ++p_;
    }

    /// Skips white space, comments, processing instructions and doctypes.
    void skipMisc() {
        for (;;) {
            skipSpace();
            // Comments must be tested before the shorter <! prefix, which they match too; that
            // branch ends at the first '>', which may stand inside a comment.
            if (startsWith("<!--")) {
                size_t end = s_.find("-->", p_);
                p_ = end == std::string::npos ? s_.size() : end + 3;
            } else if (startsWith("<?") || startsWith("<!")) {
                size_t end = s_.find('>', p_);
                p_ = end == std::string::npos ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // The name ends at the first white space, so attributes drop out; a trailing slash is removed
    // before that. The tag <true /> thus gives the name true with empty set, and no closing tag
    // may be expected for it.
    bool openTag(std::string& name, bool& empty) {
        if (p_ >= s_.size() || s_[p_] != '<' || startsWith("</")) return false;
        size_t end = s_.find('>', p_);
        if (end == std::string::npos) return false;
        std::string inner = s_.substr(p_ + 1, end - p_ - 1);
        empty = !inner.empty() && inner.back() == '/';
        if (empty) inner.pop_back();
        size_t space = inner.find_first_of(" \t\r\n");
        name = inner.substr(0, space);
        p_ = end + 1;
        return !name.empty();
    }

    bool closeTag(const std::string& name) {
        skipMisc();
        std::string tag = "</" + name;
        if (!startsWith(tag.c_str())) return false;
        size_t end = s_.find('>', p_);
        if (end == std::string::npos) return false;
        p_ = end + 1;
        return true;
    }

    /// Text up to the next '<', with entities decoded.
    std::string text() {
        std::string out;
        while (p_ < s_.size() && s_[p_] != '<') {
            if (s_[p_] == '&') {
                struct Entity { const char* name; char c; };
                static const Entity kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
                bool matched = false;
                for (const Entity& e : kEntities) {
                    if (startsWith(e.name)) {
                        out += e.c;
                        p_ += std::char_traits<char>::length(e.name);
                        matched = true;
                        break;
                    }
                }
                // An '&' that begins none of the five entities is copied as it stands. Decoded
                // characters are not looked at again, so &amp;lt; yields &lt; and not '<'.
                if (matched) continue;
            }
            out += s_[p_++];
        }
        return out;
    }

    std::optional<PlistValue> readValue(std::string& error) {
        skipMisc();
        std::string name;
        bool empty = false;
        if (!openTag(name, empty)) return fail(error, "expected a value");
        PlistValue v;
        if (name == "true" || name == "false") {
            v.type = PlistValue::Type::Bool;
            v.boolean = name == "true";
            if (!empty && !closeTag(name)) return fail(error, "unclosed <" + name + ">");
            return v;
        }
        if (name == "string" || name == "real" || name == "integer" || name == "key" || name == "date" ||
            name == "data") {
            v.type = name == "real" ? PlistValue::Type::Real
                     : name == "integer" ? PlistValue::Type::Integer
                                         : PlistValue::Type::String;
            if (!empty) {
                v.text = text();
                if (!closeTag(name)) return fail(error, "unclosed <" + name + ">");
            }
            if (v.type != PlistValue::Type::String) {
                char* endp = nullptr;
                v.number = std::strtod(v.text.c_str(), &endp);
                // strtod leaves endp at the start when it could read no number, so an empty
                // <integer/> fails here, while 12 followed by a space gives 12.
                if (endp == v.text.c_str()) return fail(error, "bad number \"" + v.text + "\"");
            }
            return v;
        }
        if (name == "array") {
            v.type = PlistValue::Type::Array;
            if (empty) return v;
            for (;;) {
                skipMisc();
                // Any closing tag ends the loop, and closeTag then checks that it is the array's.
                // At the end of the text readValue fails, so an unclosed array can't loop for
                // ever.
                if (startsWith("</")) break;
                auto item = readValue(error);
                if (!item) return std::nullopt;
                v.array.push_back(std::move(*item));
            }
            if (!closeTag("array")) return fail(error, "unclosed <array>");
            return v;
        }
        if (name == "dict") {
            v.type = PlistValue::Type::Dict;
            if (empty) return v;
            for (;;) {
                skipMisc();
                if (startsWith("</")) break;
                std::string keyTag;
                bool keyEmpty = false;
                if (!openTag(keyTag, keyEmpty) || keyTag != "key") return fail(error, "expected <key>");
                std::string key = keyEmpty ? "" : text();
                if (!keyEmpty && !closeTag("key")) return fail(error, "unclosed <key>");
                auto item = readValue(error);
                if (!item) return std::nullopt;
                // Pairs keep the order of the text, and a repeated key is stored again rather than
                // replacing the first.
                v.dict.emplace_back(std::move(key), std::move(*item));
            }
            if (!closeTag("dict")) return fail(error, "unclosed <dict>");
            return v;
        }
        return fail(error, "unknown element <" + name + ">");
    }
};

}  // namespace

// Searches from the front, so the first of two equal keys wins. The pointer leads into dict and
// holds until that vector changes.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict) return nullptr;
    for (const auto& [k, v] : dict) {
        if (k == key) return &v;
    }
    return nullptr;
}

// A string counts when strtod can read a number at its start: "1.5" gives 1.5 and "abc" the
// fallback, as do dictionaries and arrays.
double PlistValue::asNumber(double fallback) const {
    switch (type) {
    case Type::Real:
    case Type::Integer: return number;
    case Type::Bool: return boolean ? 1 : 0;
    case Type::String: {
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        return end == text.c_str() ? fallback : d;
    }
    default: return fallback;
    }
}

std::optional<PlistValue> parsePropertyList(const std::string& text, std::string& error) {
    error.clear();
    Reader reader(text);
    return reader.document(error);
}

}  // namespace engine
