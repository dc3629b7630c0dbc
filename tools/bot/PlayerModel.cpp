#include "tools/bot/PlayerModel.h"

#include <algorithm>
#include <cmath>

#include "board/BubbleClear.h"
#include "cells/PopCell.h"
#include "tools/bot/GridModel.h"

namespace bot {

namespace {
constexpr char kFreeBomb = '!';
// A swap is taken when the next bubble does clearly more, as the strong bot does.
constexpr double kSwapMargin = 0.5;
}  // namespace

uint64_t ModelRandom::next() {
    // splitmix64: small, fast and the same everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double ModelRandom::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double ModelRandom::normal() {
    double u = uniform(), v = uniform();
    return std::sqrt(-2.0 * std::log(1.0 - u)) * std::cos(2.0 * M_PI * v);
}

PlayerModel::PlayerModel(const PlayerTraits& traits, uint32_t seed, int level)
    : traits_(traits), random_((static_cast<uint64_t>(seed) << 32) ^ static_cast<uint64_t>(level) ^ 0x6D6F64656Cull) {}

std::vector<PlayerModel::Option> PlayerModel::options(BubbleClear& board, char kind, bool swapFirst) const {
    GridModel model = GridModel::fromBoard(board);
    std::vector<LandingChoice> choices = AimSampler(traits_.aimStepDegrees).landings(board);
    int fewestBounces = 99;
    for (const LandingChoice& c : choices) fewestBounces = std::min(fewestBounces, c.aim.bounces);
    int allowed = std::max(traits_.maxBounces, fewestBounces);
    std::vector<Option> out;
    for (const LandingChoice& c : choices) {
        if (c.aim.bounces > allowed) continue;
        Option o;
        o.plan.valid = true;
        o.plan.swapFirst = swapFirst;
        o.plan.kind = kind;
        o.plan.aim = c.aim;
        o.plan.outcome = model.tryShot(kind, c.landing.row, c.landing.col);
        o.plan.value = LevelBot::rate(board, model, kind, o.plan.outcome);
        o.seenValue = o.plan.value - traits_.bounceCost * c.aim.bounces;
        out.push_back(o);
    }
    std::stable_sort(out.begin(), out.end(), [](const Option& a, const Option& b) { return a.seenValue > b.seenValue; });
    return out;
}

const PlayerModel::Option* PlayerModel::choose(const std::vector<Option>& options) {
    if (options.empty()) return nullptr;
    double best = options.front().seenValue;
    // "Better" shots: the best few that are worth a fair share of the best.
    size_t n = 1;
    while (n < options.size() && n < traits_.choiceWeights.size()) {
        double v = options[n].seenValue;
        bool fair = best > 0 ? v >= traits_.choiceShare * best : v >= best - 1.0;
        if (!fair) break;
        ++n;
    }
    double total = 0;
    for (size_t i = 0; i < n; ++i) total += traits_.choiceWeights[i];
    double pick = random_.uniform() * total;
    for (size_t i = 0; i < n; ++i) {
        pick -= traits_.choiceWeights[i];
        if (pick < 0) return &options[i];
    }
    return &options[n - 1];
}

TurnPlan PlayerModel::plan(BubbleClear& board, bool mayLookAtNext) {
    if (!board.currentBubble) return {};
    char current = static_cast<char>(board.currentBubble->kind);
    std::vector<Option> mine = options(board, current, false);
    const Option* chosen = choose(mine);
    if (!chosen) return {};
    TurnPlan plan = chosen->plan;

    // Now and then it looks at the next bubble too, as the strong bot always does.
    bool looks = random_.uniform() < traits_.lookAtNextChance;
    bool canSwap = mayLookAtNext && looks && board.nextBubble && board.nextBubble->isVisible() &&
                   board.movesLeft > 1 && current != kFreeBomb;
    if (canSwap) {
        std::vector<Option> theirs = options(board, static_cast<char>(board.nextBubble->kind), true);
        if (!theirs.empty() && theirs.front().seenValue > mine.front().seenValue + kSwapMargin) {
            // It swaps first and aims the next bubble after the swap.
            TurnPlan swap = theirs.front().plan;
            return swap;
        }
    }

    // The hand: the shot leaves at the meant angle plus an error that grows
    // with each bounce of the meant path. Where it lands is the board's say.
    double spread = traits_.aimNoiseDegrees + traits_.bounceNoiseDegrees * plan.aim.bounces;
    double degrees = plan.aim.degrees + spread * random_.normal();
    degrees = std::clamp(degrees, -AimSampler::kConeDegrees, AimSampler::kConeDegrees);
    AimCandidate actual;
    if (AimSampler::aimAt(board, degrees, actual)) {
        plan.intended = plan.aim.landing;
        plan.aim = actual;
        GridModel model = GridModel::fromBoard(board);
        plan.outcome = model.tryShot(current, actual.landing.row, actual.landing.col);
        plan.value = LevelBot::rate(board, model, current, plan.outcome);
    }
    return plan;
}

}  // namespace bot
