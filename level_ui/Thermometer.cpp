#include <string>

#include "board/BubbleClear.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/anim/Armature.h"

// The combo thermometer: it warms up with every bursting shot in a row and
// shows a badge from the third on. Each heat starts an intro animation whose
// frame event hands over to that heat's lasting animation.

namespace {

struct Heat {
    bool shown;
    int animation;      // started when the heat is set; -1: none
    const char* badge;  // none: the badge goes
};

constexpr Heat kHeats[6] = {
    {false, -1, nullptr}, {false, -1, nullptr}, {true, 0, nullptr},
    {true, 2, "TempX3.png"}, {true, 4, "TempX4.png"}, {true, 6, "TempX5.png"},
};

/// The intro animations, the frame event that ends each and what follows it.
int followUp(int animation, const std::string& event) {
    switch (animation) {
        case 0: return event == "3ji" ? 1 : -1;
        case 2: return event == "3ji" ? 3 : -1;
        case 4: return event == "4ji" ? 5 : -1;
        case 6: return event == "5ji" ? 7 : -1;
        default: return -1;
    }
}

}  // namespace

void BubbleClear::Thermometer() {
    GridGeometry g = geometry();
    thermometer = CellArt::armature("daojuxuli");
    thermometer->setPosition({100.f, 380.f});
    thermometer->setAnchorPoint({0.5f, 0.5f});
    thermometer->setScale(1.5f);
    thermometer->setVisible(false);
    hudPanel->addChild(thermometer, 1);
    CellArt::playArmature(thermometer, 0);
    if (auto* armature = dynamic_cast<engine::Armature*>(thermometer)) {
        armature->getAnimation().setFrameEventCallback([](engine::Armature& a, const std::string& event, int) {
            int next = followUp(a.getAnimation().getCurrentMovementIndex(), event);
            if (next >= 0) a.getAnimation().playWithIndex(next);
        });
    }

    rewardArmature = CellArt::armature("daojuchuxian");
    rewardArmature->setPosition({g.W / 2.f, 270.f});
    rewardArmature->setAnchorPoint({0.5f, 0.5f});
    rewardArmature->setScale(1.f);
    addChild(rewardArmature, 999);
    CellArt::playArmature(rewardArmature, 0);

    temperatureBadge = nullptr;
    temperature = 0;
}

void BubbleClear::setTemperture(int t) {
    if (t < 0 || t > 5 || !thermometer) return;
    const Heat& heat = kHeats[t];
    temperature = t;
    thermometer->setVisible(heat.shown);
    if (heat.animation >= 0) CellArt::playArmature(thermometer, heat.animation);

    if (temperatureBadge) {
        temperatureBadge->removeFromParent();
        temperatureBadge = nullptr;
    }
    if (!heat.badge) return;
    engine::Size size = thermometer->getContentSize();
    temperatureBadge = CellArt::frameSprite(heat.badge);
    temperatureBadge->setPosition(thermometer->getPosition() + engine::Vec2(size.width + 50.f, size.height + 60.f));
    temperatureBadge->setScale(0.f);
    // It pops up, stays two seconds and shrinks away; it is kept, invisible,
    // until the next badge replaces it.
    temperatureBadge->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.7f), engine::ScaleTo::create(0.1f, 1.5f), engine::DelayTime::create(2.f),
         engine::ScaleTo::create(0.1f, 1.7f), engine::ScaleTo::create(0.1f, 0.f)}));
    hudPanel->addChild(temperatureBadge, 1000);
}
