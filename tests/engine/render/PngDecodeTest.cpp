/*
 * Holds decodePng to the behaviour of decodePngWithLibpng: for the same bytes both must agree on
 * success, size and pixels, or fail with the same error text. The inputs are the content pictures,
 * small pictures written here for each colour type, filter and extra chunk, and files damaged on
 * purpose. The damaged ones are made by editing chunks directly, with helpers that find a chunk,
 * read its length and renew its checksum. One file with an oversized length goes to decodePng
 * alone.
 */
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/PngImage.h"

using namespace engine;

namespace enginetest {
namespace {

// What a decode gave: the outcome, the pixels and the reason.
struct Decoded {
    bool ok = false;
    PngImage image;
    std::string error;
};

Decoded decodeWith(bool (*decode)(const std::string&, PngImage&, std::string&), const std::string& bytes) {
    Decoded d;
    d.ok = decode(bytes, d.image, d.error);
    return d;
}

void expectSameAsLibpng(const std::string& bytes, const std::string& what) {
    Decoded fast = decodeWith(decodePng, bytes);
    Decoded reference = decodeWith(decodePngWithLibpng, bytes);
    // A failed ASSERT leaves only this helper, so a calling loop still goes on to its next
    // picture.
    ASSERT_EQ(fast.ok, reference.ok) << what << ": " << fast.error << " / " << reference.error;
    if (!reference.ok) {
        EXPECT_EQ(fast.error, reference.error) << what;
        return;
    }
    EXPECT_EQ(fast.image.width, reference.image.width) << what;
    EXPECT_EQ(fast.image.height, reference.image.height) << what;
    EXPECT_TRUE(fast.image.rgba == reference.image.rgba) << what << ": the pixels differ";
}

// A PNG written through libpng's full interface, so that each colour type,
// depth, filter and extra chunk can be chosen.
struct Recipe {
    const char* name;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    // A single filter flag forces that filter on the rows; with several flags libpng chooses one
    // for each row.
    int filters = PNG_ALL_FILTERS;
    bool interlaced = false;
    bool colourKey = false;  // a tRNS chunk on an RGB picture
    bool gamma = false;      // a gAMA chunk of 1.0
};

// libpng hands over its output in pieces, so each is appended. The io pointer is the string that
// writeRecipe registers with png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Returns the finished file as bytes, or an empty string if libpng reports an error. Everything
// set on info has to be set before png_write_info, which writes out the chunks that precede the
// pixels.
std::string writeRecipe(const Recipe& r, int width, int height) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where setjmp then returns non-zero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, r.depth, r.colourType,
                 r.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, r.filters);
    std::vector<png_color> palette(16);
    for (int i = 0; i < 16; ++i) palette[i] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 7)};
    if (r.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 16);
    if (r.colourKey) {
        png_color_16 key{};
        key.red = 10;
        key.green = 20;
        key.blue = 30;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (r.gamma) png_set_gAMA(png, info, 1.0);
    // Each recipe carries this extra chunk, so a decoder always meets something between the header
    // and the pixels. The index of 1 is valid for the palette of 16.
    png_color_16 background{};
    background.red = background.green = background.blue = background.gray = background.index = 1;
    png_set_bKGD(png, info, &background);
    png_write_info(png, info);

    int channels = png_get_channels(png, info);
    // The stride comes from libpng because it varies with type and depth: 37 pixels take 148 bytes
    // as 8-bit RGBA, but 296 at 16 bits.
    size_t stride = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(stride));
    // The height is split in thirds. With 23 rows, rows 0 to 6 hold a ramp, rows 7 to 14 jump
    // sharply from pixel to pixel, and rows 15 to 22 are zero.
    for (int y = 0; y < height; ++y)
        for (size_t i = 0; i < stride; ++i) {
            // Smooth runs, sharp edges and the colour key, so every filter
            // is worth choosing somewhere.
            unsigned v = (y < height / 3) ? unsigned(i * 3 + y) : (y < 2 * height / 3) ? unsigned((i / channels) * 37 % 251 ^ y) : 0;
            // Palette samples are indices and must stay below the 16 entries defined above.
            if (r.colourType == PNG_COLOR_TYPE_PALETTE) v %= 16;
            rows[y][i] = png_byte(v);
        }
    // The first five pixels get the bytes 10, 20, 30, the same colour as the tRNS key, so the key
    // has pixels to match.
    if (r.colourKey)
        for (int x = 0; x < 5; ++x) std::memcpy(&rows[0][x * 3], "\x0a\x14\x1e", 3);
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // For an interlaced recipe this call makes all the passes itself, so the rows are given just
    // once.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A chunk is a big-endian length of 4 bytes, a type of 4, the data and a checksum of 4. The length
