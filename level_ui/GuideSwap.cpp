// The swap guide of level 3 and the step guide: the screen darkens but for
// a hole over the launcher, framed by the spotlight picture.
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/Panel.h"
#include "level_ui/DialogParts.h"
#include "level_ui/GuidePages.h"
#include "progress/CommonTool.h"

namespace Guides {

namespace {

constexpr const char* kSpotlight = "cilppp.png";
constexpr const char* kHandArmature = "shouzhi";
constexpr const char* kHandFile = "Animations/shouzhi/shouzhi.ExportJson";
constexpr unsigned char kShade = 200;
constexpr float kSwapHoleScaleX = 10.f, kSwapHoleScaleY = 6.f;
constexpr float kStepHoleScale = 5.f;
constexpr float kHandlerDelay = 0.5f;
constexpr float kRemoveDelay = 0.5f;
constexpr int kHoleButtonZ = 100;

engine::Node* spotlight(engine::Vec2 spot, float sx, float sy) {
    engine::Node* picture = CellArt::fileSprite(kSpotlight);
    picture->setPosition(spot);
    picture->setScale(sx, sy);
    return picture;
}

/// The black layer inside an inverted clip: dark everywhere but the hole.
engine::ClippingNode* shadeWithHole(engine::Node* shade, engine::Vec2 spot, float sx, float sy) {
    engine::ClippingNode* clip = engine::ClippingNode::create(spotlight(spot, sx, sy));
    clip->setInverted(true);
    clip->addChild(shade);
    return clip;
}

}  // namespace

void openSwap(engine::Node& host, const Guide& guide, std::function<void()> closed) {
    const engine::Vec2 spot = launcherSpot();
    // The black layer takes every touch; only the hole's button, drawn above
    // it, reacts. It carries the guide's name so that "GuideLayer/Panel_1"
    // names the hole, the control that closes this guide.
    engine::Node* shade = CellArt::colourLayer(0, 0, 0, kShade);
    shade->setName(kRootName);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, void*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, shade);

    LoadedPage page = loadPage(guide);
    if (page.layout) {
        placePage(host, page.layout, "SwapGuidePage");
        page.play(0, guide.openEnd, false);
        if (auto* panel = dynamic_cast<engine::Widget*>(DialogParts::child(page.layout, kTargetName)))
            panel->setTouchEnabled(false);
    } else {
        engine::Director::getInstance().getEventDispatcher().cancelAllTouches();
    }

    engine::ClippingNode* clip = shadeWithHole(shade, spot, kSwapHoleScaleX, kSwapHoleScaleY);
    clip->setName("GuideHole");
    host.addChild(clip, kBlockerZ);
    engine::Node* frame = spotlight(spot, kSwapHoleScaleX, kSwapHoleScaleY);
    frame->setName("GuideHoleFrame");
    host.addChild(frame, kHoleFrameZ);

    engine::ArmatureCache& armatures = engine::ArmatureCache::getInstance();
    if (!armatures.getArmatureData(kHandArmature)) armatures.addArmatureFile(kHandFile);
    engine::Node* hand = CellArt::armature(kHandArmature);
    hand->setName("GuideHand");
    hand->setAnchorPoint({0.f, 1.f});
    hand->setPosition(spot);
    host.addChild(hand, kHandZ);
    CellArt::playArmature(hand, 0);

    // Touchable from the start, so a tap on the hole in its first half
    // second is taken and does nothing.
    engine::Button* hole = engine::Button::create("Null.png", "Null.png", "");
    hole->setName(kTargetName);
    hole->setAnchorPoint({0.5f, 0.5f});
    hole->setPosition(spot);
    shade->addChild(hole, kHoleButtonZ);

    auto close = [page, clip, shade, swallow, frame, hand, closed] {
        if (page.layout) page.layout->removeFromParent();
        engine::Director::getInstance().getEventDispatcher().removeEventListener(swallow);
        shade->removeFromParent();
        clip->removeFromParent();
        frame->removeFromParent();
        hand->removeFromParent();
        if (closed) closed();
    };
    engine::Node* hostNode = &host;
    DialogParts::after(shade, kHandlerDelay, [hole, page, guide, close, hostNode] {
        whenStored(*hole, [hole, page, guide, close, hostNode] {
            hole->addTouchEventListener([hole, page, guide, close, hostNode](engine::Ref*, engine::Widget::TouchEventType type) {
                if (type == engine::Widget::TouchEventType::BEGAN) {
                    hole->runAction(CommonTool::ButtonTouchBeginAction());
                    CommonTool::buttonPress();
                } else if (type == engine::Widget::TouchEventType::ENDED) {
                    hole->runAction(CommonTool::ButtonTouchEndAction());
                    CommonTool::buttonUp();
                    hole->setTouchEnabled(false);
                    page.play(guide.closeStart, guide.closeEnd, false);
                    // Timed on the host: the nodes it removes include the
                    // black layer and everything on it.
                    DialogParts::after(hostNode, kRemoveDelay, close);
                }
            });
        });
    });
}

void openStep(engine::Node& host, const Guide& guide, std::function<void()> closed) {
    const engine::Vec2 spot = launcherSpot();
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    LoadedPage page = loadPage(guide);
    if (page.layout) {
        placePage(host, page.layout, kRootName);
        page.play(0, guide.openEnd, false);
    } else {
        engine::Director::getInstance().getEventDispatcher().cancelAllTouches();
    }

    engine::ClippingNode* clip = shadeWithHole(CellArt::colourLayer(0, 0, 0, kShade), spot, kStepHoleScale, kStepHoleScale);
    clip->setName("GuideHole");
    host.addChild(clip, kBlockerZ);
    engine::Node* frame = spotlight(spot, kStepHoleScale, kStepHoleScale);
    frame->setName("GuideHoleFrame");
    host.addChild(frame, kHoleFrameZ);

    // The whole screen closes this guide; it is the only thing that reacts.
    engine::Panel* panel = engine::Panel::create();
    panel->setName("GuideTouchPanel");
    panel->setContentSize(visible);
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(true);
    host.addChild(panel, kHandZ);

    engine::Node* hostNode = &host;
    DialogParts::after(panel, kHandlerDelay, [panel, page, guide, clip, frame, hostNode, closed] {
        whenStored(*panel, [panel, page, guide, clip, frame, hostNode, closed] {
            panel->addTouchEventListener([=](engine::Ref*, engine::Widget::TouchEventType type) {
                if (type == engine::Widget::TouchEventType::BEGAN) {
                    CommonTool::buttonPress();
                } else if (type == engine::Widget::TouchEventType::ENDED) {
                    CommonTool::buttonUp();
                    panel->setTouchEnabled(false);
                    page.play(guide.closeStart, guide.closeEnd, false);
                    DialogParts::after(hostNode, kRemoveDelay, [page, clip, frame, panel, closed] {
                        frame->removeFromParent();
                        clip->removeFromParent();
                        panel->removeFromParent();
                        // The page stays at its last frame (shrunk away);
                        // hidden, so it is no longer a name to tap.
                        if (page.layout) page.layout->setVisible(false);
                        if (closed) closed();
                    });
                }
            });
        });
    });
}

}  // namespace Guides
