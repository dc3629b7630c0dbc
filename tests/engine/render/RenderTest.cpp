// What the GL backend does with what nodes hand it: batches, shader
// programs, pictures from sprite sheets, bars.
#include <string>
#include <utility>

#include "engine/render/RenderBackends.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/actions/Actions.h"
#include "engine/ui/LayerColor.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/render/GLSceneFixture.h"

using namespace engine;

namespace enginetest {
namespace {

class RenderTest : public GLSceneFixture {
protected:
    // GTEST_SKIP in the base SetUp returns only from that function, so this code still runs
    // without a GL context. The check on renderer_ keeps it from loading the sheet then, when the
    // test data root has not been added by that call either.
    void SetUp() override {
        GLSceneFixture::SetUp();
        if (renderer_) {
            ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/sheet.plist"));
        }
    }
};

TEST_F(RenderTest, SpritesOfOneSheetGoOutInOneDrawCall) {
    // Neighbours in drawing order alternate between two frames, so the single draw call shows that
    // both come from one texture. The steps of 37 and 53 spread the sprites while the modulo keeps
    // their centres inside the frame: sprite 1 stands at (47, 63).
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "red.png" : "green.png");
        s->setPosition(float(10 + (i * 37) % 780), float(10 + (i * 53) % 1260));
        s->setRotation(float(i));
        scene_->addChild(s);
    }
    drawFrame();
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1u);
    // A texture of its own in between starts a new batch (a repeating one
    // never shares a page with the sheet).
    Texture2D* tiles = solidTexture("test/tiles64", 64, {255, 255, 255, 255});
    tiles->setTexParameters({TextureFilter::Linear, TextureFilter::Linear, TextureWrap::Repeat, TextureWrap::Repeat});
    Sprite* other = Sprite::createWithTexture(tiles);
    scene_->addChild(other);
    Sprite* after = Sprite::createWithSpriteFrameName("red.png");
    scene_->addChild(after);
    drawFrame();
    // The 300 sheet sprites, the tiles and the last red sprite make three batches. The last cannot
    // join the first, as it must be drawn over the tiles; the two changes of texture account for
    // the second and third calls.
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 3u);
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(DrawCallCause::Texture), 2u);
}

TEST_F(RenderTest, SheetFramesDrawTheirOwnPixelsRotatedOrNot) {
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    Sprite* blue = Sprite::createWithSpriteFrameName("blue.png");
    red->setPosition(100, 100);
    blue->setPosition(200, 100);
    scene_->addChild(red);
    scene_->addChild(blue);
    FramePixels f = drawFrame();
    EXPECT_TRUE(isColor(f.at(100, 100), 255, 0, 0));
    EXPECT_TRUE(isColor(f.at(200, 100), 0, 0, 255));
    EXPECT_EQ(blue->getContentSize(), Size(8, 16));
    // Upright 8 x 16: lit above and below the centre, dark beside it.
    EXPECT_TRUE(isColor(f.at(200, 92), 0, 0, 255));
    EXPECT_TRUE(isColor(f.at(200, 107), 0, 0, 255));
    EXPECT_TRUE(isBlack(f.at(206, 100)));
    // The window leaves out the red sprite at x 100, so exactly the 128 pixels of the blue one are
    // lit. It covers x 196 to 203 and y 92 to 107; lying on its side it would reach x 206 and fail
    // the check above.
    EXPECT_EQ(litPixels(f, 150, 50, 250, 150), 8 * 16);
}

