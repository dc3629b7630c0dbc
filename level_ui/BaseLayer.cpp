/*
 * Puts together the common parts of a dialog and fits its layout to the screen. init() stacks a
 * transparent colour layer and the stretched background, then registers a listener that claims
 * every touch reaching it. A derived dialog then passes its layout to addLayout(), which places it
 * by way of fitLayout() and layoutScale(). TouchCallBack() stands apart from this and keeps no
 * state beyond the button's own scale, colour and actions.
 */
#include "level_ui/BaseLayer.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayerColor.h"
#include "engine/ui/Sprite.h"

namespace {
// Screens up to 5:8 show the whole design width; wider ones would cut the
// layout's sides off, so it shrinks by how much wider they are.
constexpr double kDesignAspect = 0.625;
}  // namespace

BaseLayer* BaseLayer::create() {
    return engine::createWith(new BaseLayer(), [](BaseLayer& layer) { return layer.init(); });
}

BaseLayer::~BaseLayer() = default;

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();

    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 0)));

    // A missing picture only leaves the background out; the dialog still opens and takes touches.
    if (engine::Sprite* background = engine::Sprite::create("BG/commonBg.png")) {
        const engine::Size picture = background->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            // Each axis has its own scale, so the picture fills the screen exactly but may be
            // distorted.
            background->setScale(visible.width / picture.width, visible.height / picture.height);
        }
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch is what makes its end arrive at onTouchEnded.
    listener->onTouchBegan = [](engine::Touch*, void*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, void*) { onBaseTouchEnded(); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BaseLayer::TouchCallBack(engine::Ref* sender, engine::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    using Type = engine::Widget::TouchEventType;
    switch (type) {
        case Type::BEGAN:
            button->setColor(engine::Color3B(250, 250, 255));
            button->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.8f),
                                                        engine::ScaleTo::create(0.1f, 0.9f),
                                                        engine::ScaleTo::create(0.1f, 0.8f)}));
            break;
        case Type::MOVED:
            break;
        case Type::ENDED:
            // A squeeze still running would go on changing the scale after the reset. This stops
            // every action on the button and leaves it white at scale 1, so it suits buttons that
            // rest that way.
            button->stopAllActions();
            button->setScale(1.0f);
            button->setColor(engine::Color3B::WHITE);
            break;
        case Type::CANCELED:
            button->stopAllActions();
            button->setScale(1.0f);
            button->setColor(engine::Color3B::WHITE);
            button->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.85f),
                                                        engine::ScaleTo::create(0.1f, 1.0f)}));
            break;
    }
}

double BaseLayer::layoutScale(const engine::Size& visible) {
    if (visible.height <= 0) return 1.0;
    const double aspect = double(visible.width) / double(visible.height);
    // A visible size of 800 x 1024 has aspect 0.78125, which is 0.15625 too wide, so the scale is
    // 0.84375.
    return aspect > kDesignAspect ? 1.0 - (aspect - kDesignAspect) : 1.0;
}

void BaseLayer::fitLayout(engine::Node* layout, const engine::Size& visible) {
    if (!layout) return;
    const double scale = layoutScale(visible);
    if (scale != 1.0) {
        layout->setScale(static_cast<float>(scale));
        // On 800 x 1024 the layout shrinks to a width of 675, and |675 - 800| / 2 puts it at x
        // 62.5.
        layout->setPosition(static_cast<float>(std::fabs(visible.width * scale - kDesignWidth) / 2), 0.0f);
    } else {
        // At full scale the spare room is split evenly: 800 x 1600 gives y 160.
        layout->setPosition((visible.width - kDesignWidth) / 2, (visible.height - kDesignHeight) / 2);
    }
}

void BaseLayer::addLayout(engine::Node* layout) {
    // A layout that could not be read leaves the bare base, still taking touches.
    if (!layout) return;
    addChild(layout, kLayoutZOrder);
    fitLayout(layout, engine::Director::getInstance().getVisibleSize());
}
