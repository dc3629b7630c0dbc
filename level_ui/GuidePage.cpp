// The standard tutorial page: it opens over a full-screen blocker, loops
// once its opening is over, and a tap on its "Panel_1" closes it.
#include <memory>

#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "level_ui/BaseLayer.h"
#include "level_ui/DialogParts.h"
#include "level_ui/GuidePages.h"
#include "progress/CommonTool.h"

namespace Guides {

namespace {

constexpr float kLoopDelay = 1.f;
constexpr float kRemoveDelay = 0.5f;
constexpr const char* kVineArmature = "tentiaozhankai";
constexpr const char* kVineFile = "Animations/Hengxiao/tentiaozhankai.ExportJson";

/// An armature read on first use when no loading screen has read it yet.
engine::Node* armatureOnDemand(const char* name, const char* file) {
    engine::ArmatureCache& cache = engine::ArmatureCache::getInstance();
    if (!cache.getArmatureData(name)) cache.addArmatureFile(file);
    return CellArt::armature(name);
}

/// Level 15: two vines, one mirrored, unroll from the page's armature spot
/// every 2.5 s once the loop runs.
std::vector<engine::Node*> addVines(engine::Node* panel) {
    std::vector<engine::Node*> vines;
    engine::Node* spot = DialogParts::child(panel, "ArmatureNode_1");
    if (!spot) return vines;
    for (float sx : {0.5f, -0.5f}) {
        engine::Node* vine = armatureOnDemand(kVineArmature, kVineFile);
        vine->setPosition(spot->getPosition());
        vine->setScale(sx, 0.5f);
        panel->addChild(vine);
        vines.push_back(vine);
    }
    return vines;
}

void startVines(engine::Node* panel, const std::vector<engine::Node*>& vines) {
    if (vines.empty()) return;
    panel->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(1.f), engine::CallFunc::create([vines] {
             for (engine::Node* vine : vines) CellArt::playArmature(vine, 0);
         }),
         engine::DelayTime::create(1.5f)})));
}

/// Levels 221 and 241: the page's armature acts as the loop passes its frames.
void addLoopMovements(engine::Timeline& timeline, engine::Node* panel, Extra extra) {
    engine::Node* armature = DialogParts::child(panel, "ArmatureNode_1");
    if (!armature) return;
    if (extra == Extra::Rockets) {
        timeline.addFrameEndCallback(71, "enter", [armature] { CellArt::playArmature(armature, 0); });
        timeline.addFrameEndCallback(130, "enter", [armature] { CellArt::playArmature(armature, 1); });
    } else if (extra == Extra::Bats) {
        timeline.addFrameEndCallback(175, "fly", [armature] {
            CellArt::playArmature(armature, 3);
            DialogParts::after(armature, 0.5f, [armature] { CellArt::playArmature(armature, 0); });
        });
    }
}

}  // namespace

void LoadedPage::play(int from, int to, bool loop) const {
    if (timeline) timeline->gotoFrameAndPlay(from, to, loop);
}

LoadedPage loadPage(const Guide& guide) {
    DialogParts::LoadedLayout loaded = DialogParts::loadLayout(guide.layout);
    if (loaded.timeline) loaded.timeline->setTag(kTimelineTag);
    return {loaded.layout, loaded.timeline};
}

void placePage(engine::Node& host, engine::Node* root, const char* name) {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    root->setName(name);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition({visible.width / 2.f, visible.height / 2.f});
    host.addChild(root, kPageZ);
    // The page takes the screen: an aim begun under it ends here, unfired.
    engine::Director::getInstance().getEventDispatcher().cancelAllTouches();
}

void openPage(engine::Node& host, const Guide& guide, std::function<void()> closed) {
    LoadedPage page = loadPage(guide);
    if (!page.layout) {
        // Without its page the guide still does what its closing does.
        if (closed) closed();
        return;
    }
    BaseLayer* blocker = BaseLayer::create();
    blocker->setName("GuideBlocker");
    host.addChild(blocker, kBlockerZ);
    placePage(host, page.layout, kRootName);
    page.play(0, guide.openEnd, false);

    engine::Node* panel = DialogParts::child(page.layout, kTargetName);
    std::vector<engine::Node*> vines;
    if (guide.extra == Extra::Vines) vines = addVines(panel);

    auto close = [page, blocker, guide, closed] {
        page.play(guide.closeStart, guide.closeEnd, false);
        DialogParts::after(page.layout, kRemoveDelay, [page, blocker, closed] {
            page.layout->removeFromParent();
            blocker->removeFromParent();
            if (closed) closed();
        });
    };

    DialogParts::after(page.layout, kLoopDelay, [page, panel, vines, guide, close] {
        if (guide.hasLoop()) {
            if (page.timeline) addLoopMovements(*page.timeline, panel, guide.extra);
            page.play(guide.loopStart, guide.loopEnd, true);
        }
        startVines(panel, vines);
        auto* target = dynamic_cast<engine::Widget*>(panel);
        if (!target) {
            // A page with nothing to tap must not hold the level.
            engine::log("guide: %s has no %s to close it", guide.layout, kTargetName);
            whenStored(*page.layout, close);
            return;
        }
        whenStored(*page.layout, [target, close] {
            target->setTouchEnabled(true);
            target->addTouchEventListener([target, close](engine::Ref*, engine::Widget::TouchEventType type) {
                if (type == engine::Widget::TouchEventType::BEGAN) {
                    CommonTool::buttonPress();
                } else if (type == engine::Widget::TouchEventType::ENDED) {
                    CommonTool::buttonUp();
                    target->setTouchEnabled(false);
                    close();
                }
            });
        });
    });
}

}  // namespace Guides