TEST_F(RenderTest, PicturesOverTheFrameEdgeDrawTheirVisiblePartInPlace) {
    // 40 x 40 squares centred a quarter pixel inside two corners, and one
    // turned 45 degrees across the left edge: only what lies inside the
    // frame shows, exactly where it belongs (half a pixel off would light
    // another row or column). A frame of odd sides takes the plain viewport.
    auto* gl = dynamic_cast<GLRenderer*>(renderer_);
    // setPixelSize() is called through the concrete GL type, so the test cannot go on without it.
    ASSERT_NE(gl, nullptr);
    Texture2D* white = solidTexture("test/white40", 40, {255, 255, 255, 255});
    for (auto [w, h] : {std::pair{kWidth, kHeight}, std::pair{kWidth - 1, kHeight - 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        gl->setPixelSize(w, h);
        Director::getInstance().setDesignResolutionWidth(float(w));  // one point, one pixel
        Director::getInstance().setFrameSize(Size(float(w), float(h)));
        // Sprites of the previous round were placed for another frame size and would spoil the
        // pixel counts.
        scene_->removeAllChildren();
        for (Vec2 at : {Vec2(0.25f, 0.25f), Vec2(float(w) - 0.25f, float(h) - 0.25f), Vec2(0, 640)}) {
            Sprite* s = Sprite::createWithTexture(white);
            s->setPosition(at);
            // Only the sprite on the left edge has y at exactly 640; the corner ones stand at 0.25
            // and h - 0.25.
            if (at.y == 640) s->setRotation(45);
            scene_->addChild(s);
        }
        FramePixels f = drawFrame();
        // The square reaches from -19.75 to 20.25, which covers the pixel centres 0.5 to 19.5: 20
        // columns by 20 rows. Pixel 20 has its centre at 20.5 and stays dark.
        EXPECT_EQ(litPixels(f, 0, 0, 40, 40), 20 * 20);
        EXPECT_TRUE(isColor(f.at(19, 19), 255, 255, 255));
        EXPECT_TRUE(isBlack(f.at(20, 5)));
        EXPECT_TRUE(isBlack(f.at(5, 20)));
        // At w = 800 the square starts at 779.75, so column 780 (centre 780.5) is the first lit
        // one and 779 (centre 779.5) is dark. The same holds for the rows and for the odd size.
        EXPECT_EQ(litPixels(f, w - 40, h - 40, w, h), 20 * 20);
        EXPECT_TRUE(isColor(f.at(w - 20, h - 20), 255, 255, 255));
        EXPECT_TRUE(isBlack(f.at(w - 21, h - 5)));
        // Half the diamond: 800 pixels give or take its slanted edges, none
        // further right than its tip at 28.3.
        EXPECT_NEAR(litPixels(f, 0, 600, 40, 680), 800, 40);
        EXPECT_EQ(litPixels(f, 29, 600, 40, 680), 0);
        EXPECT_TRUE(isColor(f.at(0, 640), 255, 255, 255));
        EXPECT_TRUE(isColor(f.at(27, 640), 255, 255, 255));
    }
    // The renderer is shared by the whole test program and the Director is a singleton, so the
    // sizes must go back for the tests that follow.
    gl->setPixelSize(kWidth, kHeight);
    Director::getInstance().setDesignResolutionWidth(kWidth);
    Director::getInstance().setFrameSize(Size(kWidth, kHeight));
}

TEST_F(RenderTest, FragmentShaderFromFileSamplesItsBoundTexture) {
    ShaderProgram* program = ShaderProgram::createWithFragmentFile("render/normalmap.fsh");
    ASSERT_NE(program, nullptr);
    // A missing file yields null rather than a program that falls back later.
    EXPECT_EQ(ShaderProgram::createWithFragmentFile("render/none.fsh"), nullptr);
    Texture2D* normal = solidTexture("test/normal", 16, {0, 128, 255, 255});
    normal->setTexParameters({TextureFilter::Linear, TextureFilter::Linear, TextureWrap::Repeat, TextureWrap::Repeat});
    ProgramState* state = ProgramState::create(program);
    state->setUniformTexture("u_normalMap", normal);
    // The texture goes into the cache under this key, which is how Sprite::create() below finds it
    // without a picture file. Its red must not show: the expected colour comes from the texture
    // bound to u_normalMap.
    solidTexture("test/red64", 64, {255, 0, 0, 255});
    // One state shared by two nodes.
    for (float x : {100.f, 300.f}) {
        Sprite* water = Sprite::create("test/red64");
        water->setPosition(x, 500);
        water->setProgramState(state);
        scene_->addChild(water);
    }
    FramePixels f = drawFrame();
    EXPECT_TRUE(isColor(f.at(100, 500), 0, 128, 255));
    EXPECT_TRUE(isColor(f.at(300, 500), 0, 128, 255));
    // The two sprites share texture and program state, so a custom shader alone does not split the
    // batch.
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1u);
}

TEST_F(RenderTest, BrokenShaderFallsBackToTheStandardProgram) {
    // The state is made and set as usual even though the source cannot compile; the sprite must
    // then appear in its plain texture colour instead of vanishing.
    ProgramState* state = ProgramState::create(ShaderProgram::createWithFragmentSource("this is not GLSL"));
    solidTexture("test/white64", 64, {255, 255, 255, 255});
    Sprite* s = Sprite::create("test/white64");
    s->setPosition(100, 100);
    s->setProgramState(state);
    scene_->addChild(s);
    FramePixels f = drawFrame();
    EXPECT_TRUE(isColor(f.at(100, 100), 255, 255, 255));
}

TEST_F(RenderTest, BarProgressTimerShowsItsPercentageFromTheMidpoint) {
    solidTexture("test/white200", 200, {255, 255, 255, 255});
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("test/white200"));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint at x 0 anchors the bar to its left edge, and the change rate of (1, 0) lets
    // only the width follow the percentage while the height stays full.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(400, 600);  // spans x 300..500
    scene_->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 30));
    // These 59 frames and the one below make 60 steps of 1/60 s, the full second of the action.
    for (int i = 0; i < 59; ++i) drawFrame();
    FramePixels f = drawFrame();
    EXPECT_FLOAT_EQ(bar->getPercentage(), 30);
    EXPECT_FALSE(isBlack(f.at(305, 600)));
    EXPECT_FALSE(isBlack(f.at(355, 600)));
    EXPECT_TRUE(isBlack(f.at(365, 600)));
    // 30 percent of 200 is 60 columns, x 300 to 360, at the full height of 200. That is why 355 is
    // lit and 365 is dark.
    EXPECT_EQ(litPixels(f, 250, 450, 550, 750), 60 * 200);
}

