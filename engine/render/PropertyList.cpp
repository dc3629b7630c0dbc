/*
 * Turns the XML text of a property list into a tree of PlistValue nodes and reads typed values out
 * of that tree. parsePropertyList checks the XML, steps past an outer plist element and lets
 * readValue descend recursively, filling one node per element. The typed getters all go through
 * find, then convert or fall back according to the type readValue stored. parsePlistNumbers stands
 * apart: it takes numbers out of a plain string, such as one got from getString.
 */
#include "engine/render/PropertyList.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Expects out to be freshly constructed, since it sets only the members its type uses. False from
// any nested value ends the whole parse.
bool readValue(const tinyxml2::XMLElement* e, PlistValue& out, int depth) {
    if (depth > 64) return false;  // a hostile file cannot blow the stack
    const char* name = e->Name();
    const char* text = e->GetText();
    if (std::strcmp(name, "dict") == 0) {
        out.type = PlistValue::Type::Dict;
        // Children come in key, value pairs. The body moves k on to the value, so the loop's own
        // step lands on the next key; a key without a value fails.
        for (auto* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) return false;
            auto* v = k->NextSiblingElement();
            if (!v) return false;
            PlistValue value;
            if (!readValue(v, value, depth + 1)) return false;
            // A repeated key keeps its last value, and an empty key element is stored under "".
            out.dict[k->GetText() ? k->GetText() : ""] = std::move(value);
            k = v;
        }
    } else if (std::strcmp(name, "array") == 0) {
        out.type = PlistValue::Type::Array;
        for (auto* v = e->FirstChildElement(); v; v = v->NextSiblingElement()) {
            PlistValue value;
            if (!readValue(v, value, depth + 1)) return false;
            out.array.push_back(std::move(value));
        }
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
        out.type = PlistValue::Type::String;
        out.text = text ? text : "";
    } else if (std::strcmp(name, "data") == 0) {
        out.type = PlistValue::Type::Data;
        out.text = text ? text : "";
    } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        out.type = name[0] == 'i' ? PlistValue::Type::Integer : PlistValue::Type::Real;
        out.text = text ? text : "0";
        // The number is a double even for integers, exact up to 2^53; text keeps the digits as
        // written.
        out.number = std::strtod(out.text.c_str(), nullptr);
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = PlistValue::Type::Bool;
        out.boolean = name[0] == 't';
    } else {
        return false;
    }
    return true;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// Numbers come back as their source text, so an integer element holding 007 gives "007".
std::string PlistValue::getString(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    if (!v || v->type == Type::Dict || v->type == Type::Array || v->type == Type::Bool) return fallback;
    return v->text;
}

double PlistValue::getNumber(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    if (v->type == Type::Integer || v->type == Type::Real) return v->number;
    if (v->type == Type::String && !v->text.empty()) {
        char* end = nullptr;
        double d = std::strtod(v->text.c_str(), &end);
        // A leading number is enough: "12px" gives 12, while "px" converts nothing and gives the
        // fallback.
        return end != v->text.c_str() ? d : fallback;
    }
    if (v->type == Type::Bool) return v->boolean ? 1 : 0;
    return fallback;
}

bool PlistValue::getBool(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    if (v->type == Type::Bool) return v->boolean;
    if (v->type == Type::Integer || v->type == Type::Real) return v->number != 0;
    // Any other string is false, not the fallback: "yes" gives false even when fallback is true.
    if (v->type == Type::String) return v->text == "true" || v->text == "1";
    return fallback;
}

bool parsePropertyList(const std::string& xml, PlistValue& out, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr() ? doc.ErrorStr() : "malformed XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root) {
        error = "empty property list";
        return false;
    }
    // Clears entries left from an earlier parse, which readValue would otherwise add to. Malformed
    // XML returns before this and leaves out untouched; a later failure can leave it partly
    // filled.
    out = PlistValue();
    if (!readValue(root, out, 0)) {
        error = "malformed property list";
        return false;
    }
    return true;
}

std::vector<float> parsePlistNumbers(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float f = std::strtof(p, &end);
            // A lone sign or dot converts nothing, so step past it or the loop would never end.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(f);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

}  // namespace engine
