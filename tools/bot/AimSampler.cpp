#include "tools/bot/AimSampler.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "board/AimPath.h"
#include "board/BubbleClear.h"
#include "cells/PopCell.h"

namespace bot {

engine::Vec2 AimSampler::touchFor(const GridGeometry& g, engine::Vec2 ball, double degrees) {
    double t = degrees * M_PI / 180.0;
    double sx = std::sin(t), cy = std::cos(t);
    // Long enough to be well above the launcher, short enough to stay on
    // the screen at the widest aim.
    double length = 600.0;
    if (std::fabs(sx) > 1e-9) length = std::min(length, (g.W / 2.0 - 2.0) / std::fabs(sx));
    return {static_cast<float>(ball.x + length * sx), static_cast<float>(ball.y + length * cy)};
}

std::vector<AimCandidate> AimSampler::sample(BubbleClear& board) const {
    std::vector<AimCandidate> out;
    GridGeometry g = board.geometry();
    engine::Vec2 ball = board.currentBubble ? board.currentBubble->getPosition() : launcherPoint(g);
    int steps = static_cast<int>(std::floor(kConeDegrees / step_));
    out.reserve(static_cast<size_t>(2 * steps + 1));
    for (int i = -steps; i <= steps; ++i) {
        AimCandidate a;
        a.degrees = i * step_;
        a.touch = touchFor(g, ball, a.degrees);
        if (!board.getTheShootAngle(a.touch, ball) || a.touch.y <= 270.f) continue;
        engine::Vec2 slot = board.getMarkPoint(a.touch, ball, true);
        a.landing = GridSlot{static_cast<int>(slot.x), static_cast<int>(slot.y)};
        out.push_back(a);
    }
    return out;
}

std::vector<LandingChoice> AimSampler::landings(BubbleClear& board) const {
    std::vector<AimCandidate> aims = sample(board);
    // Runs of neighbouring aims with the same landing; a slot reached by
    // several runs keeps its longest.
    std::vector<LandingChoice> out;
    std::map<std::pair<int, int>, size_t> index;
    size_t i = 0;
    while (i < aims.size()) {
        size_t j = i;
        while (j + 1 < aims.size() && aims[j + 1].landing == aims[i].landing) ++j;
        int run = static_cast<int>(j - i + 1);
        const AimCandidate& middle = aims[(i + j) / 2];
        auto key = std::make_pair(middle.landing.row, middle.landing.col);
        auto found = index.find(key);
        if (found == index.end()) {
            index[key] = out.size();
            out.push_back({middle.landing, middle, run});
        } else if (run > out[found->second].aimsReaching) {
            out[found->second].aim = middle;
            out[found->second].aimsReaching = run;
        }
        i = j + 1;
    }
    return out;
}

}  // namespace bot
