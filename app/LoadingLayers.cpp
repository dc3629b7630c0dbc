/*
 * Plays one half of a scene change, the closing or the opening, as a layer with a sound and a
 * timeline. The section picks the layout, the sound and the frame ranges together. The class gives
 * no signal when the movement ends, so callers time their next step themselves, as MainScene does
 * with a delay.
 */
#include "app/LoadingLayers.h"

#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "progress/StoreKeys.h"

namespace {
constexpr int kLayoutZ = 100;
struct Frames {
    int closeEnd, openStart, openEnd;
};
constexpr Frames kCurtainFrames{55, 65, 80};
constexpr Frames kDoorFrames{28, 75, 87};
}  // namespace

LoadingLayers* LoadingLayers::createWithType(LoadingType type, int section) {
    return engine::createWith(new LoadingLayers(), [&](LoadingLayers& layer) {
        return layer.init() && layer.initWithType(type, section);
    });
}

bool LoadingLayers::initWithType(LoadingType t, int s) {
    // Both fields are set first because isDoor() reads section when the sound and the frames are
    // chosen.
    type = t;
    section = s;
    const char* file = layoutFor(section);
    const char* sound = isDoor() ? "Sounds/door.mp3" : "Sounds/tree_sand_shock.mp3";
    if (engine::KeyValueStore::getInstance().getBoolForKey(StoreKey::soundOn, true))
        engine::AudioEngine::getInstance().playEffect(sound);

    layout_ = engine::LayoutReader::createNode(file);
    if (!layout_) {
        engine::log("LoadingLayers: no layout %s", file);
        return true;
    }
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    layout_->setPosition(0, 0);
    layout_->setScale(visible.width / 800.0f, visible.height / 1280.0f);
    addChild(layout_, kLayoutZ);
    timeline_ = engine::LayoutReader::createTimeline(file);
    if (timeline_) {
        layout_->runAction(timeline_);
        const Frames& f = isDoor() ? kDoorFrames : kCurtainFrames;
        if (type == LOADING_CLOSE) {
            // Each range plays once: a door closes over frames 0 to 28 and opens over 75 to 87.
            timeline_->gotoFrameAndPlay(0, f.closeEnd, false);
        } else {
            timeline_->gotoFrameAndPlay(f.openStart, f.openEnd, false);
        }
    }
    return true;
}
