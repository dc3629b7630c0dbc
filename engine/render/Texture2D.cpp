/*
 * Holds a picture's pixels and sampling parameters and tracks what the backend has yet to take
 * over. The dirty flags pass work on: changes here raise them, and the backend clears them after
 * applying the change. The backend stores its handle with its context, and the destructor passes
 * it to the installed deleter when the contexts match.
 */
#include "engine/render/Texture2D.h"

#include <utility>

#include "engine/render/PngImage.h"

namespace engine {

namespace {
Texture2D::HandleDeleter gDeleter = nullptr;
unsigned gDeleterContext = 0;
}  // namespace

void Texture2D::setHandleDeleter(HandleDeleter deleter, unsigned context) {
    gDeleter = deleter;
    gDeleterContext = context;
}

Texture2D* Texture2D::createWithStraightRGBA(int width, int height, std::vector<uint8_t> rgba) {
    premultiplyAlpha(rgba.data(), rgba.size() / 4);
    return createWithPremultipliedRGBA(width, height, std::move(rgba));
}

Texture2D* Texture2D::createWithPremultipliedRGBA(int width, int height, std::vector<uint8_t> rgba) {
    // Widening before multiplying avoids int overflow. A 2 by 3 picture must bring exactly 24
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return nullptr;
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    if (handle_ && gDeleter && handleContext_ == gDeleterContext) gDeleter(handle_, slot_);
}

void Texture2D::setTexParameters(const TexParams& params) {
    params_ = params;
    paramsDirty_ = true;
}

void Texture2D::setAntiAliasTexParameters() {
    params_.minFilter = params_.magFilter = TextureFilter::Linear;
    paramsDirty_ = true;
}

void Texture2D::setAliasTexParameters() {
    params_.minFilter = params_.magFilter = TextureFilter::Nearest;
    paramsDirty_ = true;
}

uint8_t Texture2D::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    // Alpha is the fourth byte of a pixel: at width 10, (2, 1) reads byte (10 + 2) * 4 + 3 = 51.
    return pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4 + 3];
}

void Texture2D::setBackendHandle(unsigned handle, unsigned context, bool dropPixels) {
    // Slot -1 with offset 0 and scale 1 means the texture has its handle to itself and coordinates
    // pass unchanged. The parameters are marked dirty because they must be applied to the new
    // handle.
    setBackendSlot(handle, context, -1, 0, 0, 1, 1, dropPixels);
    paramsDirty_ = true;
}

void Texture2D::setBackendSlot(unsigned pageHandle, unsigned context, int slot, float offsetU, float offsetV,
                               float scaleU, float scaleV, bool dropPixels) {
    handle_ = pageHandle;
    handleContext_ = context;
    slot_ = slot;
    pageOffsetU_ = offsetU;
    pageOffsetV_ = offsetV;
    pageScaleU_ = scaleU;
    pageScaleV_ = scaleV;
    pixelsDirty_ = false;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    if (dropPixels) std::vector<uint8_t>().swap(pixels_);
}

void Texture2D::updatePixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    pixelsDirty_ = true;
}

void Texture2D::clearPixelsDirty(bool dropPixels) {
    pixelsDirty_ = false;
    if (dropPixels) std::vector<uint8_t>().swap(pixels_);
}

}  // namespace engine