TEST_F(RenderTest, LoadingBarFillsFromItsDirection) {
    solidTexture("test/white200", 200, {255, 255, 255, 255});
    LoadingBar* left = LoadingBar::create("test/white200", TextureResType::LOCAL, 25);
    LoadingBar* right = LoadingBar::create("test/white200", TextureResType::LOCAL, 25);
    right->setDirection(LoadingBar::Direction::RIGHT);
    left->setPosition(200, 300);
    right->setPosition(600, 300);
    scene_->addChild(left);
    scene_->addChild(right);
    FramePixels f = drawFrame();
    // A quarter of 200 points is 50. The left bar spans 100 to 300 and fills 100 to 150; the right
    // one spans 500 to 700 and fills 650 to 700. Each pair of probes lies 10 points to either side
    // of its boundary or outer end.
    EXPECT_FALSE(isBlack(f.at(110, 300)));
    EXPECT_TRUE(isBlack(f.at(160, 300)));
    EXPECT_FALSE(isBlack(f.at(690, 300)));
    EXPECT_TRUE(isBlack(f.at(640, 300)));
}

TEST_F(RenderTest, LayerColorBlendsByItsOpacity) {
    scene_->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 100, 100));
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 100));
    scene_->addChild(veil);
    FramePixels f = drawFrame();
    // Black at opacity 100 leaves 155/255 of the white below: 255 - 100 = 155. The narrow
    // tolerance of 3 catches a wrong blend that the default 8 might let through.
    EXPECT_TRUE(isColor(f.at(50, 50), 155, 155, 155, 3));
    EXPECT_TRUE(isBlack(f.at(150, 150)));
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(RenderTest, RadialProgressTimerSweepsClockwiseFromTwelve) {
    solidTexture("test/white200", 200, {255, 255, 255, 255});
    ProgressTimer* radial = ProgressTimer::create(Sprite::create("test/white200"));
    radial->setType(ProgressTimer::Type::RADIAL);
    radial->setPosition(400, 600);  // 300..500 x 500..700
    radial->setPercentage(25);
    scene_->addChild(radial);
    FramePixels f = drawFrame();
    EXPECT_FALSE(isBlack(f.at(450, 650)));  // top right quarter
    EXPECT_TRUE(isBlack(f.at(450, 550)));
    EXPECT_TRUE(isBlack(f.at(350, 650)));
    // A quarter of the 200 x 200 picture is 10000 pixels; the slack of 300 allows for the edges of
    // the sweep.
    EXPECT_NEAR(litPixels(f, 250, 450, 550, 750), 100 * 100, 300);
    // 62.5 percent is 225 degrees, the direction of the bottom-left corner. From the centre, (340,
    // 510) lies at about 214 degrees clockwise from twelve and is lit, while (310, 690) at 315
    // degrees is still dark.
    radial->setPercentage(62.5f);  // past the bottom-left corner's half
    f = drawFrame();
    EXPECT_FALSE(isBlack(f.at(450, 550)));
    EXPECT_FALSE(isBlack(f.at(340, 510)));
    EXPECT_TRUE(isBlack(f.at(310, 690)));
}

