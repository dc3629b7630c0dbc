#pragma once

#include <array>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/bot/AimSampler.h"
#include "tools/bot/GridModel.h"
#include "tools/bot/PlayerTraits.h"

class BubbleClear;

namespace bot {

/// Who plays: the strong bot, which takes the best shot it finds with a
/// perfect hand, or the player model, a seeded casual player.
enum class Player { Strong, Model };

struct BotSettings {
    Player player = Player::Strong;
    /// The player model's habits and the seed of its own random stream (the
    /// game's draw is seeded apart, by the stage).
    PlayerTraits traits;
    uint32_t seed = 0;
    double aimStepDegrees = 0.15;
    bool useSwaps = true;
    /// The strong bot arms a booster it has in stock (through its HUD
    /// button, as a finger would) when the booster's best shot does clearly
    /// more than the best shot of the launcher. Off unless asked for.
    bool useBoosters = false;
    /// Virtual seconds a level may take before the run counts as stuck;
    /// 0 lets the bot allow a generous time per step of the level.
    double maxSeconds = 0;
    /// When set, one line per turn (the aim, the landing and what the model
    /// expects of it) and the grid at the end go here.
    std::FILE* trace = nullptr;
};

/// The shot the bot chose for a turn.
struct TurnPlan {
    bool valid = false;
    bool swapFirst = false;  // shoot the next bubble, after a swap
    char kind = '\0';
    AimCandidate aim;
    GridSlot intended{-1, -1};  // where the player model meant the shot to go
    ShotOutcome outcome;
    double value = 0;
};

const char* playerName(Player player);

/// One level played to its end.
struct BotResult {
    int level = 0;
    uint32_t seed = 0;
    Player player = Player::Strong;
    bool boosters = false;    // the player had one of each booster and could use them
    bool won = false;
    bool stuck = false;       // neither won nor out of steps in the time allowed
    int goalType = 0;
    int target = 0;
    int collected = 0;
    int stepsBudget = 0;      // steps at the first shot
    int stepsUsed = 0;        // steps spent up to the win or the last shot
    int stepsLeft = 0;        // steps left at the win
    /// The least budget this win needs: one more than the steps used when
    /// the winning shot came after a swap or was a free bomb, since the game
    /// refuses a swap on the last step and opens the out-of-moves dialog
    /// before a free bomb earned on it arrives. 0 without a win.
    int stepsNeeded = 0;
    int scoreAtWin = 0;       // before the bonus bubbles
    int score = 0;            // final, with the bonus bubbles of a win
    int stars = 0;            // by the level's current thresholds
    std::array<int, 3> starScores{};  // the level's current thresholds
    int turns = 0;
    int swaps = 0;
    int freeBombs = 0;
    int boostersUsed = 0;
    int mispredicted = 0;     // shots whose landing the board chose otherwise
    int missed = 0;           // the player model's shots that went elsewhere than meant
    double virtualSeconds = 0;
    std::string error;

    /// One line of JSON, without a line break.
    std::string toJson() const;
};

/// The player: reads the running board, samples the aiming cone through the
/// board's own aiming computation, rates each landing slot on a model of the
/// grid, and shoots (or swaps first) through the board's touch handlers,
/// as a finger would.
class LevelBot {
public:
    explicit LevelBot(BotSettings settings = {}) : settings_(settings), sampler_(settings.aimStepDegrees) {}

    /// Whether the board waits for a shot.
    static bool readyForShot(const BubbleClear& board);
    /// Whether the level's goal banner is up (it takes every touch).
    static bool goalBannerUp();
    /// How much a shot's outcome is worth towards the level's goal.
    static double rate(const BubbleClear& board, const GridModel& model, char kind, const ShotOutcome& outcome);

    TurnPlan plan(BubbleClear& board) const;
    /// Touches the next-bubble box; true when the board took the swap.
    static bool touchSwap(BubbleClear& board);
    /// Taps the HUD control of that name (a booster button) at its centre;
    /// false when the running scene has no such visible control.
    static bool tapControl(const std::string& name);
    /// Closes a tutorial page that is up and waits for its tap, as a player
    /// does after reading it; true when it tapped one.
    static bool closeGuidePage();
    /// Touches and releases at the plan's aim; true when the shot was fired.
    static bool shoot(BubbleClear& board, const TurnPlan& plan);

    /// Plays the running level to its end, running one frame of 1/60 s per
    /// call of `frame`. The board is the effect pool's running board.
    BotResult play(const std::function<void()>& frame) const;

private:
    /// Arms a booster in stock when it pays; true when the launcher now holds one.
    bool armBooster(BubbleClear& board, const TurnPlan& best, const std::function<void()>& step) const;

    BotSettings settings_;
    AimSampler sampler_;
};

}  // namespace bot
