#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
}

/// Makes the pictures and animations of cells, effects and the board by
/// content name. Every maker returns a node (never nullptr): when the content
/// is missing, an empty placeholder node and one log line, so play goes on.
namespace CellArt {

/// A picture from the sprite-frame cache ("PopColor1.png").
engine::Node* frameSprite(const std::string& frameName);
/// A picture from a file through the content roots ("BG/BG1.png").
engine::Node* fileSprite(const std::string& path);
/// A particle system from its ".plist".
engine::Node* particle(const std::string& plist);
/// A skeletal animation from its ".json" and ".atlas".
engine::Node* skeleton(const std::string& json, const std::string& atlas, float scale);
/// An armature animation by its name.
engine::Node* armature(const std::string& name);
/// A bitmap-font label.
engine::Node* bitmapLabel(const std::string& text, const std::string& font);
/// A clipping node (its stencil set with setClipRect).
engine::Node* clippingNode();
/// Gives a clipping node a white rectangle stencil between two corners.
void setClipRect(engine::Node* clip, float x0, float y0, float x1, float y1);
/// A plain colour layer covering the screen.
engine::Node* colourLayer(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

/// A scene with physics and the given gravity.
engine::Scene* physicsScene(float gravityX, float gravityY);
/// Loads a texture ahead of use.
void preloadTexture(const std::string& path);
/// A layout file's node tree.
engine::Node* layout(const std::string& csb);
/// Plays frames from..to of the layout file's timeline on its node tree.
void playLayoutFrames(engine::Node* layout, const std::string& csb, int from, int to, bool loop);

/// Skeleton animation control; no effect on a placeholder.
void playSkeleton(engine::Node* skeleton, int track, const std::string& animation, bool loop);
void queueSkeleton(engine::Node* skeleton, int track, const std::string& animation, bool loop, float delay);
void mixSkeleton(engine::Node* skeleton, const std::string& from, const std::string& to, float duration);
void setSkeletonTimeScale(engine::Node* skeleton, float scale);
/// Armature movement by index; no effect on a placeholder.
void playArmature(engine::Node* armature, int movement);
/// Calls back once when the armature reaches the frame event of that name,
/// or when its movement ends without it, so a missing event cannot hold the
/// game up. False when the node is no armature: then nothing will call.
bool onceAtFrameEvent(engine::Node* armature, const std::string& event, std::function<void()> callback);
/// Restarts a particle system.
void restartParticle(engine::Node* particle);
/// Sets a label's text.
void setLabelText(engine::Node* label, const std::string& text);
/// The label's text ("" for a placeholder).
std::string labelText(const engine::Node* label);
/// Replaces a sprite's picture by another sprite frame.
void setSpriteFrame(engine::Node* sprite, const std::string& frameName);

/// Name a placeholder carries, for tests: the content it stands for.
std::string contentName(const engine::Node* node);

}  // namespace CellArt
