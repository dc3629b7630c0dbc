#include "board/BubbleClear.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "progress/CommonTool.h"

// The next-bubble box and the moves button: both swap the launcher's two
// bubbles when released.

namespace {

/// Whether a touch lies on a button; a picture not drawn yet has no size,
/// so it answers for a box of one launcher bubble around its centre.
bool onButton(const engine::Node* button, engine::Vec2 location) {
    if (!button || !button->isVisibleInTree()) return false;
    engine::Vec2 local = button->convertToNodeSpace(location);
    engine::Size size = button->getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        engine::Vec2 centre = button->getParent() ? button->getParent()->convertToWorldSpace(button->getPosition()) : button->getPosition();
        return std::abs(location.x - centre.x) <= 60.f && std::abs(location.y - centre.y) <= 60.f;
    }
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace

void BubbleClear::changeBallUI() {
    GridGeometry g = geometry();
    if (!nextBox) {
        nextBox = CellArt::frameSprite("NextBallBox.png");
        addChild(nextBox, 999);
    }
    // The box stands on its lower edge, so it is centred on the next bubble
    // (50 above); the ribbon rests on the box's top, above the bubble.
    nextBox->setAnchorPoint({0.5f, 0.f});
    nextBox->setPosition({g.W / 2.f + 200.f, 170.f});
    engine::Node* header = CellArt::frameSprite("BoxHeader.png");
    header->setName("nextHeader");
    header->setAnchorPoint({0.5f, -1.2f});
    header->setPosition({g.W / 2.f + 200.f, 225.f});
    addChild(header, 997);

    if (!movesButton) {
        movesButton = CellArt::frameSprite("moveNumber.png");
        if (hudPanel) hudPanel->addChild(movesButton, 1000);
        else addChild(movesButton, 1000);
    }
    // Anchored by its right edge, the badge stands left of the next bubble
    // instead of over it.
    movesButton->setAnchorPoint({1.f, 0.5f});
    movesButton->setPosition({g.W / 2.f + 150.f, 221.5f});
    movesButton->setCascadeOpacityEnabled(true);
    movesButton->setCascadeColorEnabled(true);
    movesButton->setOpacity(0);
    engine::Size size = movesButton->getContentSize();
    if (!movesLabel) {
        movesLabel = CellArt::bitmapLabel(std::to_string(movesLeft), "fonts/fontt.fnt");
        movesButton->addChild(movesLabel);
    }
    movesLabel->setPosition({size.width / 2.f, size.height / 2.f});
    // Two digits fit inside the badge's disc with room to its rim.
    movesLabel->setScale(0.75f);
    engine::Node* turning = CellArt::frameSprite("changeBallButton.png");
    turning->setPosition({size.width / 2.f, size.height / 2.f - 7.f});
    movesButton->addChild(turning);
    turning->runAction(engine::RepeatForever::create(engine::EaseSineInOut::create(engine::RotateBy::create(2.f, 360.f))));

    for (engine::Node* button : {nextBox, movesButton}) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, button](engine::Touch* t, void*) {
            if (!onButton(button, t->getLocation())) return false;
            if (movesButton) movesButton->setScale(1.f);
            button->runAction(CommonTool::ButtonTouchBeginAction());
            CommonTool::buttonPress();
            return true;
        };
        listener->onTouchEnded = [this, button](engine::Touch*, void*) {
            button->runAction(CommonTool::ButtonTouchEndAction());
            CommonTool::buttonUp();
            swapBubbles();
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    }
}
