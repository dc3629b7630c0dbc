// Pixels read back from the GL backend: what the nodes that draw put on
// the screen, and where.
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/render/RenderBackends.h"
#include "engine/scene/Camera.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/render/GLSceneFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Scenes of sprites, labels, clipping nodes, cameras and widgets are drawn and checked by colour
// at chosen points and by counts of lit pixels in a rectangle, which also catch paint where none
// belongs. Frame coordinates match scene coordinates, with y running upwards, so a node's position
// and size tell which pixels to probe. Nodes go under scene_ before drawFrame, and a changed node
// or camera shows in the next frame drawn. Clipping at a stencil edge runs once per ClipCase, and
// one test writes the last frame to a PNG and loads it again.
class ScreenshotTest : public GLSceneFixture {};

TEST_F(ScreenshotTest, RedTintedSpriteIsRedWhereItStandsAndNowhereElse) {
    solidTexture("test/white64", 64, {255, 255, 255, 255});
    Sprite* s = Sprite::create("test/white64");
    ASSERT_NE(s, nullptr);
    s->setPosition(200, 300);
    s->setColor(Color3B::RED);
    scene_->addChild(s);
    FramePixels f = drawFrame();
    // The probes below use scene coordinates as pixel indexes, which holds only if the frame has
    // the expected size.
    ASSERT_EQ(f.width, kWidth);
    EXPECT_TRUE(isColor(f.at(200, 300), 255, 0, 0));
    EXPECT_TRUE(isColor(f.at(170, 270), 255, 0, 0));  // near its bottom-left corner
    EXPECT_TRUE(isBlack(f.at(200, 340)));              // just above it
    EXPECT_TRUE(isBlack(f.at(240, 300)));              // just right of it
    // Centred on (200, 300), the sprite covers x 168..232 and y 268..332. Counting over the whole
    // screen finds stray pixels that the four probes would miss.
    EXPECT_EQ(litPixels(f, 0, 0, kWidth, kHeight), 64 * 64);
}

TEST_F(ScreenshotTest, OpacityAndMirroringKeepThePicture) {
    // Left half red, right half green; mirrored the halves swap.
    std::vector<uint8_t> px(32 * 32 * 4);
    // Rows are all alike, so only a left-right swap can change the picture. Blue is never written
    // and stays at the vector's initial 0.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &px[size_t(y * 32 + x) * 4];
            p[0] = x < 16 ? 255 : 0;
            p[1] = x < 16 ? 0 : 255;
            p[3] = 255;
        }
    Texture2D* t = Texture2D::createWithStraightRGBA(32, 32, px);
    Sprite* plain = Sprite::createWithTexture(t);
    Sprite* mirrored = Sprite::createWithTexture(t);
    plain->setPosition(100, 100);
    mirrored->setPosition(200, 100);
    // The negative scale works about the sprite's centre, so the picture stays on x 184..216 and
    // only its halves change sides.
    mirrored->setScaleX(-1);
    Sprite* faded = Sprite::createWithTexture(t);
    faded->setPosition(300, 100);
    faded->setOpacity(128);
    scene_->addChild(plain);
    scene_->addChild(mirrored);
    scene_->addChild(faded);
    FramePixels f = drawFrame();
    EXPECT_TRUE(isColor(f.at(92, 100), 255, 0, 0));
    EXPECT_TRUE(isColor(f.at(108, 100), 0, 255, 0));
    EXPECT_TRUE(isColor(f.at(192, 100), 0, 255, 0));
    EXPECT_TRUE(isColor(f.at(208, 100), 255, 0, 0));
    // x 292 is in the red left half of 284..316. At opacity 128 over black, 255 * 128 / 255 leaves
    // 128.
    EXPECT_TRUE(isColor(f.at(292, 100), 128, 0, 0));
}

// A clipping node at the origin whose stencil covers x < 400; a white
// square spans x 300..500.
struct ClipCase {
    // False keeps what lies inside the stencil, true what lies outside it.
    bool inverted;
    // Whether the square should show to the left and to the right of x = 400.
    bool leftLit, rightLit;
};