// counts the data alone, so the whole chunk takes length + 12 bytes.
uint32_t lengthAt(const std::string& bytes, size_t chunkAt) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + chunkAt);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Writes the right checksum into the chunk at chunkAt.
void mendChecksum(std::string& bytes, size_t chunkAt) {
    uint32_t length = lengthAt(bytes, chunkAt);
    // The checksum covers the type and the data but not the length field: it starts 4 bytes in and
    // runs for length + 4 bytes.
    uint32_t crc = libdeflate_crc32(0, bytes.data() + chunkAt + 4, length + 4);
    for (int i = 0; i < 4; ++i) bytes[chunkAt + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
}

// Finds the first place where the type's letters occur and steps back over the length field to the
// chunk's start. If they do not occur, npos is returned unchanged.
size_t findChunk(const std::string& bytes, const char* type) {
    size_t at = bytes.find(type);
    return at == std::string::npos ? at : at - 4;
}

TEST(PngDecodeTest, EveryContentPictureDecodesAsLibpngDecodesIt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BUBBLE_CONTENT)) {
        if (entry.path().extension() != ".png") continue;
        auto bytes = FileUtils::readWholeFile(entry.path().string());
        ASSERT_TRUE(bytes) << entry.path();
        expectSameAsLibpng(*bytes, entry.path().string());
        ++pictures;
    }
    // Without a lower limit, an empty or wrong directory would pass with nothing compared.
    EXPECT_GT(pictures, 50);
}

TEST(PngDecodeTest, EveryKindOfPngGivesLibpngsPixelsOrItsError) {
    const Recipe recipes[] = {
        {"RGBA, no filter", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE},
        {"RGBA, sub", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB},
        {"RGBA, up", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP},
        {"RGBA, average", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG},
        {"RGBA, paeth", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH},
        {"RGBA, mixed filters", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS},
        {"RGB, average", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG},
        {"RGB, paeth", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH},
        {"RGB, mixed filters", PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS},
        {"grey", PNG_COLOR_TYPE_GRAY},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA},
        {"palette", PNG_COLOR_TYPE_PALETTE},
        {"16-bit RGBA", PNG_COLOR_TYPE_RGBA, 16},
        {"interlaced RGBA", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, true},
        {"RGB with a colour key", PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, false, true},
        {"RGBA with a linear gamma", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, false, false, true},
    };
    for (const Recipe& r : recipes) {
        // The size is uneven on purpose of the checks: rows of 148 or 111 bytes do not end on a
        // 16-byte boundary, and 37 by 23 does not fill whole 8 by 8 interlace blocks.
        std::string bytes = writeRecipe(r, 37, 23);
        ASSERT_FALSE(bytes.empty()) << r.name;
        expectSameAsLibpng(bytes, r.name);
    }
}

