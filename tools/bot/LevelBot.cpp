#include "tools/bot/LevelBot.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "engine/base/KeyValueStore.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "level_ui/TargetLayer.h"
#include "tools/bot/PlayerModel.h"

namespace bot {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kBirdGoal = 1;
constexpr int kWaterGoal = 2;
constexpr char kFreeBomb = '!';
// Frames a swap's jump may take before the bot gives up on it.
constexpr int kSwapFrames = 60;
// Frames in a row the board may refuse a shot before the run gives up.
constexpr int kRefusedFrames = 120;
// The out-of-moves dialog's tag among the level's dialogs.
constexpr int kOutOfMovesTag = 1;
// A booster is worth arming when its shot does this much more than the
// launcher's best: about one more bird freed.
constexpr double kBoosterMargin = 30;
// Frames the board may take to load an armed booster into the launcher.
constexpr int kArmFrames = 30;

struct Booster {
    const char* control;  // the HUD button's name
    const char* stock;    // the stored count
    char kind;            // the launcher bubble it loads
};
constexpr Booster kBoosters[] = {{"propColor", "PROP_COLOR", 'Z'}, {"propBomb", "PROP_BOMB", '!'}, {"propVine", "PROP_VINE", 't'}};

// After a win: the clearing, the bonus bubbles and the finale.
constexpr double kAfterWinSeconds = 60;

BubbleClear* runningBoard() { return AnimationPool::getInstance()->board; }

engine::Vec2 nodeCentre(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

const char* playerName(Player player) { return player == Player::Model ? "model" : "strong"; }

bool LevelBot::readyForShot(const BubbleClear& board) {
    return board.inputEnabled && board.launcherReady && !board.turnRunning && !board.won && board.currentBubble &&
           !goalBannerUp();
}

bool LevelBot::goalBannerUp() {
    // The banner at the start of a level takes every touch while it is up.
    engine::Node* dialogs = AnimationPool::getInstance()->host;
    if (!dialogs) return false;
    for (engine::Node* child : dialogs->getChildren())
        if (dynamic_cast<TargetLayer*>(child)) return true;
    return false;
}

double LevelBot::rate(const BubbleClear& board, const GridModel& model, char kind, const ShotOutcome& o) {
    double v = 0;
    // A bomb is aimed where its blast would take the most: the cells two
    // deep around its slot.
    if (kind == kFreeBomb) v += o.blastReach * 0.5;
    v += o.burst * 1.0 + o.dropped * 1.5 + o.specialsHit * 2.0;
    if (board.goalType == kBirdGoal) {
        v += o.birdsFreed * 40.0;
        // Open the board towards the birds that are left.
        if (model.birdCount() > o.birdsFreed) v += 4.0 / (1.0 + o.birdDistance);
    } else if (board.goalType == kWaterGoal) {
        v += o.waterGained * 30.0;
        if (o.burst > 0) v += 3.0 / (1.0 + o.landingRow);
    }
    if (o.burst == 0) {
        // Nothing goes: build towards a group, and keep the shot high.
        v += o.sameNeighbours * 0.8 - (o.sameNeighbours == 0 ? 0.5 : 0.0);
        v -= o.landingRow * 0.01;
    }
    return v;
}

TurnPlan LevelBot::plan(BubbleClear& board) const {
    TurnPlan best;
    if (!board.currentBubble) return best;
    GridModel model = GridModel::fromBoard(board);
    std::vector<LandingChoice> choices = sampler_.landings(board);

    auto consider = [&](char kind, bool swapFirst) {
        for (const LandingChoice& choice : choices) {
            ShotOutcome o = model.tryShot(kind, choice.landing.row, choice.landing.col);
            double v = rate(board, model, kind, o);
            if (!best.valid || v > best.value) {
                best.valid = true;
                best.swapFirst = swapFirst;
                best.kind = kind;
                best.aim = choice.aim;
                best.outcome = o;
                best.value = v;
            }
        }
    };
    char current = static_cast<char>(board.currentBubble->kind);
    consider(current, false);
    // A swap costs no step; it pays when the next bubble does clearly more.
    bool canSwap = settings_.useSwaps && board.nextBubble && board.movesLeft > 1 && current != kFreeBomb &&
                   board.nextBubble->isVisible();
    if (canSwap) {
        TurnPlan keep = best;
        best = TurnPlan{};
        consider(static_cast<char>(board.nextBubble->kind), true);
        if (!(best.value > keep.value + 0.5)) best = keep;
    }
    return best;
}

bool LevelBot::touchSwap(BubbleClear& board) {
    if (!board.nextBox) return false;
    PopCell* before = board.currentBubble;
    engine::Vec2 at = nodeCentre(*board.nextBox);
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    events.dispatchTouch(engine::TouchPhase::Began, 0, at);
    events.dispatchTouch(engine::TouchPhase::Ended, 0, at);
    return board.currentBubble != before;
}

bool LevelBot::tapControl(const std::string& name) {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.getRunningScene();
    engine::Node* node = scene ? scene->findDescendantByName(name) : nullptr;
    if (!node) return false;
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    engine::Vec2 at = nodeCentre(*node);
    engine::EventDispatcher& events = director.getEventDispatcher();
    events.dispatchTouch(engine::TouchPhase::Began, 0, at);
    events.dispatchTouch(engine::TouchPhase::Ended, 0, at);
    return true;
}

namespace {
// A tutorial page up over the level: a visible page, or the full-screen
// panel of the guides that point at the launcher.
engine::Node* guidePage() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    if (engine::Node* panel = scene->findDescendantByName("GuideTouchPanel")) return panel;
    engine::Node* page = scene->findDescendantByName("GuideLayer");
    return page && page->isVisible() ? page : nullptr;
}
}  // namespace

bool LevelBot::closeGuidePage() {
    engine::Node* page = guidePage();
    if (!page) return false;
    auto* panel = dynamic_cast<engine::Widget*>(page->getName() == "GuideTouchPanel" ? page : page->getChildByName("Panel_1"));
    // The panel takes touches once the page's opening is over.
    if (!panel || !panel->isTouchEnabled()) return false;
    engine::Vec2 at = nodeCentre(*panel);
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    events.dispatchTouch(engine::TouchPhase::Began, 0, at);
    events.dispatchTouch(engine::TouchPhase::Ended, 0, at);
    return true;
}

bool LevelBot::armBooster(BubbleClear& board, const TurnPlan& best, const std::function<void()>& step) const {
    if (!board.currentBubble || board.currentBubble->kind == kFreeBomb) return false;
    GridModel model = GridModel::fromBoard(board);
    std::vector<LandingChoice> choices = sampler_.landings(board);
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (const Booster& b : kBoosters) {
        if (store.getIntegerForKey(b.stock, 0) < 1) continue;
        double value = -1e9;
        for (const LandingChoice& c : choices)
            value = std::max(value, rate(board, model, b.kind, model.tryShot(b.kind, c.landing.row, c.landing.col)));
        if (value < best.value + kBoosterMargin || !tapControl(b.control)) continue;
        for (int i = 0; i < kArmFrames && board.currentBubble && board.currentBubble->kind != b.kind; ++i) step();
        if (board.currentBubble && board.currentBubble->kind == b.kind) return true;
    }
    return false;
}

bool LevelBot::shoot(BubbleClear& board, const TurnPlan& plan) {
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    events.dispatchTouch(engine::TouchPhase::Began, 0, plan.aim.touch);
    events.dispatchTouch(engine::TouchPhase::Ended, 0, plan.aim.touch);
    return !board.inputEnabled;
}

BotResult LevelBot::play(const std::function<void()>& frame) const {
    BotResult result;
    result.player = settings_.player;
    result.boosters = settings_.useBoosters;
    std::optional<PlayerModel> human;
    long frames = 0;
    auto step = [&] {
        frame();
        ++frames;
    };
    long limit = static_cast<long>(settings_.maxSeconds * kFramesPerSecond);
    bool budgetSet = false;
    int refused = 0;
    bool lastNeedsStep = false;  // the last shot fired came after a swap or was a free bomb

    while (true) {
        BubbleClear* board = runningBoard();
        if (board && !budgetSet) {
            result.level = board->levelNumber;
            result.goalType = board->goalType;
            if (settings_.player == Player::Model && !human)
                human.emplace(settings_.traits, settings_.seed, board->levelNumber);
        }
        if (board && board->won) break;
        // A tutorial page takes the screen: it is read (a second, as a quick
        // reader takes) and closed by a tap before play goes on.
        if (guidePage()) {
            if (frames % kFramesPerSecond == kFramesPerSecond - 1) closeGuidePage();
            step();
            if (limit > 0 && frames >= limit) {
                result.stuck = true;
                break;
            }
            continue;
        }
        if (board && readyForShot(*board)) {
            if (!budgetSet) {
                budgetSet = true;
                result.stepsBudget = board->movesLeft;
                // Every step of the level gets ten seconds, a turn takes
                // two or three.
                if (limit <= 0) limit = static_cast<long>((board->movesLeft * 10 + 60) * kFramesPerSecond);
            }
            if (board->movesLeft <= 0) {
                // Out of steps: the dialog is up. A level that starts so
                // has nothing to play.
                if (result.turns == 0) result.error = "the level starts without steps; is it in the level files?";
                break;
            }
            TurnPlan p = human ? human->plan(*board) : plan(*board);
            if (!p.valid) {
                result.error = "no aim found";
                break;
            }
            if (!human && settings_.useBoosters && !p.swapFirst && armBooster(*board, p, step)) {
                ++result.boostersUsed;
                p = plan(*board);
                if (!p.valid) {
                    result.error = "no aim found for the booster";
                    break;
                }
            }
            bool swapped = false;
            if (p.swapFirst) {
                if (touchSwap(*board)) {
                    swapped = true;
                    ++result.swaps;
                    for (int i = 0; i < kSwapFrames && !readyForShot(*board); ++i) step();
                    p = human ? human->plan(*board, false) : plan(*board);
                }
            }
            if (settings_.trace && refused == 0) {
                std::fprintf(settings_.trace,
                             "turn %d: steps %d, %c%s at %.2f deg -> (%d, %d)%s: burst %d, dropped %d, birds %d, "
                             "water %+d, value %.2f\n",
                             result.turns + 1, board->movesLeft, p.kind, p.swapFirst ? " (swapped)" : "",
                             p.aim.degrees, p.aim.landing.row, p.aim.landing.col,
                             p.intended.row >= 0 && !(p.intended == p.aim.landing) ? " (missed)" : "",
                             p.outcome.burst, p.outcome.dropped, p.outcome.birdsFreed, p.outcome.waterGained, p.value);
            }
            if (shoot(*board, p)) {
                refused = 0;
                ++result.turns;
                lastNeedsStep = swapped || p.kind == kFreeBomb;
                if (p.kind == kFreeBomb) ++result.freeBombs;
                if (p.intended.row >= 0 && !(p.intended == p.aim.landing)) ++result.missed;
                if (board->landingMarker &&
                    (board->landingMarker->row != p.aim.landing.row || board->landingMarker->col != p.aim.landing.col))
                    ++result.mispredicted;
            } else {
                // The free bomb of a fifth bursting turn on the last step
                // comes with a step, but the out-of-moves dialog is already
                // up and takes the touches: the level is out of steps.
                engine::Node* dialogs = board->dialogParent();
                if (dialogs && dialogs->getChildByTag(kOutOfMovesTag)) break;
                if (++refused > kRefusedFrames) {
                    result.error = "the board takes no shot";
                    break;
                }
            }
        }
        if (limit > 0 && frames >= limit) {
            result.stuck = true;
            break;
        }
        if (limit <= 0 && frames >= 600 * kFramesPerSecond) {
            result.stuck = true;
            result.error = "the level never became ready for a shot";
            break;
        }
        step();
    }

    BubbleClear* board = runningBoard();
    if (board && settings_.trace && board->cellLayer) {
        GridModel end = GridModel::fromBoard(*board);
        std::fprintf(settings_.trace, "end of play: %s, %d/%d, grid:\n", board->won ? "won" : "not won",
                     board->collected, board->target);
        for (int r = 0; r <= end.lowestRow(); ++r) {
            std::string row;
            for (int c = 0; c < GridModel::kCols; ++c) {
                const ModelCell& m = end.at(r, c);
                row += m.empty() ? '.' : m.isBird ? static_cast<char>(m.kind + 16) : m.hasIce ? '*' : m.kind;
            }
            std::fprintf(settings_.trace, "  %3d %s\n", r, row.c_str());
        }
    }
    if (board) {
        result.won = board->won;
        result.collected = board->collected;
        result.target = board->target;
        result.stepsLeft = board->won ? board->movesLeft : 0;
        result.stepsUsed = result.stepsBudget - std::max(0, board->movesLeft);
        if (board->won) result.stepsNeeded = result.stepsUsed + (lastNeedsStep ? 1 : 0);
        result.scoreAtWin = board->score;
        if (board->won) {
            // The steps left fly as bonus bubbles; the last one bursts 0.7 s
            // after it was fired, the finale follows.
            long end = frames + static_cast<long>(kAfterWinSeconds * kFramesPerSecond);
            while (frames < end && runningBoard() == board && board->movesLeft > 0) step();
            for (int i = 0; i < 2 * kFramesPerSecond && runningBoard() == board; ++i) step();
        }
        if (runningBoard() == board) {
            result.score = board->score;
            for (int s = 0; s < 3; ++s) result.starScores[s] = board->starScores[s];
            // Stars are earned by a win only; a won level has at least one.
            result.stars = 0;
            if (result.won) {
                for (int s = 0; s < 3; ++s)
                    if (result.score >= board->starScores[s]) result.stars = s + 1;
                result.stars = std::max(result.stars, 1);
            }
        }
    }
    result.virtualSeconds = static_cast<double>(frames) / kFramesPerSecond;
    return result;
}

namespace {
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
            continue;
        }
        out += c;
    }
    return out;
}
}  // namespace