// The fixture takes its case as a parameter, so both clipping modes run through the same scene and
// the same checks.
class ClippingScreenshotTest : public GLSceneFixture, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippingScreenshotTest, CutsAtTheStencilEdge) {
    const ClipCase c = GetParam();
    solidTexture("test/white200", 200, {255, 255, 255, 255});
    DrawNode* stencil = DrawNode::create();
    // The rectangle reaches well above and below the square, so its right edge at x 400 is the
    // only one that cuts.
    stencil->drawSolidRect(Vec2(0, 0), Vec2(400, 1280), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    Sprite* s = Sprite::create("test/white200");
    s->setPosition(400, 600);
    clip->addChild(s);
    scene_->addChild(clip);
    FramePixels f = drawFrame();
    // 395 and 405 lie five pixels from the cut and show that it is in the right place; 310 and 490
    // show that each side is uniform out to its far end.
    EXPECT_EQ(!isBlack(f.at(395, 600)), c.leftLit);
    EXPECT_EQ(!isBlack(f.at(310, 600)), c.leftLit);
    EXPECT_EQ(!isBlack(f.at(405, 600)), c.rightLit);
    EXPECT_EQ(!isBlack(f.at(490, 600)), c.rightLit);
    // The cut runs through the square's middle, so either mode leaves 100 x 200 pixels.
    EXPECT_EQ(litPixels(f, 0, 0, kWidth, kHeight), 100 * 200);
}

// The values are inverted, leftLit, rightLit: the normal stencil keeps the left half, the inverted
// one the right.
INSTANTIATE_TEST_SUITE_P(Clipping, ClippingScreenshotTest,
                         ::testing::Values(ClipCase{false, true, false}, ClipCase{true, false, true}));

TEST_F(ScreenshotTest, ClippingAlphaThresholdIgnoresClearStencilPixels) {
    // Stencil picture: left half transparent, right half opaque.
    std::vector<uint8_t> px(64 * 64 * 4, 0);
    // Only alpha is set. The colour stays black in both halves, so the stencil can work by alpha
    // alone.
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) px[size_t(y * 64 + x) * 4 + 3] = 255;
    // The reference held here keeps the stencil alive when the first round's clipping node is
    // removed, so the second round can use it again.
    RefPtr<Sprite> stencil = Sprite::createWithTexture(Texture2D::createWithStraightRGBA(64, 64, px));
    stencil->setPosition(400, 600);
    solidTexture("test/white64", 64, {255, 255, 255, 255});
    for (float threshold : {1.0f, 0.5f}) {
        // The first round's node would otherwise stay in the scene and light x 380 in the second
        // round, where it has to be dark.
        scene_->removeAllChildren();
        ClippingNode* clip = ClippingNode::create(stencil.get());
        clip->setAlphaThreshold(threshold);
        Sprite* s = Sprite::create("test/white64");
        s->setPosition(400, 600);
        clip->addChild(s);
        scene_->addChild(clip);
        FramePixels f = drawFrame();
        // The stencil spans x 368..432 and turns opaque at 400. At threshold 1 its clear pixels
        // count too and x 380 shows; at 0.5 their alpha of 0 falls below the threshold and the
        // left half is cut.
        EXPECT_EQ(!isBlack(f.at(380, 600)), threshold >= 1) << "threshold " << threshold;
        EXPECT_FALSE(isBlack(f.at(420, 600))) << "threshold " << threshold;
    }
}

TEST_F(ScreenshotTest, NestedClippingKeepsTheInnerAndOuterCut) {
    solidTexture("test/white200", 200, {255, 255, 255, 255});
    DrawNode* outerStencil = DrawNode::create();
    outerStencil->drawSolidRect(Vec2(0, 0), Vec2(400, 1280), Color4F(1, 1, 1, 1));
    DrawNode* innerStencil = DrawNode::create();
    // The inner stencil keeps y < 600 and the outer one x < 400. Of the square at 300..500 x
    // 500..700 only the bottom-left quarter passes both.
    innerStencil->drawSolidRect(Vec2(0, 0), Vec2(800, 600), Color4F(1, 1, 1, 1));
    ClippingNode* outer = ClippingNode::create(outerStencil);
    ClippingNode* inner = ClippingNode::create(innerStencil);
    Sprite* s = Sprite::create("test/white200");
    s->setPosition(400, 600);
    inner->addChild(s);
    outer->addChild(inner);
    scene_->addChild(outer);
    // A sprite after the clipping nodes is not clipped at all.
    Sprite* after = Sprite::create("test/white200");
    after->setPosition(400, 1000);
    scene_->addChild(after);
    FramePixels f = drawFrame();
    EXPECT_FALSE(isBlack(f.at(350, 550)));
    // This point is inside the outer stencil and outside the inner one; the next is the reverse.
    // Each would light up if the other node's cut replaced its own.
    EXPECT_TRUE(isBlack(f.at(350, 650)));
    EXPECT_TRUE(isBlack(f.at(450, 550)));
    // (450, 1050) is outside both stencils, so it is lit only if clipping has ended with the outer
    // node.
    EXPECT_FALSE(isBlack(f.at(450, 1050)));
}

