#pragma once

namespace engine {
class Node;
class Timeline;
struct Size;
}  // namespace engine

/// How the advert offers and the rating dialog show their layout: the
/// 800 x 1280 design is fitted to the visible width and centred on the
/// visible height, whatever the screen's shape.
namespace CentredPlacement {

inline constexpr int kZOrder = 100;

/// Scales the layout by 800 / visible width and sets it at
/// (0, (visible height - visible width x 1280 / 800) / 2).
void place(engine::Node& layout, const engine::Size& visible);
/// Adds the layout to the dialog at z-order 100 and places it on the
/// visible size.
void add(engine::Node& dialog, engine::Node& layout);
/// Reads the layout file, adds it centred to the dialog and runs its
/// timeline on it (timeline is nullptr when the file has none). Returns the
/// layout; nullptr, with one log line naming the dialog, when the file is
/// missing.
engine::Node* open(engine::Node& dialog, const char* layoutFile, engine::Timeline*& timeline);

}  // namespace CentredPlacement
