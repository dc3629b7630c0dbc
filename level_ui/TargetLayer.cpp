/*
 * Builds a banner that fades in, plays its layout's timeline once and removes itself without
 * input. Both action chains start together in initUi(), so the wait counts from the start of the
 * fade-in: 2.5 s shown and 0.7 s of fading end it at 3.2 s.
 */
#include "level_ui/TargetLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "level_ui/DialogParts.h"

TargetLayer* TargetLayer::createWithType(int gameType) {
    return engine::createWith(new TargetLayer(), [gameType](TargetLayer& layer) { return layer.init(gameType); });
}

TargetLayer::~TargetLayer() = default;

const char* TargetLayer::layoutFor(int type) {
    return type == 2 ? "CSBs/targetWaterLayer.csb" : "CSBs/tagetBirdLayer.csb";
}

bool TargetLayer::init(int type) {
    if (!BaseLayer::init()) return false;
    gameType = type;
    setName("TargetLayer");
    initUi();
    return true;
}

void TargetLayer::initUi() {
    // Without the cascade the two fades would change this node alone and leave the layout at full
    // opacity.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeIn));

    DialogParts::LoadedLayout loaded = DialogParts::loadLayout(layoutFor(gameType));
    layout = loaded.layout;
    if (layout) {
        addLayout(layout);
        // The banner hangs from the top of the screen.
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        // A 1280 high screen and a 300 high layout give y = 980.
        layout->setPositionY(visible.height - layout->getContentSize().height);
        loaded.play(0, 140, false);
    }

    // Timed on the banner itself even without a layout, so it always goes.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShown), engine::FadeOut::create(kFadeOut), engine::RemoveSelf::create()}));
}
