#pragma once

#include <cstdint>
#include <vector>

#include "tools/bot/LevelBot.h"
#include "tools/bot/PlayerTraits.h"

class BubbleClear;

namespace bot {

/// The player's own random stream, apart from the game's, so that the same
/// seed gives the same game on every machine this is built for.
class ModelRandom {
public:
    explicit ModelRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    /// Uniform in [0, 1).
    double uniform();
    /// Normal with mean 0 and standard deviation 1.
    double normal();

private:
    uint64_t state_;
};

/// A seeded, human-like player. It rates the same landings the strong bot
/// rates, but sees them as a person does (coarser aims, a liking for direct
/// shots, the next bubble only now and then), picks among its better shots
/// rather than always the best, and its hand shakes: the shot goes where the
/// aim plus a random error sends it, and the board decides where that is.
class PlayerModel {
public:
    PlayerModel(const PlayerTraits& traits, uint32_t seed, int level);

    /// The shot for this turn; mayLookAtNext false after a swap was taken.
    TurnPlan plan(BubbleClear& board, bool mayLookAtNext = true);

    const PlayerTraits& traits() const { return traits_; }

private:
    struct Option {
        TurnPlan plan;
        double seenValue = 0;  // what the shot is worth to the player
    };
    std::vector<Option> options(BubbleClear& board, char kind, bool swapFirst) const;
    const Option* choose(const std::vector<Option>& options);

    PlayerTraits traits_;
    ModelRandom random_;
};

}  // namespace bot
