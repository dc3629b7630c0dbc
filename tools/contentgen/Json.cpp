/*
 * Prints a J tree as JSON text and finds or replaces fields by key. dump passes one output string
 * to write, which switches on kind_ and calls itself for nested values with depth one higher. Keys
 * and string values share writeString, and numbers go through formatNumber, so escaping and
 * rounding each have a single place.
 */
#include "tools/contentgen/Json.h"

#include <cmath>
#include <cstdio>

namespace contentgen {

// kind_ is left alone: fields set on a value that is not an Object are stored, but write does not
// print them.
J& J::set(const std::string& k, J v)
{
    for (auto& f : fields_)
        if (f.first == k) {
            f.second = std::move(v);
            return *this;
        }
    fields_.emplace_back(k, std::move(v));
    return *this;
}

// The pointer leads into fields_, so a later set that appends a key can invalidate it.
J* J::find(const std::string& k)
{
    for (auto& f : fields_)
        if (f.first == k)
            return &f.second;
    return nullptr;
}

std::string formatNumber(double v)
{
    // JSON has no NaN or infinity.
    if (!std::isfinite(v))
        return "0";
    double r = std::round(v);
    if (std::fabs(v - r) < 1e-9 && std::fabs(r) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(r));
        return buf;
    }
    char buf[32];
    // Four decimals, then trailing zeros go: 0.25 gives "0.2500", then "0.25". -0.00001 gives
    // "-0.0000", "-0." and "-0", which ends as "0".
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    return s;
}

static void writeString(std::string& out, const std::string& s)
{
    out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up do not count as below 0x20 and pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void J::write(std::string& out, int indent, int depth) const
{
    auto newline = [&](int d) {
        if (indent <= 0)
            return;
        out += '\n';
        out.append(static_cast<size_t>(d * indent), ' ');
    };
    switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += bool_ ? "true" : "false"; break;
    case Kind::Number: out += formatNumber(number_); break;
    case Kind::String: writeString(out, string_); break;
    case Kind::Array: {
        // Short arrays of numbers stay on one line: pairs and colours.
        bool flat = items_.size() <= 4;
        // One nested object or array is enough to put every element on its own line.
        for (const auto& i : items_)
            flat = flat && i.kind_ != Kind::Object && i.kind_ != Kind::Array;
        out += '[';
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i)
                out += flat ? ", " : ",";
            if (!flat)
                newline(depth + 1);
            items_[i].write(out, indent, depth + 1);
        }
        if (!flat && !items_.empty())
            newline(depth);
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (i)
                out += ',';
            newline(depth + 1);
            writeString(out, fields_[i].first);
            out += indent > 0 ? ": " : ":";
            fields_[i].second.write(out, indent, depth + 1);
        }
        if (!fields_.empty())
            newline(depth);
        out += '}';
        break;
    }
    }
}

std::string J::dump(int indent) const
{
    std::string out;
    write(out, indent, 0);
    out += '\n';
    return out;
}

} // namespace contentgen
