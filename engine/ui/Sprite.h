#pragma once

#include <string>

#include "engine/base/Types.h"

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgramState;
class SpriteFrame;
class Texture2D;

/// A textured rectangle: a whole texture, a part of one, or a sprite frame.
/// Tinted by its displayed colour and opacity; a negative scale mirrors it.
/// Anchor (0.5, 0.5); the content size is the picture's (untrimmed) size.
/// Sprites that share a texture, blend mode and program state are drawn in
/// one batch.
class Sprite : public Node {
public:
    ENGINE_NODE_TYPE(Sprite)
    /// An empty sprite (draws nothing until given a texture or frame).
    static Sprite* create();
    /// From a picture file through the texture cache; nullptr with a log
    /// line when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// nullptr with a log line when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Changes the picture; the content size follows (a texture by file
    /// keeps the whole texture). A missing file or frame logs and keeps the
    /// old picture.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = {});
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// True when the sprite shows this frame (same texture and rectangle).
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; pictureChanged(); }
    void setFlippedY(bool flipped) { flippedY_ = flipped; pictureChanged(); }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    /// A custom shader program state (shared by several sprites if wanted);
    /// nullptr returns to the standard program.
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return programState_.get(); }

    /// Stretches the picture over the content size instead of keeping its
    /// own size (widgets that are sized by layouts use it).
    void setStretchToContentSize(bool stretch) { stretch_ = stretch; pictureChanged(); }

    void draw(Renderer& renderer, const Mat4& transform) override;
    /// Where the (possibly trimmed) picture lies in the node's space.
    Rect getPictureRect() const;
    /// The four corners in world space, as drawn (bl, br, tl, tr).
    void computeQuad(const Mat4& transform, Vertex out[4]) const;

private:
    Texture2D* texture_ = nullptr;  // retained
    RefPtr<SpriteFrame> frame_;
    RefPtr<ProgramState> programState_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;  // of the trimmed rectangle's centre from the untrimmed centre
    bool flippedX_ = false, flippedY_ = false;
    bool stretch_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    void assignTexture(Texture2D* texture);
    /// The draw when the kept quad may not do: made again if anything that
    /// decides it changed, and culled again for a new view.
    void drawChanged(Renderer& renderer, const Mat4& transform);
    // The quad must be made again, and what it covers may differ.
    void pictureChanged() {
        quadDirty_ = true;
        pictureDirty_ = true;
        markChanged();
    }
    // The picture's corners in the node's space and its texture coordinates
    // (bl, br, tl, tr), kept while the picture, the content size it may be
    // stretched over and its texture's size stay as they were.
    void updatePicture() const;
    mutable bool pictureDirty_ = true;
    mutable float pictureX0_ = 0, pictureY0_ = 0, pictureX1_ = 0, pictureY1_ = 0;
    mutable Vec2 pictureUV_[4];
    mutable Size pictureContentSize_;
    mutable int pictureTextureWide_ = 0, pictureTextureHigh_ = 0;

    // The quad as last drawn and what it was made from: a sprite at rest
    // under a parent at rest is neither recomputed nor, off screen, sent.
    bool quadDirty_ = true;
    bool quadOffScreen_ = false;
    Vertex quad_[4];
    Mat4 quadTransform_;
    uint32_t quadWorldStamp_ = 0, quadViewStamp_ = 0;
    const Renderer* quadRenderer_ = nullptr;
    Size quadContentSize_;
    Color3B quadColor_;
    uint8_t quadOpacity_ = 0;
    int quadTextureWide_ = 0, quadTextureHigh_ = 0;
};

}  // namespace engine
