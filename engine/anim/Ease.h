#pragma once

#include <string_view>

namespace engine {

/// The curves a keyframe may use towards the next keyframe (timelines,
/// armatures and skeletons share them).
enum class EaseType {
    Linear, Constant,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    BackIn, BackOut, BackInOut,
};

/// The ease named in a content file; unknown names are linear.
EaseType easeFromName(std::string_view name);

/// Remaps progress t (0..1) by the curve. Constant gives 0 until t reaches 1.
float applyEase(EaseType type, float t);

}  // namespace engine