TEST_F(ScreenshotTest, NodeOutsideACamerasMaskIsNotDrawnByIt) {
    solidTexture("test/white64", 64, {255, 255, 255, 255});
    Sprite* s = Sprite::create("test/white64");
    s->setPosition(200, 200);
    // A camera draws a node when its flag and the node's mask share a bit: 2 & 4 is 0, while 2 & 2
    // is not.
    s->setCameraMask(2);
    scene_->addChild(s);
    Camera* camera = Camera::createOrthographic(kWidth, kHeight, -1024, 1024);
    camera->setCameraFlag(4);
    scene_->addChild(camera);
    FramePixels f = drawFrame();
    EXPECT_TRUE(isBlack(f.at(200, 200))) << "neither the default camera nor flag 4 sees mask 2";
    // Only the camera changes between the two frames, so the sprite's appearance is due to the
    // flag.
    camera->setCameraFlag(2);
    f = drawFrame();
    EXPECT_FALSE(isBlack(f.at(200, 200)));
}

TEST_F(ScreenshotTest, BitmapFontAndTrueTypeLabelsDrawInsideTheirBoxes) {
    Label* bm = Label::createWithBMFont("render/digits.fnt", "1234");
    ASSERT_NE(bm, nullptr);
    bm->setPosition(200, 1000);
    // The font is read from a system path, so this test needs DejaVu Sans installed there.
    Label* tt = Label::createWithTTF("Hello", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 48);
    ASSERT_NE(tt, nullptr);
    tt->setPosition(400, 500);
    scene_->addChild(bm);
    scene_->addChild(tt);
    FramePixels f = drawFrame();
    for (Label* l : {bm, tt}) {
        Rect box = l->getBoundingBox();
        ASSERT_GT(box.size.width, 10);
        // The minimum is cut down and the maximum rounded up, so pixels the box covers only in
        // part are counted as well.
        int inside = litPixels(f, int(box.getMinX()), int(box.getMinY()), int(std::ceil(box.getMaxX())),
                               int(std::ceil(box.getMaxY())));
        // A tenth of the box is a low bar that thin glyph strokes still pass, while an empty or
        // nearly empty label does not.
        EXPECT_GT(inside, box.size.width * box.size.height / 10) << l->getString();
    }
    // Nothing lit outside the two boxes.
    int all = litPixels(f, 0, 0, kWidth, kHeight);
    int inBoxes = 0;
    for (Label* l : {bm, tt}) {
        Rect b = l->getBoundingBox();
        inBoxes += litPixels(f, int(b.getMinX()), int(b.getMinY()), int(std::ceil(b.getMaxX())), int(std::ceil(b.getMaxY())));
    }
    // The labels stand 500 apart in y, so their boxes do not overlap and no pixel is counted
    // twice. A glyph that spills out of its box makes the total larger than the sum.
    EXPECT_EQ(all, inBoxes);
    // The digits font is 5 x 10 blocks on an advance of 6: four glyphs, 20 x 10 lit.
    EXPECT_EQ(litPixels(f, 0, 800, kWidth, kHeight), 4 * 5 * 10);
}

// Width of the lit run on one row of the frame.
int litWidth(const FramePixels& f, int y) {
    int n = 0;
    for (int x = 0; x < f.width; ++x) {
        Color4B p = f.at(x, y);
        // The channel sum has to exceed 96, so faint edge pixels are left out: grey 32 sums to 96
        // and is dark, grey 33 is lit. Lit pixels are counted one by one, so a gap in the row
        // would make the result smaller than the span.
        if (p.r + p.g + p.b > 96) ++n;
    }
    return n;
}

TEST_F(ScreenshotTest, NodeTiltedAboutXIsNarrowerAtItsFarEdgeInPerspective) {
    solidTexture("test/white200", 200, {255, 255, 255, 255});
    Sprite* s = Sprite::create("test/white200");
    s->setScale(2);  // 400 x 400
    s->setPosition(400, 640);
    s->setRotationX(20);
    // Mask 2 leaves the sprite to the perspective camera; the default camera would draw a second,
    // flat picture over the same rows.
    s->setCameraMask(2);
    scene_->addChild(s);
    // At this distance, about 1108.5, half of a 60 degree view spans 640 units, so the plane z = 0
    // appears at one unit per pixel.
    float z = 640 / std::tan(degreesToRadians(30));
    Camera* camera = Camera::createPerspective(60, float(kWidth) / kHeight, 1, 4000);
    camera->setPosition3D(Vec3(400, 640, z));
    camera->lookAt(Vec3(400, 640, 0));
    camera->setCameraFlag(2);
    scene_->addChild(camera);
    FramePixels f = drawFrame();
    // Find the rows the picture covers.
    int top = -1, bottom = -1;
    for (int y = 0; y < f.height; ++y)
        if (litWidth(f, y) > 0) {
            // Rows are scanned upwards: the first lit one is kept as bottom, while top moves on to
            // the last.
            if (bottom < 0) bottom = y;
            top = y;
        }
    // With nothing drawn both stay at -1 and the test stops here, before rows outside the frame
    // are read.
    ASSERT_GT(top, bottom);
    // Two rows in from each edge, to stay clear of edge rows that may be only partly covered.
    int topWidth = litWidth(f, top - 2), bottomWidth = litWidth(f, bottom + 2);
    Mat4 world = s->getNodeToWorldTransform();
    // Points are in the node's own unscaled space, where y runs from 0 to 200; the world transform
    // brings in the scale of 2 and the tilt.
    float zTop = world.transformPoint(Vec3(0, 200, 0)).z, zBottom = world.transformPoint(Vec3(0, 0, 0)).z;
    ASSERT_NE(zTop, zBottom);
    // The camera looks down from positive z, so the edge with the smaller z is farther away and
    // has to be narrower. At 20 degrees the edges are about 68 units behind and before z = 0,
    // which gives widths near 377 and 426, well beyond the margin of 10.
    if (zTop < zBottom)
        EXPECT_LT(topWidth + 10, bottomWidth);
    else
        EXPECT_LT(bottomWidth + 10, topWidth);
    // Tilted, it is shorter than it is wide.
    EXPECT_LT(top - bottom, 400);
}

