#include "tools/bot/AimSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Bit for bit, so that equal inputs are the very same inputs.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The last sampling: a second one of the same board (the bot plans again
// after swapping its two bubbles, which moves no cell) is answered from it.
// Every aim is a function of the step, the measures, the ball, the top and
// the grid's rows down to one below the lowest cell, so equal inputs give
// the very same aims.
struct LastSampling {
    bool valid = false;
    double step = 0;
    float W = 0, H = 0;
    engine::Vec2 ball;
    double top = 0;
    std::unique_ptr<AimGrid> grid;
    std::vector<AimCandidate> aims;

    bool matches(double s, const AimContext& c) const {
        if (!valid || !same(step, s) || !same(W, c.g.W) || !same(H, c.g.H) || !same(ball.x, c.ball.x) ||
            !same(ball.y, c.ball.y) || !same(top, c.top))
            return false;
        const AimGrid& a = *grid;
        const AimGrid& b = *c.grid;
        if (a.lastRow != b.lastRow || !same(a.layerY, b.layerY)) return false;
        int rows = std::min(a.lastRow + 2, GridGeometry::kRows);
        for (int r = 0; r < rows; ++r) {
            if (std::memcmp(a.kind[r], b.kind[r], sizeof a.kind[r]) != 0) return false;
            for (int col = 0; col < GridGeometry::kCols; ++col)
                if (a.kind[r][col] != '\0' &&
                    (!same(a.position[r][col].x, b.position[r][col].x) || !same(a.position[r][col].y, b.position[r][col].y)))
                    return false;
        }
        return true;
    }
};

thread_local LastSampling lastSampling;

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
    AimContext context(board);
    if (lastSampling.matches(step_, context)) return lastSampling.aims;
    std::vector<AimCandidate> out;
    int steps = static_cast<int>(std::floor(kConeDegrees / step_));
    out.reserve(static_cast<size_t>(2 * steps + 1));
    for (int i = -steps; i <= steps; ++i) {
        AimCandidate a;
        if (context.aim(board, i * step_, a)) out.push_back(a);
    }
    lastSampling.valid = true;
    lastSampling.step = step_;
    lastSampling.W = context.g.W;
    lastSampling.H = context.g.H;
    lastSampling.ball = context.ball;
    lastSampling.top = context.top;
    lastSampling.grid = std::move(context.grid);
    lastSampling.aims = out;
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
