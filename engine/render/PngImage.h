#pragma once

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
/// Encodes straight-alpha RGBA rows (top first) as a PNG file.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);

}  // namespace engine
