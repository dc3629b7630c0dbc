// The map's two water shaders, as generated, compile and draw on the GL
// backend.
#include <gtest/gtest.h>

#include "engine/render/ShaderProgram.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/render/GLSceneFixture.h"

namespace {

// Draws a background sprite with each of two fragment shaders in turn and checks after the frame
// that the program reports no failure.
class WaterShaderTest : public enginetest::GLSceneFixture {};

TEST_F(WaterShaderTest, BothWaterShadersCompileAndDraw) {
    for (const char* path : {"SeaEffect3.fsh", "SeaEffect4.fsh"}) {
        engine::ShaderProgram* program = engine::ShaderProgram::createWithFragmentFile(path);
        ASSERT_NE(program, nullptr) << path;
        engine::Sprite* water = engine::Sprite::create("BG/BG1.png");
        ASSERT_NE(water, nullptr);
        water->setPosition(400, 640);
        water->setProgramState(engine::ProgramState::create(program));
        scene_->addChild(water);
        drawFrame();
        EXPECT_FALSE(program->hasFailed()) << path;
        // The sprite leaves the scene before the next pass, so each frame draws with one shader
        // only.
        water->removeFromParent();
    }
}

}  // namespace
