#include <gtest/gtest.h>

#include <map>

#include "tests/board/ShotFixture.h"

namespace {

class ColourDrawTest : public boardtest::ShotFixture {
protected:
    char draw() {
        PopCell* cell = board->randomCell();
        return static_cast<char>(cell->kind);
    }
    std::map<char, int> drawMany(int n, std::array<int32_t, 6> weights) {
        std::map<char, int> counts;
        for (int i = 0; i < n; ++i) {
            board->colourWeight = weights;
            ++counts[draw()];
        }
        return counts;
    }
};

TEST_F(ColourDrawTest, WeightsDoubleForEveryColourNotDrawn) {
    layout({"123"});
    board->colourWeight.fill(1);
    char chosen = draw();
    EXPECT_EQ(board->lastDrawnColour, chosen);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The colours not on the board gain too.
        EXPECT_EQ(board->colourWeight[i], '1' + i == chosen ? 1 : 2);
    }
    EXPECT_EQ(board->colourPresent, (std::array<char, 6>{'1', '2', '3', 0, 0, 0}));
}

TEST_F(ColourDrawTest, OddsFollowTheWeightsOfThePresentColours) {
    layout({"123"});
    engine::seedRandom(11);
    auto even = drawMany(6000, {1, 1, 1, 1, 1, 1});
    for (char c : {'1', '2', '3'}) EXPECT_NEAR(even[c], 2000, 150) << c;
    EXPECT_EQ(even.size(), 3u);  // absent colours are never drawn
    // After a '1': weights 1, 2, 2, so a '1' comes one time in five.
    auto after = drawMany(6000, {1, 2, 2, 2, 2, 2});
    EXPECT_NEAR(after['1'], 1200, 120);
}

TEST_F(ColourDrawTest, BurstingTurnResetsTheWeightsAQuietTurnKeepsThem) {
    layout({"123"});
    board->nextBubble->kind = '2';  // still on the board: no second draw
    // The refill's own draw takes a preset, so only the judgement moves the
    // weights.
    board->presetMode = true;
    const std::array<int32_t, 6> weights{1, 4, 8, 2, 2, 2};
    board->colourWeight = weights;
    board->comboCount = 2;
    board->chainLevel = 2;
    board->presetSequence = {'3'};
    board->clearedThisTurn = false;
    board->overAction();
    EXPECT_EQ(board->comboCount, 0);
    EXPECT_EQ(board->chainLevel, 0);
    EXPECT_EQ(board->colourWeight, weights);

    frames(30);
    board->nextBubble->kind = '2';
    board->presetSequence = {'3'};
    board->clearedThisTurn = true;
    board->overAction();
    EXPECT_EQ(board->colourWeight, (std::array<int32_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(board->comboCount, 1);
    EXPECT_EQ(board->chainLevel, 1);
}

TEST_F(ColourDrawTest, WeightsStayInRangeWithoutChangingTheOdds) {
    layout({"1"});
    board->colourWeight.fill(1);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(draw(), '1');
    // Doubling stops at 2^30, the last power of two in range.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(board->colourWeight[i], int32_t{1} << 30);
    EXPECT_EQ(board->colourWeight[0], 1);

    // Two colours at the top weight sum past 32 bits; the draw still covers
    // both halves evenly.
    layout({"12"});
    engine::seedRandom(5);
    auto counts = drawMany(2000, {int32_t{1} << 30, int32_t{1} << 30, 1, 1, 1, 1});
    EXPECT_NEAR(counts['1'], 1000, 100);
    EXPECT_NEAR(counts['2'], 1000, 100);
}

TEST_F(ColourDrawTest, PresetSequenceComesFirst) {
    layout({"4"});
    board->presetMode = true;
    board->presetSequence = {'Z', '3'};  // the last element is the next bubble
    EXPECT_EQ(draw(), '3');
    EXPECT_EQ(draw(), 'Z');
    EXPECT_EQ(draw(), '4');  // then the weighted draw over the colours present
    EXPECT_EQ(draw(), '4');
}

}  // namespace
