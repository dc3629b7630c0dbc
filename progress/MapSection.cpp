/*
 * Turns a MapSectionPlan into a finished map section. build() loads the layout, then moves the
 * background part to the map's container, prepares clouds and decorations, swaps placeholders for
 * shared level buttons and puts a shader on the water. The steps find their nodes by name in the
 * layout and skip a missing one, so a plan may name wider ranges than its layout holds. Entering
 * and leaving the scene starts and pauses the section's music.
 */
#include "progress/MapSection.h"

#include <cstdio>

#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Sprite.h"
#include "level_ui/StartLayer.h"
#include "progress/Levels.h"
#include "progress/LevelsButton.h"
#include "progress/StoreKeys.h"

namespace {

constexpr float kStandUpDegrees = 20;
// Base of the depth order: a node at y 250 gets 999750, one at y 1200 gets 998800 and is drawn
// behind it.
constexpr int kTopZ = 1000000;
constexpr int kStartDialogZ = 10000;
constexpr int kStartDialogTag = 1;

// A name longer than 63 characters is cut, not written past the buffer.
std::string formatted(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

/// Nodes higher on the map are further away: drawn first.
int depthOrder(const engine::Node& node) { return static_cast<int>(kTopZ - node.getPositionY()); }

// Music counts as on until a setting has been stored.
bool musicOn() { return engine::KeyValueStore::getInstance().getBoolForKey(StoreKey::musicOn, true); }

}  // namespace

// Keeps a pointer to the plan, not a copy, so the plan must outlive the section; the file-level
// constants do.
void MapSection::build(const MapSectionPlan& plan) {
    plan_ = &plan;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    layout_ = engine::LayoutReader::createNode(plan.layoutFile);
    if (!layout_) {
        engine::log("MapSection: section %d has no layout %s", plan.number, plan.layoutFile);
        return;
    }
    addChild(layout_, kLayoutZ, layoutTag(plan.number));
    // Up to section 4 the section node itself moves to the middle of the screen; later ones stay
    // put and centre their layout instead.
    if (plan.number <= 4) {
        setPosition(visible.width / 2, 0);
        if (plan.number == 1) setAnchorPoint(engine::Vec2(0.5f, 0));
    } else {
        layout_->setAnchorPoint(engine::Vec2(0.5f, 0));
        layout_->setPosition(visible.width / 2, 0);
    }
    if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(plan.layoutFile)) {
        layout_->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    // Runs before setUpWater(), which may look for its water inside background_.
    placeBackground();
    setTag(sectionTag(plan.number));
    setUpClouds();
    setUpDecorations();
    placeButtons();
    setUpWater();
}

void MapSection::placeBackground() {
    background_ = layout_->getChildByName(plan_->backgroundChild);
    if (!background_) {
        engine::log("MapSection: section %d has no background part %s", plan_->number, plan_->backgroundChild);
        return;
    }
    if (!Levels::scoNode) {
        // Nowhere to move it: it stays in the layout, drawn with the section.
        engine::log("MapSection: no map container for the background of section %d", plan_->number);
        return;
    }
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Removal drops the parent's reference, so this one keeps the node alive until the container
    // has taken it. Passing false leaves its running actions in place.
    background_->retain();
    background_->removeFromParentAndCleanup(false);
    Levels::scoNode->addChild(background_, plan_->backgroundZ, backgroundTag(plan_->number));
    background_->release();
    background_->setPosition(visible.width / 2, 0);
    if (plan_->number != 1) background_->setAnchorPoint(engine::Vec2(0.5f, 0));
}

void MapSection::setUpClouds() {
    for (int k = 1; k <= plan_->clouds; ++k) {
        engine::Node* cloud = layout_->getChildByName(formatted("yun%d", k));
        if (!cloud) continue;
        // Section 2's cloud 3 gets tag 9923, next to layout tag 9920. A tenth cloud would collide
        // with section 3's layout tag 9930.
        cloud->setTag(cloudTag(plan_->number, k));
        cloud->setRotationX(kStandUpDegrees);
        cloud->setLocalZOrder(depthOrder(*cloud));
        // Starts invisible; the map fades it in.
        cloud->setOpacity(0);
    }
}

void MapSection::setUpDecorations() {
    for (const MapSectionPlan::Decorations& family : plan_->decorations) {
        for (int i = family.first; i <= family.last; ++i) {
            engine::Node* node = layout_->getChildByName(formatted(family.format, i));
            if (!node) continue;
            if (!family.flat) node->setRotationX(kStandUpDegrees);
            node->setCameraMask(kLoaderCameraMask, true);
            // Fixed and flat parts get the top value, above anything sorted by a positive height.
            node->setLocalZOrder(family.fixedZ || family.flat ? kTopZ : depthOrder(*node));
        }
    }
}

// Buttons are not created here but taken from one bank of Levels::levelsArr and given new
// positions, levels and tap handlers.
void MapSection::placeButtons() {
    const int bank = Levels::nextBankOffset();
    const int first = firstLevel();
    for (int j = 0; j < Levels::kBankSize; ++j) {
        engine::Node* placeholder = layout_->getChildByName(formatted(plan_->placeholderFormat, j));
        // Reversed in section 3: placeholder 0 gives i = 39, hence level 81 + 39 = 120.
        const int i = plan_->reversedPlaceholders ? Levels::kBankSize - 1 - j : j;
        const size_t index = static_cast<size_t>(bank + i);
        if (!placeholder || index >= Levels::levelsArr.size()) continue;
        LevelsButton* button = Levels::levelsArr[index].get();
        // The bank's buttons may still hang in the section that had them.
        button->removeFromParent();
        button->setRotationX(kStandUpDegrees);
        button->setCameraMask(kLoaderCameraMask, true);
        engine::Vec2 at = placeholder->getPosition();
        // Raises only the button; its depth below still comes from the placeholder's own height.
        if (plan_->number <= 4) at.y += 40;
        button->setPosition(at);
        const int level = first + i;
        button->setButtonLevel(level);
        layout_->addChild(button, depthOrder(*placeholder));
        placeholder->removeFromParent();
        // The ancestors are looked up at the tap, since the section need not be attached to the
        // map while it is being built.
        button->setTapHandler([this, level] {
            // Section → inner container → map view → the map's layer.
            engine::Node* map = getParent() ? getParent()->getParent() : nullptr;
            map = map ? map->getParent() : nullptr;
            if (map) map->addChild(StartLayer::createWithLevel(level), kStartDialogZ, kStartDialogTag);
        });
    }
    // Flipped after the whole bank is placed, so the next section built sees the other value.
    Levels::levelArrOther = !Levels::levelArrOther;
}

void MapSection::setUpWater() {
    if (plan_->waterNodes.empty()) return;
    engine::ShaderProgram* program = engine::ShaderProgram::createWithFragmentFile(plan_->waterShader);
    if (!program) return;  // logged; the water shows as a plain picture
    engine::ProgramState* state = engine::ProgramState::create(program);
    if (engine::Texture2D* normals = engine::TextureCache::getInstance().addImage(plan_->waterNormalMap)) {
        engine::TexParams params;
        params.minFilter = engine::TextureFilter::Linear;
        params.magFilter = engine::TextureFilter::Linear;
        // Repeat lets the shader sample the normal map beyond its edges.
        params.wrapS = engine::TextureWrap::Repeat;
        params.wrapT = engine::TextureWrap::Repeat;
        normals->setTexParameters(params);
        state->setUniformTexture("u_normalMap", normals);
    }
    // Null when the background part was not found; the water nodes are then skipped.
    engine::Node* parent = plan_->waterInBackground ? background_ : layout_;
    for (const char* name : plan_->waterNodes) {
        auto* water = parent ? dynamic_cast<engine::Sprite*>(parent->getChildByName(name)) : nullptr;
        if (water) water->setProgramState(state);
    }
    if (plan_->waterInBackground && background_) {
        if (engine::Sprite* land = engine::Sprite::create("seaLand.png")) {
            const engine::Size visible = engine::Director::getInstance().getVisibleSize();
            land->setAnchorPoint(engine::Vec2(0.5f, 0));
            land->setScale(2);
            land->setPosition(visible.width / 2, 0);
            background_->addChild(land, 10);
        }
    }
}

void MapSection::onEnter() {
    Node::onEnter();
    // A section never built has no plan and plays nothing; one whose layout failed to load still
    // has its music.
    if (!plan_) return;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic(plan_->music, true);
    if (!musicOn()) audio.pauseBackgroundMusic();
}

void MapSection::onExit() {
    Node::onExit();
    if (musicOn()) engine::AudioEngine::getInstance().pauseBackgroundMusic();
}
