// Content files with one bad value: each is refused (or mended) with a log
// line and the game goes on; none may throw, abort or size a buffer by it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/render/PngImage.h"
#include "engine/ui/LabelFont.h"
#include "tests/engine/base/TempDir.h"

using namespace engine;
using enginetest::TempDir;

namespace {

// Feeds out-of-range numbers, NaN and oversized dimensions to the number casts, the bitmap font
// loader, the particle loader and the PNG decoder. Tests on this fixture write their content into
// a temporary directory registered as a content root, so the loaders find it by bare name. The
// cast and PNG tests work in memory and do without the fixture.
class BadContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().addContentRoot(dir.path());
        // Discards lines logged earlier, so a count at the end of a test covers that test alone.
        takeLogLines();
    }
    void TearDown() override { FileUtils::getInstance().resetRoots(); }
    TempDir dir;
};

TEST(NumberCastTest, OutOfRangeAndNotANumberGiveTheFallback) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {12.9, 12}, {-3.7, -3}, {2147483647.0, 2147483647}, {-2147483648.0, INT32_MIN},
        {2147483648.0, -1}, {-2147483649.0, -1}, {1e300, -1}, {std::nan(""), -1},
        {std::numeric_limits<double>::infinity(), -1},
    };
    // The cast drops the fraction towards zero, so -3.7 gives -3. Both ends of the int range still
    // fit, and one step past either gives -1.
    for (const Case& c : cases) EXPECT_EQ(toIntOr<int>(c.value, -1), c.expected) << c.value;
    EXPECT_EQ(toIntOr<uint8_t>(300.0, 7), 7);
    // An int64_t ends near 9.22e18, so 9.3e18 is just too large.
    EXPECT_EQ(toIntOr<int64_t>(9.3e18, 0), 0);
    EXPECT_EQ(toIntClamped<uint8_t>(std::nan(""), 0, 255), 0);
    EXPECT_EQ(toIntClamped<uint8_t>(1e9, 0, 255), 255);
}

TEST_F(BadContentTest, BitmapFontsWithBadNumbersAreRefused) {
    const std::string head = "common lineHeight=4 base=4 scaleW=4 scaleH=4 pages=1\n";
    struct Case {
        const char* name;
        std::string page;
    };
    const Case cases[] = {
        {"negative.fnt", "page id=-2 file=\"dot.png\"\n"},
        {"huge.fnt", "page id=99999999999 file=\"dot.png\"\n"},
        {"nan.fnt", "page id=nan file=\"dot.png\"\n"},
        {"many.fnt", "page id=65 file=\"dot.png\"\n"},
    };
    for (const Case& c : cases) {
        dir.write(c.name, head + c.page + "char id=1e40 x=0 y=0 width=4 height=4 page=1e30\n");
        EXPECT_EQ(BMFontData::load(c.name), nullptr) << c.name;
    }
    // One line per refused file: four cases, four lines.
    EXPECT_EQ(takeLogLines().size(), std::size(cases));
}

TEST_F(BadContentTest, ParticleCountIsCappedBeforeItSizesAnything) {
    dir.write("greedy.plist",
              "<plist><dict><key>maxParticles</key><integer>2000000000</integer>"
              "<key>particleLifespan</key><real>1</real>"
              "<key>blendFuncDestination</key><real>1e300</real></dict></plist>");
    auto config = ParticleConfig::load("greedy.plist");
    ASSERT_NE(config, nullptr);
    // The count of 2000000000 still fits an int, so a range-checked cast alone would let it
    // through; a separate cap has to apply.
    EXPECT_LE(config->maxParticles, 10000);
    EXPECT_GT(config->maxParticles, 0);
}

TEST(PngLimitTest, PicturesOverTheTextureLimitAreRefusedFromTheHeader) {
    // A valid header that claims 16000 x 16000 and carries no pixel data.
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    std::string ihdr = "IHDR" + be32(16000) + be32(16000) + std::string("\x08\x06\x00\x00\x00", 5);
    auto crc32 = [](const std::string& bytes) {
        uint32_t crc = 0xffffffffu;
        for (unsigned char b : bytes) {
            crc ^= b;
            // The subtraction gives an all-ones mask when the low bit is set and zero otherwise,
            // so the polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // The chunk length counts the data without its type: 4 + 4 + 5 = 13. The checksum covers type
    // and data.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
    std::string idat = std::string("IDAT") + std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    png += be32(8) + idat + be32(crc32(idat)) + be32(0) + "IEND" + be32(crc32("IEND"));
    PngImage image;
    std::string error;
    EXPECT_FALSE(decodePng(png, image, error));
    // The message must name the limit, which shows that the size caused the refusal and not the
    // missing pixels.
    EXPECT_NE(error.find("4096"), std::string::npos) << "[" << error << "]";
    EXPECT_TRUE(image.rgba.empty());
}

}  // namespace
