#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { ClampToEdge, Repeat, MirroredRepeat };

struct TexParams {
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    TextureWrap wrapS = TextureWrap::ClampToEdge;
    TextureWrap wrapT = TextureWrap::ClampToEdge;
};

/// An RGBA8 picture with premultiplied alpha. The pixels live in memory until
/// the GL backend first draws the texture and uploads them; with the null
/// backend they simply stay. One texture point is one pixel.
class Texture2D : public Ref {
public:
    /// Takes straight-alpha RGBA rows (top row first) and premultiplies them.
    static Texture2D* createWithStraightRGBA(int width, int height, std::vector<uint8_t> rgba);
    /// Takes RGBA rows that are already premultiplied.
    static Texture2D* createWithPremultipliedRGBA(int width, int height, std::vector<uint8_t> rgba);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    bool hasPremultipliedAlpha() const { return true; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return params_; }
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    /// The path it was loaded from through the texture cache ("" otherwise).
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    /// Alpha (0..255) of the pixel at (x, y), y downwards from the top row;
    /// 0 outside or once the pixels have been handed to the GPU.
    uint8_t alphaAt(int x, int y) const;

    // --- for backends ----------------------------------------------------
    /// The pixels not yet uploaded (empty once uploaded).
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    /// Backend's handle (GL texture name) in the given GL context; 0 until
    /// uploaded there. A texture outlives a context in tests, so a handle is
    /// only good for the context that made it. A texture that shares a page
    /// with others has the page's handle and a slot number (else -1), and
    /// its texture coordinates map onto the page by u * scaleU + offsetU.
    unsigned getBackendHandle(unsigned context) const { return context == handleContext_ ? handle_ : 0; }
    int getBackendSlot() const { return slot_; }
    float getPageOffsetU() const { return pageOffsetU_; }
    float getPageOffsetV() const { return pageOffsetV_; }
    float getPageScaleU() const { return pageScaleU_; }
    float getPageScaleV() const { return pageScaleV_; }
    /// Called by the backend after upload; drops the CPU copy when asked.
    void setBackendHandle(unsigned handle, unsigned context, bool dropPixels);
    /// Moves a texture of a page to that page's new GL texture and mapping
    /// (the page grew).
    void setBackendPageMapping(unsigned pageHandle, float offsetU, float offsetV, float scaleU, float scaleV) {
        handle_ = pageHandle;
        pageOffsetU_ = offsetU;
        pageOffsetV_ = offsetV;
        pageScaleU_ = scaleU;
        pageScaleV_ = scaleV;
    }
    /// The same for a place in a shared page.
    void setBackendSlot(unsigned pageHandle, unsigned context, int slot, float offsetU, float offsetV, float scaleU,
                        float scaleV, bool dropPixels);
    bool paramsDirty() const { return paramsDirty_; }
    void clearParamsDirty() { paramsDirty_ = false; }
    /// Replaces the pixels (premultiplied), e.g. a label re-rendered; the
    /// backend uploads them again.
    void updatePixels(int width, int height, std::vector<uint8_t> rgba);
    bool pixelsDirty() const { return pixelsDirty_; }
    void clearPixelsDirty(bool dropPixels);

    /// Who deletes the backend handles of textures that die (or gives their
    /// slot back, when slot is not -1): the GL backend installs itself while
    /// its context lives.
    using HandleDeleter = void (*)(unsigned handle, int slot);
    static void setHandleDeleter(HandleDeleter deleter, unsigned context);

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    TexParams params_;
    std::string path_;
    unsigned handle_ = 0;
    unsigned handleContext_ = 0;
    int slot_ = -1;
    float pageOffsetU_ = 0, pageOffsetV_ = 0, pageScaleU_ = 1, pageScaleV_ = 1;
    bool paramsDirty_ = true;
    bool pixelsDirty_ = true;
};

}  // namespace engine
