/*
 * Maps curve names from content files to an enum once at load time, so that sampling a key later
 * needs just a switch. applyEase() pins both ends to exactly 0 and 1 and computes the curve in
 * between.
 */
#include "engine/anim/Ease.h"

#include <cmath>

#include "engine/base/Types.h"

namespace engine {

EaseType easeFromName(std::string_view name) {
    struct Entry { std::string_view name; EaseType type; };
    static constexpr Entry kNames[] = {
        {"linear", EaseType::Linear},     {"constant", EaseType::Constant},
        {"sineIn", EaseType::SineIn},     {"sineOut", EaseType::SineOut},
        {"sineInOut", EaseType::SineInOut},
        {"quadIn", EaseType::QuadIn},     {"quadOut", EaseType::QuadOut},
        {"quadInOut", EaseType::QuadInOut},
        {"cubicIn", EaseType::CubicIn},   {"cubicOut", EaseType::CubicOut},
        {"cubicInOut", EaseType::CubicInOut},
        {"backIn", EaseType::BackIn},     {"backOut", EaseType::BackOut},
        {"backInOut", EaseType::BackInOut},
    };
    for (const Entry& e : kNames) {
        // The match is exact and case-sensitive, so "SineIn" is not found and ends up linear.
        if (e.name == name) return e.type;
    }
    return EaseType::Linear;
}

float applyEase(EaseType type, float t) {
    // Besides clamping, these two returns are what lets Constant jump to 1 at the end of its span.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float kBack = 1.70158f;
    switch (type) {
    case EaseType::Linear: return t;
    case EaseType::Constant: return 0;
    case EaseType::SineIn: return 1 - std::cos(t * kPi / 2);
    case EaseType::SineOut: return std::sin(t * kPi / 2);
    case EaseType::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case EaseType::QuadIn: return t * t;
    case EaseType::QuadOut: return t * (2 - t);
    // The two halves meet at t = 0.5, where the second gives -1 + 3 * 0.5 = 0.5.
    case EaseType::QuadInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case EaseType::CubicIn: return t * t * t;
    case EaseType::CubicOut: { float u = t - 1; return u * u * u + 1; }
    case EaseType::CubicInOut:
        if (t < 0.5f) return 4 * t * t * t;
        { float u = 2 * t - 2; return 0.5f * u * u * u + 1; }
    // Back curves overshoot on purpose: at t = 0.5 this is 0.25 * (1.35079 - 1.70158), about
    // -0.088. Callers must accept results outside 0..1.
    case EaseType::BackIn: return t * t * ((kBack + 1) * t - kBack);
    case EaseType::BackOut: { float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
    case EaseType::BackInOut: {
        constexpr float s = kBack * 1.525f;
        float u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    }
    // Reached only by a value that is none of the listed enumerators.
    return t;
}

}  // namespace engine
