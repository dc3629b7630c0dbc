// The cell layer leaves out of the visit the cells that cannot show; what is
// drawn must stay exactly what a plain parent draws, wherever the cells, the
// layer or the cells' pictures move.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/LevelContent.h"
#include "board/BubbleNode.h"
#include "board/FallingBody.h"
#include "board/GridGeometry.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "tests/board/BoardFixture.h"

namespace {

/// The same cells twice: under a cell layer and under a plain node. Only
/// one of the two is shown at a time, and the quads of each are counted.
class CellCullingTest : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The built sheets: the cells' pictures have their real sizes.
        LevelContent::loadLevelContentNow();
        layer_ = engine::createWith(new BubbleNode(), [](BubbleNode& n) { return n.init(); });
        plain_ = engine::Node::create();
        scene()->addChild(layer_);
        scene()->addChild(plain_);
    }

    /// A plain cell at its slot in both parents; returns both copies.
    std::pair<PopCell*, PopCell*> addCell(int row, int col) {
        GridGeometry g = GridGeometry::current();
        PopCell* a = PopCell::createWithType('1', row, col);
        PopCell* b = PopCell::createWithType('1', row, col);
        a->setPosition(g.slotCentre(row, col));
        b->setPosition(g.slotCentre(row, col));
        layer_->addChild(a, 1);
        plain_->addChild(b, 1);
        return {a, b};
    }

    size_t quadsOf(engine::Node* shown) {
        layer_->setVisible(shown == layer_);
        plain_->setVisible(shown == plain_);
        frames(1);
        return renderer_.getTrianglesLastFrame() / 2;
    }

    /// Both parents at this offset draw the same quads; returns the count.
    size_t sameAt(float y) {
        layer_->setPosition({0, y});
        plain_->setPosition({0, y});
        size_t culled = quadsOf(layer_);
        size_t full = quadsOf(plain_);
        EXPECT_EQ(culled, full) << "layer at y " << y;
        return culled;
    }

    /// A cell that counts its whole visits: its own draw runs only then.
    struct CountingCell : PopCell {
        int walkedWhole = 0;
        void draw(engine::Renderer& renderer, const engine::Mat4& transform) override {
            ++walkedWhole;
            PopCell::draw(renderer, transform);
        }
    };
    CountingCell* addCountingCell(int row, int col) {
        CountingCell* cell = engine::createWith(new CountingCell(), [row, col](CountingCell& c) {
            if (!c.init()) return false;
            return c.initWithType('1', row, col);
        });
        cell->setPosition(GridGeometry::current().slotCentre(row, col));
        layer_->addChild(cell, 1);
        return cell;
    }
    /// One frame in which a cell in view sways by a point, as a board's
    /// cells do while a turn runs: the layer is walked in every frame.
    void sway(PopCell* inView) {
        const float x = GridGeometry::current().slotCentre(inView->row, inView->col).x;
        inView->setPositionX(inView->getPositionX() == x ? x + 1 : x);
        frames(1);
    }

    BubbleNode* layer_ = nullptr;
    engine::Node* plain_ = nullptr;
};

TEST_F(CellCullingTest, ScrollingADeepBoardDrawsWhatAPlainParentDraws) {
    for (int r = 0; r < GridGeometry::kRows; ++r)
        for (int c = 0; c < GridGeometry::kCols - (r % 2); ++c) addCell(r, c);
    GridGeometry g = GridGeometry::current();
    // From the top rows down to the last, and back up a little: rows come
    // back when they scroll into view.
    float bottom = -g.rowY(GridGeometry::kRows - 1);
    size_t atTop = sameAt(0);
    EXPECT_GT(atTop, 0u);
    for (float y = 0; y <= bottom + 1000; y += 997) sameAt(y);
    EXPECT_GT(sameAt(bottom + 600), 0u);
    EXPECT_EQ(sameAt(0), atTop);
}

// A cell that rests out of view is soon passed over with no call at all;
// moving it, or the layer, brings it back in the very next frame.
TEST_F(CellCullingTest, ACellRestingOutOfViewShowsTheFrameItOrTheLayerMovesIn) {
    GridGeometry g = GridGeometry::current();
    plain_->setVisible(false);
    auto [cell, unused] = addCell(0, 5);
    auto drawn = [this] {
        frames(1);
        return renderer_.getTrianglesLastFrame() / 2;
    };
    const size_t inView = drawn();
    ASSERT_GT(inView, 0u);
    const engine::Vec2 home = cell->getPosition();
    cell->setPosition(g.slotCentre(80, 5));  // far below the view
    for (int i = 0; i < 5; ++i) EXPECT_EQ(drawn(), 0u) << "frame " << i << " at rest out of view";
    cell->setPosition(home);
    EXPECT_EQ(drawn(), inView) << "the cell moved back into view";
    cell->setPosition(g.slotCentre(80, 5));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(drawn(), 0u);
    layer_->setPosition({0, g.rowY(0) - g.rowY(80)});  // the layer brings row 80 up to row 0's place
    EXPECT_EQ(drawn(), inView) << "the layer moved the cell into view";
}

