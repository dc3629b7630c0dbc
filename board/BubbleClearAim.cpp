/*
 * Turns the player's touch into an aim and then into a shot. A touch above the launcher at an
 * accepted angle is traced through a snapshot of the grid, once for the preview and once for the
 * shot, and the two landing slots are left in aimMarker and landingMarker. Lifting the finger
 * repeats the acceptance test, books the cost of the shot, shuts off input and hands the touch to
 * shootStart. The ball's position comes from the current bubble or, when there is none, from the
 * geometry.
 */
#include <cmath>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/LineBall.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/events/Touch.h"
#include "progress/CommonTool.h"

namespace {
constexpr float kLauncherY = 270.f;
}  // namespace

bool BubbleClear::getTheShootAngle(engine::Vec2 touch, engine::Vec2 ball) const { return aimAccepted(touch, ball); }

void BubbleClear::fillAimGrid(AimGrid& out) const {
    // Rows are walked in rising order, so lastRow ends as the highest row index that holds a cell,
    // or stays -1 on an empty board.
    out.lastRow = -1;
    out.layerY = cellLayer ? cellLayer->getPositionY() : 0.f;
    for (int r = 0; r < BubbleNode::kRows; ++r) {
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            PopCell* cell = cellLayer ? cellLayer->grid[r][c] : nullptr;
            if (!cell) {
                // The position of an empty slot is not written, so a reused snapshot still holds
                // an old one there: check kind before reading position.
                out.kind[r][c] = '\0';
                continue;
            }
            // An occupied cell whose kind is 0 must not look like an empty slot, which is marked
            // with that same value.
            out.kind[r][c] = static_cast<char>(cell->kind == 0 ? '?' : cell->kind);
            engine::Vec2 p = cell->getPosition();
            p.y += out.layerY;
            out.position[r][c] = p;
            out.lastRow = r;
        }
    }
}

engine::Vec2 BubbleClear::getMarkPoint(engine::Vec2 touch, engine::Vec2 ball, bool forShot) {
    GridGeometry g = geometry();
    bool vertical = touch.x == ball.x;
    // A touch straight above the ball divides by zero; in floating point that gives an infinite
    // slope, and the vertical flag goes along with it to mark the case.
    double slope = (static_cast<double>(touch.y) - ball.y) / (static_cast<double>(touch.x) - ball.x);
    double top = g.H + (cellLayer ? cellLayer->getPositionY() : 0.f);
    if (lineBall) lineBall->getLineFunction(slope, top, vertical);
    AimPath path = lineBall ? lineBall->getPath() : buildAimPath(g, slope, top, vertical);

    // The snapshot is too large for the stack; the board lives on the main
    // thread, so one is enough.
    static AimGrid grid;
    fillAimGrid(grid);
    AimResult result = findLanding(g, grid, path, forShot);

    // Only the preview trace moves the stencil or hides the marker; the trace for the shot leaves
    // both as they are.
    if (!forShot) {
        setAimStencil(result.hasHit ? result.hitY : g.H - 85.f);
        if (result.hasHit && result.hitLeg > 1 && aimMarker) aimMarker->setVisible(false);
    }
    return {static_cast<float>(result.landing.row), static_cast<float>(result.landing.col)};
}

void BubbleClear::setAimStencil(float top) {
    GridGeometry g = geometry();
    aimStencilTop = top;
    if (aimClip) CellArt::setClipRect(aimClip, g.R(), 0, g.W - g.R(), top);
}

engine::Vec2 BubbleClear::getTheShootDirection(engine::Vec2 touch, engine::Vec2 ball) {
    // Both are shown before the trace because getMarkPoint may hide aimMarker again; showing it
    // afterwards would undo that.
    if (lineBall) lineBall->setVisible(true);
    if (aimMarker) aimMarker->setVisible(true);
    engine::Vec2 mark = getMarkPoint(touch, ball, false);
    int r = static_cast<int>(mark.x), c = static_cast<int>(mark.y);
    if (aimMarker) {
        aimMarker->setPosition(getPositionWithBubbleNode(r, c));
        aimMarker->row = r;
        aimMarker->col = c;
    }
    mark = getMarkPoint(touch, ball, true);
    r = static_cast<int>(mark.x);
    c = static_cast<int>(mark.y);
    if (landingMarker) {
        landingMarker->setPosition(getPositionWithBubbleNode(r, c));
        landingMarker->row = r;
        landingMarker->col = c;
    }
    // The outcome is in the two markers; the returned vector is always zero.
    return {0, 0};
}

