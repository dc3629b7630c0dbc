#include "tools/bot/AimSampler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "board/AimPath.h"
#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"

namespace bot {

namespace {

// What the landing search needs of one board, read once for all the aims of
// a turn: reading the grid for every aim cost more than the searches.
struct AimContext {
    GridGeometry g;
    engine::Vec2 ball;
    double top = 0;
    std::unique_ptr<AimGrid> grid = std::make_unique<AimGrid>();

    explicit AimContext(BubbleClear& board) : g(board.geometry()) {
        ball = board.currentBubble ? board.currentBubble->getPosition() : launcherPoint(g);
        top = g.H + (board.cellLayer ? board.cellLayer->getPositionY() : 0.f);
        board.fillAimGrid(*grid);
    }

    bool aim(BubbleClear& board, double degrees, AimCandidate& a) const {
        a.degrees = degrees;
        a.touch = AimSampler::touchFor(g, ball, degrees);
        if (!board.getTheShootAngle(a.touch, ball) || a.touch.y <= 270.f) return false;
        // The same path and search as a release: getMarkPoint with forShot.
        bool vertical = a.touch.x == ball.x;
        double slope = (static_cast<double>(a.touch.y) - ball.y) / (static_cast<double>(a.touch.x) - ball.x);
        AimPath path = buildAimPath(g, slope, top, vertical);
        AimResult result = findLanding(g, *grid, path, true);
        a.landing = result.landing;
        a.bounces = result.hasHit ? std::max(0, result.hitLeg) : static_cast<int>(path.legs.size()) - 1;
        return true;
    }
};

}  // namespace

engine::Vec2 AimSampler::touchFor(const GridGeometry& g, engine::Vec2 ball, double degrees) {
    double t = degrees * M_PI / 180.0;
    double sx = std::sin(t), cy = std::cos(t);
    // Long enough to be well above the launcher, short enough to stay on
    // the screen at the widest aim.
    double length = 600.0;
    if (std::fabs(sx) > 1e-9) length = std::min(length, (g.W / 2.0 - 2.0) / std::fabs(sx));
    return {static_cast<float>(ball.x + length * sx), static_cast<float>(ball.y + length * cy)};
}

bool AimSampler::aimAt(BubbleClear& board, double degrees, AimCandidate& out) {
    return AimContext(board).aim(board, degrees, out);
}

std::vector<AimCandidate> AimSampler::sample(BubbleClear& board) const {
    std::vector<AimCandidate> out;
    AimContext context(board);
    int steps = static_cast<int>(std::floor(kConeDegrees / step_));
    out.reserve(static_cast<size_t>(2 * steps + 1));
    for (int i = -steps; i <= steps; ++i) {
        AimCandidate a;
        if (context.aim(board, i * step_, a)) out.push_back(a);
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