TEST(PngDecodeTest, DamagedFilesFailAsLibpngFailsThem) {
    std::string good = writeRecipe({"RGBA", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS}, 37, 23);
    size_t idat = findChunk(good, "IDAT");
    ASSERT_NE(idat, std::string::npos);
    uint32_t idatLength = lengthAt(good, idat);

    std::string badChecksum = good;
    // The data starts 8 bytes into the chunk, so this changes a byte in its middle. The stored
    // checksum no longer matches.
    badChecksum[idat + 8 + idatLength / 2] ^= 0x55;

    // The same damage with the chunk's checksum mended: the stream itself
    // is broken.
    std::string badStream = badChecksum;
    mendChecksum(badStream, idat);

    // A row whose filter byte is out of range, in a sound stream.
    std::string small = writeRecipe({"RGBA, none", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE}, 4, 4);
    size_t at = findChunk(small, "IDAT");
    uint32_t length = lengthAt(small, at);
    // Each of the 4 rows has one filter byte and 4 pixels of 4 bytes, 68 bytes in all. With a null
    // size pointer, libdeflate succeeds only if the stream fills the buffer exactly.
    std::vector<uint8_t> raw(4 * (1 + 16));
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    ASSERT_EQ(libdeflate_zlib_decompress(inflater, small.data() + at + 8, length, raw.data(), raw.size(), nullptr),
              LIBDEFLATE_SUCCESS);
    libdeflate_free_decompressor(inflater);
    // Row 0 occupies bytes 0 to 16, so byte 17 is the filter byte of row 1. PNG defines filters 0
    // to 4.
    raw[17] = 9;
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(deflater, raw.size()));
    size_t packedSize = libdeflate_zlib_compress(deflater, raw.data(), raw.size(), packed.data(), packed.size());
    libdeflate_free_compressor(deflater);
    ASSERT_GT(packedSize, 0u);
    // The chunk is rebuilt around the new stream: big-endian length, type, data and four zero
    // bytes, which mendChecksum then overwrites.
    std::string chunk(4, '\0');
    for (int i = 0; i < 4; ++i) chunk[i] = static_cast<char>(packedSize >> (24 - 8 * i));
    chunk += "IDAT" + std::string(reinterpret_cast<const char*>(packed.data()), packedSize) + std::string(4, '\0');
    mendChecksum(chunk, 0);
    // The old chunk's length + 12 bytes are skipped, so the new one takes its place between the
    // header chunks and the end chunk.
    std::string badFilter = small.substr(0, at) + chunk + small.substr(at + 12 + length);

    // The cuts follow the layout: the end chunk has no data and takes 12 bytes, and the first 33
    // bytes are the signature of 8 plus a header chunk of 13 + 12.
    const std::pair<const char*, std::string> cases[] = {
        {"a wrong chunk checksum", badChecksum},
        {"a broken compressed stream", badStream},
        {"an unknown row filter", badFilter},
        {"cut short in the pixels", good.substr(0, idat + 8 + idatLength / 2)},
        {"cut short before its end chunk", good.substr(0, good.size() - 12)},
        {"the header alone", good.substr(0, 33)},
        {"not a PNG", std::string("GIF89a") + std::string(40, '\0')},
    };
    for (const auto& [what, bytes] : cases) {
        expectSameAsLibpng(bytes, what);
    }
    // The comparison above would also pass if both decoders accepted the file, so refusal is
    // checked separately here and for the bad filter below.
    EXPECT_FALSE(decodeWith(decodePng, badStream).ok);

    // A text chunk after the header that claims two gigabytes in a file of
    // 33 + 12 bytes: refused from its length, before libpng sizes a buffer
    // for it (the fuzzer found libpng asking for 2 GB).
    std::string huge = good.substr(0, 33) + std::string("\x7f\x9e\xf1\xa9tEXt", 8) + std::string(4, '\0');
    // The error text is checked as well, since a refusal for some other reason would not show that
    // the length was compared with the file's size.
    Decoded refused = decodeWith(decodePng, huge);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("claims more bytes than the file holds"), std::string::npos) << refused.error;
    EXPECT_FALSE(decodeWith(decodePng, badFilter).ok);
}

}  // namespace
}  // namespace enginetest
