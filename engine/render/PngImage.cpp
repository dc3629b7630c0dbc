#include "engine/render/PngImage.h"

#include <libdeflate.h>
#include <png.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

uint32_t readU32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes one row's filter in place; prior is the row above, already undone
// (all zeros for the first row).
template <size_t bpp>
bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (prior[i] >> 1));
        for (size_t i = bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + prior[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        for (size_t i = bpp; i < length; ++i)
            row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - bpp], prior[i], prior[i - bpp]));
        return true;
    default:
        return false;
    }
}

// The pictures the content generator writes: 8-bit RGB or RGBA, not
// interlaced, with only chunks that leave the pixels as they are. They are
// inflated in one call by libdeflate (several times zlib's speed, the
// checksum included) and unfiltered straight into the RGBA rows. Anything
// else, and any file this path finds fault with, goes through libpng, which
// gives the same pixels, or the error, as before.
bool decodePlainPng(const std::string& bytes, PngImage& out) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t size = bytes.size();
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    uint32_t width = 0, height = 0;
    size_t channels = 0;
    std::vector<uint8_t> zlibStream;
    bool ended = false;
    for (size_t at = 8; at + 12 <= size && !ended;) {
        uint32_t length = readU32(data + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (libdeflate_crc32(0, type, length + 4) != readU32(body + length)) return false;
        auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (at == 8) {
            if (!is("IHDR") || length != 13) return false;
            width = readU32(body);
            height = readU32(body + 4);
            uint8_t depth = body[8], colour = body[9];
            if (depth != 8 || (colour != 2 && colour != 6) || body[10] || body[11] || body[12]) return false;
            if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) return false;
            channels = colour == 6 ? 4 : 3;
        } else if (is("IDAT")) {
            zlibStream.insert(zlibStream.end(), body, body + length);
        } else if (is("IEND")) {
            ended = true;
        } else if (!is("bKGD") && !is("tEXt") && !is("zTXt") && !is("iTXt") && !is("tIME") && !is("pHYs")) {
            return false;
        }
        at += 12 + length;
    }
    if (!ended || zlibStream.empty()) return false;

    // The rows are inflated where the pixels end up: an RGBA picture is
    // unfiltered in place and its rows moved down over their filter bytes,
    // so its pixels are written into fresh memory only once.
    size_t stride = width * channels;
    size_t filtered = (stride + 1) * height;
    size_t rgbaSize = size_t(width) * height * 4;
    std::vector<uint8_t> rows;
    std::vector<uint8_t>& inflated = channels == 4 ? out.rgba : rows;
    inflated.resize(filtered);
    // One decompressor per thread: it is a few tens of kilobytes of tables.
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater) return false;
    size_t produced = 0;
    libdeflate_result result =
        libdeflate_zlib_decompress(inflater.get(), zlibStream.data(), zlibStream.size(), inflated.data(), filtered, &produced);
    if (result != LIBDEFLATE_SUCCESS || produced != filtered) return false;

    std::vector<uint8_t> zeros(stride, 0);
    const uint8_t* prior = zeros.data();
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = inflated.data() + y * (stride + 1);
        bool known = channels == 4 ? unfilterRow<4>(row[0], row + 1, prior, stride)
                                   : unfilterRow<3>(row[0], row + 1, prior, stride);
        if (!known) return false;
        prior = row + 1;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    if (channels == 4) {
        for (uint32_t y = 0; y < height; ++y)
            std::memmove(out.rgba.data() + y * stride, out.rgba.data() + y * (stride + 1) + 1, stride);
        out.rgba.resize(rgbaSize);
        return true;
    }
    out.rgba.resize(rgbaSize);
    uint8_t* to = out.rgba.data();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* from = rows.data() + y * (stride + 1) + 1;
        for (uint32_t x = 0; x < width; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
    return true;
}

}  // namespace

bool decodePng(const std::string& bytes, PngImage& out, std::string& error) {
    if (decodePlainPng(bytes, out)) return true;
    return decodePngWithLibpng(bytes, out, error);
}

namespace {
// libpng sizes a text chunk's buffer from the length the chunk claims, so a
// file of a few hundred bytes could make it ask for two gigabytes. The whole
// file is in memory: a chunk that claims more than the bytes left is damage.
bool chunksFitInFile(const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return true;  // libpng names what is wrong
    for (size_t at = 8; at + 8 <= size;) {
        const size_t length = readU32(data + at);
        if (length > size - at - 8 || size - at - 8 - length < 4) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    return true;
}
}  // namespace

bool decodePngWithLibpng(const std::string& bytes, PngImage& out, std::string& error) {
    if (!chunksFitInFile(bytes)) {
        error = "damaged PNG data: a chunk claims more bytes than the file holds";
        return false;
    }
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
