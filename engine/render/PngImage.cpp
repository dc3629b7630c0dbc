#include "engine/render/PngImage.h"

#include <png.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

bool decodePng(const std::string& bytes, PngImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message[0] ? image.message : "not a PNG file";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Checked from the header, before a byte is decoded: a file that claims a
    // huge size must not size a buffer, and no phone takes a bigger texture.
    if (image.width == 0 || image.height == 0 || image.width > kMaxTextureSide || image.height > kMaxTextureSide) {
        error = "PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is out of range (at most " + std::to_string(kMaxTextureSide) + " pixels a side)";
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "damaged PNG data";
        png_image_free(&image);
        return false;
    }
    return true;
}

// round(x * a / 255) without a division: for t = x * a + 128,
// (t + t / 256) / 256 is exact for every x and a in 0..255 and leaves an
// opaque pixel as it is. Four pixels at a time in 16-bit lanes where SSE2 is
// there, two colour channels at a time in a 32-bit word elsewhere.
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    // Alpha lanes are multiplied by 255 and so come out unchanged.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto two = [&](__m128i px) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xff), 0xff);
        a = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(px, a), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= pixelCount; i += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + i * 4));
        __m128i lo = two(_mm_unpacklo_epi8(px, zero));
        __m128i hi = two(_mm_unpackhi_epi8(px, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + i * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        uint32_t a = p[3];
        uint32_t rb = (p[0] | uint32_t(p[2]) << 16) * a + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t g = p[1] * a + 128;
        g = (g + (g >> 8)) >> 8;
        p[0] = static_cast<uint8_t>(rb);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(rb >> 16);
    }
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr)) {
        error = "cannot write " + path + ": " + (image.message[0] ? image.message : "write failed");
        return false;
    }
    return true;
}

}  // namespace engine
