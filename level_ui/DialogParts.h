#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
class Node;
class Timeline;
}

/// Small pieces the level dialogs share: their sounds, their layout with its
/// timeline, their buttons and their timed steps.
namespace DialogParts {

/// Plays a sound effect while "soundOn" is true.
void playSound(const char* path);

/// A layout file's node tree with its timeline already running on it
/// (timeline nullptr when the file has none). layout is nullptr, with one
/// log line, when the file cannot be read.
struct LoadedLayout {
    engine::Node* layout = nullptr;
    engine::Timeline* timeline = nullptr;
    void play(int from, int to, bool loop) const;
};
LoadedLayout loadLayout(const std::string& path);

/// The child of that name as a button; nullptr when parent is nullptr or the
/// child is missing or of another kind.
engine::Button* button(engine::Node* parent, const char* name);
/// The child of that name; nullptr when parent is nullptr.
engine::Node* child(engine::Node* parent, const char* name);
/// Shows a picture file on a sprite of a layout (nothing for other nodes).
void setPicture(engine::Node* sprite, const std::string& file);
void setTouchable(engine::Button* button, bool touchable);
/// Sets the text of a label or of a layout's bitmap-font text.
void setText(engine::Node* label, const std::string& text);
std::string text(const engine::Node* label);

/// Runs work on node after the delay; it ends with the node.
void after(engine::Node* node, float seconds, std::function<void()> work);

/// The map section (0..6) a level lies in: the curtain's picture.
inline int sectionIndex(int level) { return (level - 1) / 40; }

}  // namespace DialogParts
