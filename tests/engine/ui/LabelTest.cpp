/*
 * Checks how labels turn text into lines and a content size, first with a bitmap font whose fixed
 * advances allow exact sizes, then with a TrueType font where only comparisons are made. Labels
 * are measured straight after creation or a change, without running a frame, so layout has to be
 * up to date whenever the size is read. The last test repeats this through the widgets that wrap a
 * label, which must take on its new size.
 */
#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "tests/engine/SceneFixture.h"
#include "tests/engine/TestData.h"

using namespace engine;

namespace enginetest {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        useTestData();
    }
};

// The digits font: advance 6, line height 14, space advance 4.
TEST_F(LabelTest, BitmapFontSizeFollowsTextLinesAndWidth) {
    struct Case {
        const char* text;
        float maxWidth;
        Size size;
        int lines;
    };
    // A maxWidth of 0 sets no limit. "12 34 56" is six digits and two spaces, 6 * 6 + 2 * 4 = 44;
    // at a limit of 30, "12 34" fits with 28. At 20, three digits take 18 and a fourth would make
    // 24, so nine digits fill three lines, 3 * 14 = 42 high.
    const Case cases[] = {
        {"1234", 0, {24, 14}, 1},
        {"12\n345", 0, {18, 28}, 2},
        {"12 34 56", 0, {44, 14}, 1},
        {"12 34 56", 30, {28, 28}, 2},   // "12 34" then "56" (breaks at a space)
        {"123456789", 20, {18, 42}, 3},  // no space: the word is cut
        {"", 0, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithBMFont("render/digits.fnt", c.text, TextHAlignment::LEFT, c.maxWidth);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), c.size) << c.text;
        EXPECT_EQ(l->getStringNumLines(), c.lines) << c.text;
    }
}

TEST_F(LabelTest, SetStringRelaysOutAndBoxKeepsItsSize) {
    Label* l = Label::createWithBMFont("render/digits.fnt", "1");
    l->setString("100");
    EXPECT_EQ(l->getContentSize(), Size(18, 14));
    // Fixed dimensions replace the measured 18 x 14 as the content size.
    l->setDimensions(100, 40);
    EXPECT_EQ(l->getContentSize(), Size(100, 40));
    l->setContentSize(Size(5, 5));  // from outside: ignored
    EXPECT_EQ(l->getContentSize(), Size(100, 40));
    EXPECT_EQ(l->getString(), "100");
}

TEST_F(LabelTest, MissingFontKeepsTheTextAndDrawsNothing) {
    Label* l = Label::createWithBMFont("render/no-such.fnt", "12");
    // A failed font load still yields a label, so callers get an object with its text but no size
    // rather than null.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getString(), "12");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    // A missing TrueType font falls back to DejaVu Sans.
    Label* t = Label::createWithTTF("Hi", "fonts/NOT-THERE.OTF", 20);
    EXPECT_GT(t->getContentSize().width, 10);
}

TEST_F(LabelTest, TrueTypeWrapsInItsBoxAndGrowsWithSize) {
    Label* one = Label::createWithTTF("a few words here", kDejaVu, 20);
    EXPECT_EQ(one->getStringNumLines(), 1);
    Label* boxed = Label::createWithTTF("a few words here", kDejaVu, 20, Size(80, 100));
    EXPECT_GE(boxed->getStringNumLines(), 2);
    EXPECT_EQ(boxed->getContentSize(), Size(80, 100));
    Label* big = Label::createWithTTF("a few words here", kDejaVu, 40);
    // Doubling the font size should about double the width; 1.8 leaves room for glyph metrics that
    // do not scale exactly.
    EXPECT_GT(big->getContentSize().width, one->getContentSize().width * 1.8f);
}

TEST_F(LabelTest, TextWidgetsFollowTheirLabels) {
    TextBMFont* bm = TextBMFont::create("123", "render/digits.fnt");
    EXPECT_EQ(bm->getContentSize(), Size(18, 14));
    bm->setString("12345");
    EXPECT_EQ(bm->getContentSize(), Size(30, 14));
    Text* t = Text::create("Hello", kDejaVu, 28);
    // Read before the text changes, since the widget's size is replaced by setString().
    float w = t->getContentSize().width;
    t->setString("Hello, world");
    EXPECT_GT(t->getContentSize().width, w);
    EXPECT_EQ(t->getString(), "Hello, world");
}

}  // namespace
}  // namespace enginetest
