/*
 * Finds the cells of kind 'N' close to the shot's path and schedules a burst for each. The path is
 * the aiming line's points plus the landing marker, walked leg by leg; each new hit adds a delayed
 * call to one TimedCalls action, which is run at the end if it holds anything.
 */
#include <cmath>
#include <unordered_set>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/LineBall.h"
#include "board/TimedCalls.h"
#include "cells/PopCell.h"

// A shot passes through the transparent bubbles on its path and bursts
// each one as it goes by: when the shot, at its speed, reaches it.

namespace {
// Distance units per second: a cell 500 along the first leg bursts after 0.2 s.
constexpr float kShotSpeed = 2500.f;
}

void BubbleClear::doTransparent(engine::Vec2, engine::Vec2 to) {
    if (!cellLayer || !lineBall || !landingMarker) return;
    float layerY = cellLayer->getPositionY();
    // The aiming line's points, and its last leg to the landing slot.
    std::vector<engine::Vec2> points = lineBall->pathPoints;
    // The marker's position is relative to the cell layer, so the layer's height is added to match
    // the path points. The cells below get the same shift.
    points.push_back(landingMarker->getPosition() + engine::Vec2(0, layerY));
    if (points.size() < 2) return;
    float reach = geometry().D() * 0.125f * 7.f;
    int landingRow = landingMarker->row;
    TimedCalls* pops = TimedCalls::create();
    std::unordered_set<PopCell*> hit;
    float s = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        engine::Vec2 p = points[i], q = points[i + 1];
        // The leg as a line ax + by + c = 0 through p and q; dividing by norm turns the value at a
        // point into its distance from that line. Two equal points give a norm of 0, and such a
        // leg is skipped.
        double a = q.y - p.y, b = p.x - q.x, c = static_cast<double>(q.x) * p.y - static_cast<double>(p.x) * q.y;
        double norm = std::sqrt(a * a + b * b);
        if (norm > 0) {
            // Rows count downward, so this goes from the bottom up and stops at the landing row:
            // cells level with the landing slot or above it are not touched.
            for (int r = BubbleNode::kRows - 1; r >= 0; --r) {
                if (r <= landingRow) break;
                for (int col = 0; col < BubbleNode::kCols; ++col) {
                    PopCell* cell = cellLayer->grid[r][col];
                    // A cell near a bend can be close to two legs; the set lets the first one have
                    // it, so it is scheduled once.
                    if (!cell || cell->kind != 'N' || hit.count(cell)) continue;
                    engine::Vec2 at{cell->getPositionX(), cell->getPositionY() + layerY};
                    double distance = std::fabs(a * at.x + b * at.y + c) / norm;
                    if (distance >= reach) continue;
                    hit.insert(cell);
                    float delay = (getdistanceWithPosition(p, at) + s) / kShotSpeed;
                    engine::RefPtr<PopCell> hold(cell);
                    pops->add(delay, [this, hold] {
                        hold->clearBubble();
                        emptySlot(hold.get());
                    });
                }
            }
        }
        if (i + 2 < points.size()) s += getdistanceWithPosition(points[i + 1], to);
    }
    if (!pops->empty()) runAction(pops);
}
