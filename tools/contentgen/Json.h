#pragma once
// A small ordered JSON value for writing content files. Keys keep the order
// they were added in and numbers are printed the same way on every machine,
// so the files come out byte-identical on every run.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

class J {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    J() = default;
    J(bool b) : kind_(Kind::Bool), bool_(b) {}
    J(int n) : kind_(Kind::Number), number_(n) {}
    J(double n) : kind_(Kind::Number), number_(n) {}
    J(const char* s) : kind_(Kind::String), string_(s) {}
    J(std::string s) : kind_(Kind::String), string_(std::move(s)) {}

    static J array() { J j; j.kind_ = Kind::Array; return j; }
    static J object() { J j; j.kind_ = Kind::Object; return j; }
    static J pair(double a, double b) { J j = array(); j.push(a); j.push(b); return j; }
    static J rgb(int r, int g, int b) { J j = array(); j.push(r); j.push(g); j.push(b); return j; }

    J& push(J v) { items_.push_back(std::move(v)); return *this; }
    // Sets key k, replacing an earlier value of the same key in place.
    J& set(const std::string& k, J v);
    J* find(const std::string& k);
    // Appends every field of another object (later keys replace earlier ones).
    J& merge(const J& other)
    {
        for (const auto& f : other.fields_)
            set(f.first, f.second);
        return *this;
    }
    size_t size() const { return kind_ == Kind::Object ? fields_.size() : items_.size(); }
    Kind kind() const { return kind_; }

    std::string dump(int indent = 0) const;

    // Readers, for the layout preview.
    double number() const { return number_; }
    bool boolean() const { return bool_; }
    const std::string& string() const { return string_; }
    const std::vector<J>& items() const { return items_; }
    const J* get(const std::string& k) const
    {
        for (const auto& f : fields_)
            if (f.first == k)
                return &f.second;
        return nullptr;
    }

private:
    void write(std::string& out, int indent, int depth) const;

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<J> items_;
    std::vector<std::pair<std::string, J>> fields_;
};

std::string formatNumber(double v);

} // namespace contentgen
