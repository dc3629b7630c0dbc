#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture: straight-alpha RGBA8 rows, top row first.
struct PngImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// The largest texture side every GLES 2 phone takes; bigger pictures are
/// refused before decoding.
constexpr uint32_t kMaxTextureSide = 4096;

/// Decodes PNG bytes (any colour type and depth, converted to RGBA8).
/// False with a reason on malformed data. Safe on any thread.
bool decodePng(const std::string& bytes, PngImage& out, std::string& error);
/// The same through libpng alone, for any PNG (decodePng's fallback, and
/// what tests compare its fast path with).
bool decodePngWithLibpng(const std::string& bytes, PngImage& out, std::string& error);
/// Multiplies the colour of every RGBA pixel by its alpha, rounded to the
/// nearest value (what textures and vertex colours expect).
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);
/// Encodes straight-alpha RGBA rows (top first) as a PNG file.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);

}  // namespace engine