TEST_F(ScreenshotTest, ScreenshotIsWrittenAsPng) {
    solidTexture("test/white64", 64, {255, 255, 255, 255});
    Sprite* s = Sprite::create("test/white64");
    s->setPosition(32, 32);
    scene_->addChild(s);
    drawFrame();
    std::string path = ::testing::TempDir() + "/bubble_screenshot_test.png";
    std::string error;
    ASSERT_TRUE(saveScreenshot(*renderer_, path, error)) << error;
    // A texture cached under this path would be returned by addImage in place of the file just
    // written.
    TextureCache::getInstance().removeTextureForKey(path);
    // Content loads only from the content roots; read it back through one.
    FileUtils::getInstance().addContentRoot(::testing::TempDir());
    Texture2D* back = TextureCache::getInstance().addImage(path);
    // The roots are reset before the check on back, so a failed load does not leave the temporary
    // folder among them for later tests.
    FileUtils::getInstance().resetRoots();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixelsWide(), kWidth);
    EXPECT_EQ(back->getPixelsHigh(), kHeight);
    // A folder that does not exist makes the write fail, which has to come back as false with a
    // message.
    EXPECT_FALSE(saveScreenshot(*renderer_, "/nonexistent-dir/x.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace enginetest

#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"

namespace enginetest {
namespace {

TEST_F(ScreenshotTest, PanelBackgroundAndScrollViewClipDrawWhereTheyShould) {
    Panel* panel = Panel::create();
    panel->setContentSize(Size(100, 100));
    panel->setPosition(50, 50);
    panel->setBackGroundColorType(Panel::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(0, 0, 255));
    // 128 over black leaves blue at 128. The panel is placed by its bottom-left corner and covers
    // 50..150 both ways, so x 160 is outside.
    panel->setBackGroundColorOpacity(128);
    scene_->addChild(panel);

    solidTexture("test/white200", 200, {255, 255, 255, 255});
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 100));
    view->setInnerContainerSize(Size(200, 400));
    view->setPosition(300, 300);  // shows 300..500 x 300..400
    // A scroll bar would add lit pixels of its own to the counts below.
    view->setScrollBarEnabled(false);
    ImageView* picture = ImageView::create("test/white200");
    // The view opens at the top of its 400 high container and shows container y 300..400, which is
    // the picture's upper half.
    picture->setPosition(100, 300);  // container y 200..400: the top half of it
    view->addChild(picture);
    scene_->addChild(view);

    FramePixels f = drawFrame();
    EXPECT_TRUE(isColor(f.at(100, 100), 0, 0, 128, 3)) << "half-opaque blue on black";
    EXPECT_TRUE(isBlack(f.at(160, 100)));
    EXPECT_FALSE(isBlack(f.at(400, 350)));
    EXPECT_TRUE(isBlack(f.at(400, 420))) << "cut at the view's top edge";
    // Unclipped, the picture would reach down to y 200, and ten of those rows fall inside the
    // counted window, which starts at 290.
    EXPECT_EQ(litPixels(f, 290, 290, 510, 520), 200 * 100);
    view->jumpToBottom();  // container y 0: the picture sits at 200..400, out of view
    f = drawFrame();
    // Now the picture lies at screen y 500..700. The window goes up to 520, so a missing clip
    // would show here too.
    EXPECT_EQ(litPixels(f, 290, 290, 510, 520), 0);
}

}  // namespace
}  // namespace enginetest