// A hidden cell is walked whole once when it has kept still, so that the
// walk can pass over it afterwards; a cell the landing's ripple has just
// taken moves from the next frame on, and walking it whole then is waste
// (on a deep board, a thousand cells of it in the landing's frame).
TEST_F(CellCullingTest, AHiddenCellTheRippleHasTakenIsNotWalkedWhole) {
    CountingCell* cell = addCountingCell(80, 5);  // far below the view
    plain_->setVisible(false);
    PopCell* swaying = addCell(0, 5).first;
    auto wholeWalksIn = [&](int n) {
        cell->walkedWhole = 0;
        for (int i = 0; i < n; ++i) sway(swaying);
        return cell->walkedWhole;
    };
    EXPECT_EQ(wholeWalksIn(5), 1) << "a hidden cell at rest is walked whole once, then passed over";
    for (bool ripples : {false, true}) {
        // The layer moves a point along: the cell is walked again, and
        // stands still under the layer from the next frame.
        layer_->setPosition(layer_->getPosition() + engine::Vec2(1, 0));
        cell->rippling = ripples;
        EXPECT_EQ(wholeWalksIn(4), ripples ? 0 : 1) << (ripples ? "rippling" : "still");
    }
    cell->rippling = false;
    EXPECT_EQ(wholeWalksIn(4), 1) << "its ripple over, the cell rests again";
}

// Two thousand hidden cells come to rest in the same frame when a deep
// board's ripple ends; their whole visits are spread over a few frames.
TEST_F(CellCullingTest, HiddenCellsComingToRestTogetherAreWalkedWholeAFewHundredAFrame) {
    std::vector<CountingCell*> hidden;
    for (int r = 100; r < 160; ++r)
        for (int c = 0; c < 10; ++c) hidden.push_back(addCountingCell(r, c));
    plain_->setVisible(false);
    PopCell* swaying = addCell(0, 5).first;
    std::vector<int> perFrame;
    for (int i = 0; i < 12; ++i) {
        for (CountingCell* cell : hidden) cell->walkedWhole = 0;
        sway(swaying);
        int walked = 0;
        for (CountingCell* cell : hidden) walked += cell->walkedWhole;
        perFrame.push_back(walked);
    }
    int total = 0;
    for (int walked : perFrame) {
        EXPECT_LE(walked, BubbleNode::kWholeVisitsPerFrame);
        total += walked;
    }
    EXPECT_EQ(total, static_cast<int>(hidden.size())) << "every hidden cell walked whole exactly once";
    EXPECT_EQ(perFrame.back(), 0);
}

TEST_F(CellCullingTest, ACellFallingFromAHiddenRowShowsOnItsWayDown) {
    GridGeometry g = GridGeometry::current();
    // Row 80 sits 400 points above the view.
    auto [culled, plain] = addCell(80, 5);
    layer_->setPosition({0, -g.rowY(80) + g.H + 400});
    plain_->setPosition(layer_->getPosition());
    EXPECT_EQ(quadsOf(layer_), 0u);
    FallingBodyDef body;
    body.velocity = {0, -300};
    FallingBody::add(culled, body);
    FallingBody::add(plain, body);
    bool seen = false;
    for (int i = 0; i < 240; ++i) {
        size_t a = quadsOf(layer_);
        size_t b = quadsOf(plain_);
        ASSERT_EQ(a, b) << "frame " << i;
        seen = seen || a > 0;
    }
    EXPECT_TRUE(seen) << "the cell never came into view";
}

TEST_F(CellCullingTest, APictureThatLeavesAHiddenCellForTheViewIsDrawn) {
    GridGeometry g = GridGeometry::current();
    auto [culled, plain] = addCell(0, 5);
    float up = g.H + 2000;  // the cell well above the view
    // A picture of the cell's own reaching down into the view, as an
    // escaping bat does, and one that is an effect (a label).
    struct Case {
        const char* what;
        std::function<engine::Node*()> make;
    };
    const Case cases[] = {
        {"sprite", [] { return CellArt::frameSprite("PopColor2.png"); }},
        {"label", [] { return CellArt::bitmapLabel("10", "fonts/zi.fnt"); }},
    };
    for (const Case& c : cases) {
        sameAt(-g.rowY(0) + up);
        EXPECT_EQ(quadsOf(layer_), 0u) << c.what;
        engine::Node* a = c.make();
        engine::Node* b = c.make();
        a->setPosition({40, -up + g.H / 2});
        b->setPosition(a->getPosition());
        culled->addChild(a, 5);
        plain->addChild(b, 5);
        EXPECT_GT(sameAt(-g.rowY(0) + up), 0u) << c.what;
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(CellCullingTest, WithoutAViewNothingIsLeftOut) {
    auto [culled, plain] = addCell(0, 5);
    (void)plain;
    layer_->setPosition({0, 50000});
    // A visit by hand, with no view set: every cell is visited.
    engine::NullRenderer renderer;
    renderer.beginFrame({0, 0, 0, 1});
    layer_->visit(renderer, engine::Mat4{}, engine::kCameraFlagDefault);
    renderer.endFrame();
    EXPECT_GT(renderer.getTrianglesLastFrame(), 0u);
    EXPECT_EQ(BubbleNode::inVisit(), nullptr);
    EXPECT_FALSE(layer_->hidesCell(*culled, renderer_, engine::Mat4{}));
}

}  // namespace
