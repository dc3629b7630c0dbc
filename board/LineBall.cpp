/*
 * Draws the aiming line as two clipped legs filled with moving dots, and keeps the path behind it.
 * Both legs and their dots are built hidden when the line is created. A new aim goes through
 * getLineFunction, which rebuilds the path, then stretches, turns and places a leg along each of
 * the first two stretches and shows it. hideLineNode hides both legs and leaves the path as it
 * was.
 */
#include "board/LineBall.h"

#include <cmath>
#include <cstdio>

#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

LineBall* LineBall::createWithType(char kind) {
    return engine::createWith(new LineBall(), [&](LineBall& line) {
        if (!line.init()) return false;
        return line.initWithType(kind);
    });
}

bool LineBall::initWithType(char k) {
    kind = k;
    GridGeometry g = GridGeometry::current();
    length = 1.5f * g.H;
    char frame[32];
    if (PopCell::isColourCode(k)) std::snprintf(frame, sizeof frame, "LineBall%c.png", k);
    else std::snprintf(frame, sizeof frame, "LineBallSpecial.png");
    // Rounding down keeps the dots at least 50 apart: a length of 1230 gives 24 dots with a gap of
    // 51.25. A length under 50 gives none, which is why the mover's action below is guarded
    // against dividing by zero.
    int n = static_cast<int>(std::floor(length / 50.f));
    for (int index = 0; index < 2; ++index) {
        engine::Node* leg = CellArt::clippingNode();
        CellArt::setClipRect(leg, -100.f, 0.f, 100.f, length);
        leg->setContentSize({200.f, length});
        leg->setAnchorPoint({0, 0});
        leg->setPosition(launcherPoint(g));
        leg->setVisible(false);
        engine::Node* dots = engine::Node::create();
        dots->setAnchorPoint({0.5f, 0});
        dots->setPosition({0, 0});
        // Tag 100 is how setLine finds the dots again.
        leg->addChild(dots, 0, 100);
        // Every dot walks one gap in half a second and jumps back, all in
        // step: one mover carries them, so a line costs one action, not one
        // a dot (it runs while the line is hidden too).
        engine::Node* mover = engine::Node::create();
        dots->addChild(mover);
        for (int i = 0; i < n; ++i) {
            engine::Node* dot = CellArt::frameSprite(frame);
            dot->setAnchorPoint({0.5f, 0});
            dot->setScale(0.5f);
            dot->setPosition({0, i * length / n});
            mover->addChild(dot);
        }
        if (n > 0)
            mover->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveTo::create(0.5f, {0, length / n}),
                 engine::CallFunc::create([mover] { mover->setPosition({0, 0}); })})));
        addChild(leg);
        legs_[index] = leg;
    }
    return true;
}

std::vector<engine::RefPtr<LineFunction>> LineBall::getLineFunction(double slope, double topLimit, bool vertical) {
    GridGeometry g = GridGeometry::current();
    path_ = buildAimPath(g, slope, topLimit, vertical);
    pathPoints = path_.points;
    std::vector<engine::RefPtr<LineFunction>> legs;
    legs.reserve(path_.legs.size());
    for (const AimLeg& leg : path_.legs) legs.emplace_back(LineFunction::create(leg.a, leg.b, leg.c));

    for (int i = 0; i < 2; ++i) {
        // A path of two points has one stretch, so the second leg has nothing to follow.
        if (static_cast<size_t>(i + 1) >= pathPoints.size()) continue;
        setLine(static_cast<float>(getdistance(pathPoints[i], pathPoints[i + 1])), 0.f, i);
        double a = path_.legs[i].a;
        legs_[i]->setRotation(static_cast<float>(std::atan(1.0 / a) * 180.0 / M_PI));
        legs_[i]->setPosition(pathPoints[i]);
        legs_[i]->setVisible(true);
    }
    return legs;
}

void LineBall::setLine(float len, float offset, int index) {
    if (index < 0 || index > 1) return;
    legs_[index]->setContentSize({200.f, len});
    // The dots start 50 below the leg's origin, so the lowest one slides in as the mover climbs
    // one gap instead of popping up at the start.
    if (engine::Node* dots = legs_[index]->getChildByTag(100)) dots->setPosition({0, offset - 50.f});
}

void LineBall::hideLineNode() {
    for (engine::Node* leg : legs_) leg->setVisible(false);
}