TEST_F(RenderTest, TimeUniformFollowsTheGameClock) {
    // Read before the shaders are built, because their threshold of half a second from now is
    // written into the source as a number. The clock keeps running across tests, so a fixed
    // threshold would not do.
    float t0 = float(Director::getInstance().getTotalTime());
    // highp: the clock may stand at thousands of seconds when earlier tests
    // ran long, beyond what mediump tells apart at half a second.
    std::string source = std::string("precision highp float;\nvarying vec4 v_color;\nvarying vec2 v_texCoord;\n") +
                         "uniform sampler2D u_texture;\nuniform float u_time;\nvoid main() { gl_FragColor = vec4(step(" +
                         std::to_string(t0 + 0.5f) + ", u_time), 0.0, 0.0, 1.0) * texture2D(u_texture, v_texCoord).a; }\n";
    ProgramState* clock = ProgramState::create(ShaderProgram::createWithFragmentSource(source));
    solidTexture("test/white64", 64, {255, 255, 255, 255});
    Sprite* s = Sprite::create("test/white64");
    s->setPosition(100, 100);
    s->setProgramState(clock);
    scene_->addChild(s);
    // The same clock as a vec4, as the map's water shaders declare it, with
    // the vertex colour under its other name.
    std::string vec4Source = std::string("precision highp float;\nvarying vec4 v_fragmentColor;\n") +
                             "varying vec2 v_texCoord;\nuniform sampler2D u_texture;\nuniform vec4 u_time;\n" +
                             "void main() { gl_FragColor = vec4(0.0, step(" + std::to_string(t0 + 0.5f) +
                             ", u_time.x), 0.0, 1.0) * texture2D(u_texture, v_texCoord).a * v_fragmentColor; }\n";
    Sprite* s4 = Sprite::create("test/white64");
    s4->setPosition(300, 100);
    // The green result is multiplied by v_fragmentColor, so it appears only if the vertex colour
    // really arrives under that name.
    s4->setProgramState(ProgramState::create(ShaderProgram::createWithFragmentSource(vec4Source)));
    scene_->addChild(s4);
    FramePixels f = drawFrame();
    // One frame after t0 the clock is about 0.017 s on, below the threshold, so step() gives 0. A
    // shader that failed to compile would show the white texture here and fail.
    EXPECT_TRUE(isBlack(f.at(100, 100)));
    EXPECT_TRUE(isBlack(f.at(300, 100)));
    // With the first frame this makes 41 frames, about 0.68 s, which passes the half second with
    // some room.
    for (int i = 0; i < 40; ++i) f = drawFrame();
    EXPECT_TRUE(isColor(f.at(100, 100), 255, 0, 0));
    EXPECT_TRUE(isColor(f.at(300, 100), 0, 255, 0));
}

}  // namespace
}  // namespace enginetest
