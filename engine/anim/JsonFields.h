/*
 * Reads fields from RapidJSON values without asserting on wrong types. The getters go through
 * member(), which accepts any value, and return the caller's fallback when the key is absent or
 * holds the wrong kind of data. Loaders can therefore read a field without checking it first.
 */
#pragma once

// Reading helpers for our JSON content formats. Private to engine/anim: only
// source files include it, so RapidJSON stays out of the public headers.

#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/NumberCast.h"
#include "engine/base/Types.h"

namespace engine::json {

using Value = rapidjson::Value;

// The pointer refers into the document, so it must not outlive it.
inline const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

inline float getFloat(const Value& object, const char* key, float fallback) {
    const Value* v = member(object, key);
    return v && v->IsNumber() ? v->GetFloat() : fallback;
}

inline int getInt(const Value& object, const char* key, int fallback) {
    const Value* v = member(object, key);
    if (!v || !v->IsNumber()) return fallback;
    // A number written as 2.0 is stored as a double and fails IsInt(), so it takes the conversion
    // path.
    return v->IsInt() ? v->GetInt() : toIntOr<int>(v->GetDouble(), fallback);
}

inline bool getBool(const Value& object, const char* key, bool fallback) {
    const Value* v = member(object, key);
    return v && v->IsBool() ? v->GetBool() : fallback;
}

// The explicit length keeps strings with embedded zero characters whole.
inline std::string getString(const Value& object, const char* key, const std::string& fallback = "") {
    const Value* v = member(object, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

/// [x, y] as a pair; a single number gives (n, n) when allowScalar.
inline std::optional<Vec2> toPair(const Value& v, bool allowScalar = false) {
    if (allowScalar && v.IsNumber()) return Vec2(v.GetFloat(), v.GetFloat());
    // Elements after the second are ignored, while a shorter array such as [3] is rejected and
    // getPair() uses its fallback.
    if (!v.IsArray() || v.Size() < 2 || !v[0].IsNumber() || !v[1].IsNumber()) return std::nullopt;
    return Vec2(v[0].GetFloat(), v[1].GetFloat());
}

inline Vec2 getPair(const Value& object, const char* key, Vec2 fallback, bool allowScalar = false) {
    const Value* v = member(object, key);
    if (!v) return fallback;
    return toPair(*v, allowScalar).value_or(fallback);
}

inline uint8_t clampByte(double d) {
    if (d <= 0) return 0;
    if (d >= 255) return 255;
    // Adding 0.5 before the cast rounds to nearest: 127.5 becomes 128. The checks above keep the
    // sum below 256.
    return static_cast<uint8_t>(d + 0.5);
}

/// [r, g, b] or [r, g, b, a] with channels 0..255.
inline std::optional<Color4B> toColor(const Value& v) {
    if (!v.IsArray() || v.Size() < 3) return std::nullopt;
    // One non-numeric channel among the first four rejects the whole colour, so a bad alpha also
    // makes getColor3() fall back although it drops alpha.
    for (rapidjson::SizeType i = 0; i < v.Size() && i < 4; ++i) {
        if (!v[i].IsNumber()) return std::nullopt;
    }
    uint8_t a = v.Size() >= 4 ? clampByte(v[3].GetDouble()) : 255;
    return Color4B(clampByte(v[0].GetDouble()), clampByte(v[1].GetDouble()), clampByte(v[2].GetDouble()), a);
}

inline Color3B getColor3(const Value& object, const char* key, Color3B fallback) {
    const Value* v = member(object, key);
    if (!v) return fallback;
    auto c = toColor(*v);
    return c ? Color3B(c->r, c->g, c->b) : fallback;
}

}  // namespace engine::json