std::string BotResult::toJson() const {
    char buf[900];
    std::snprintf(buf, sizeof buf,
                  "{\"ok\":%s,\"level\":%d,\"seed\":%u,\"bot\":\"%s\",\"boosters\":%s,\"won\":%s,\"stuck\":%s,\"goalType\":%d,\"target\":%d,"
                  "\"collected\":%d,\"stepsBudget\":%d,\"stepsUsed\":%d,\"stepsNeeded\":%d,\"stepsLeft\":%d,\"scoreAtWin\":%d,"
                  "\"score\":%d,\"stars\":%d,\"turns\":%d,\"swaps\":%d,\"freeBombs\":%d,\"mispredicted\":%d,"
                  "\"missed\":%d,\"boostersUsed\":%d,\"starScores\":[%d,%d,%d],\"virtualSeconds\":%.2f",
                  error.empty() ? "true" : "false", level, seed, playerName(player), boosters ? "true" : "false", won ? "true" : "false", stuck ? "true" : "false",
                  goalType, target, collected, stepsBudget, stepsUsed, stepsNeeded, stepsLeft, scoreAtWin, score, stars, turns,
                  swaps, freeBombs, mispredicted, missed, boostersUsed, starScores[0], starScores[1], starScores[2], virtualSeconds);
    std::string out = buf;
    if (!error.empty()) out += ",\"error\":\"" + escaped(error) + "\"";
    out += "}";
    return out;
}

}  // namespace bot