bool BubbleClear::onTouchBegan(engine::Touch* t) {
    CommonTool::buttonPress();
    touchDown = true;
    // The moved and ended handlers do not test inputEnabled themselves, so a touch during a
    // running shot has to be refused here.
    if (!inputEnabled) return false;
    engine::Vec2 touch = t->getLocation();
    touchBegan = touch;
    if (hudPanel) hudPanel->runAction(engine::FadeTo::create(0.1f, 100));
    engine::Vec2 ball = currentBubble ? currentBubble->getPosition() : launcherPoint(geometry());
    if (getTheShootAngle(touch, ball) && touch.y >= kLauncherY) {
        if (touchMarker) touchMarker->setPosition(touch);
        getTheShootDirection(touch, ball);
        if (aimClip) aimClip->setVisible(true);
        CellArt::playSkeleton(actor, 0, "miaozhun", false);
    }
    return true;
}

void BubbleClear::onTouchMoved(engine::Touch* t) {
    engine::Vec2 touch = t->getLocation();
    if (lineBall) lineBall->hideLineNode();
    engine::Vec2 ball = currentBubble ? currentBubble->getPosition() : launcherPoint(geometry());
    if (getTheShootAngle(touch, ball) && touch.y > kLauncherY) {
        if (aimClip) aimClip->setVisible(true);
        getTheShootDirection(touch, ball);
        CellArt::playSkeleton(actor, 0, "miaozhun", false);
    } else {
        if (aimClip) aimClip->setVisible(false);
        CellArt::playSkeleton(actor, 0, "daiji", true);
        if (aimMarker) aimMarker->setVisible(false);
    }
}

void BubbleClear::onTouchEnded(engine::Touch* t) {
    touchDown = false;
    if (hudPanel) hudPanel->runAction(engine::FadeTo::create(0.1f, 255));
    engine::Vec2 touch = t->getLocation();
    engine::Vec2 ball = currentBubble ? currentBubble->getPosition() : launcherPoint(geometry());
    if (!getTheShootAngle(touch, ball) || touch.y <= kLauncherY) {
        if (lineBall) lineBall->hideLineNode();
        if (aimClip) aimClip->setVisible(false);
        return;
    }
    colourBallShot = false;
    shotFired = true;
    if (aimClip) aimClip->setVisible(false);
    CellArt::playSkeleton(actor, 0, "sheji", false);
    CellArt::queueSkeleton(actor, 0, "daiji", true, 0.8f);
    clearedThisTurn = false;
    if (lineBall) lineBall->hideLineNode();
    // An ordinary shot costs one move, so 12 becomes 11. A shot with an armed booster leaves the
    // count alone and marks the booster as used instead.
    if (!colourPropArmed && !bombPropArmed && !vinePropArmed) {
        movesLeft -= 1;
        showMovesLeft();
    } else {
        propFired = true;
    }
    // Searches through getNear6Pop skip visited cells, so marks left from an earlier search would
    // hide neighbours from the next one.
    if (cellLayer) {
        for (auto& row : cellLayer->grid)
            for (PopCell* cell : row)
                if (cell) cell->visited = false;
    }
    // A combo of 4 carries on into this shot; 5 or more starts again from zero.
    if (comboCount > 4) comboCount = 0;
    inputEnabled = false;
    if (aimMarker) aimMarker->setVisible(false);
    if (lineBall) lineBall->setVisible(false);
    shootStart(touch, ball);
    if (engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true))
        engine::AudioEngine::getInstance().playEffect("Sounds/shoot.mp3");
}
