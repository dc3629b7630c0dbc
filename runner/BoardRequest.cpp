// The "board" request of the automation protocol, and the level scene the
// driver opens for --level N.
#include <string>

#include "app/LevelContent.h"
#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/GameScene.h"
#include "board/LineBall.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "runner/Protocol.h"
#include "runner/SceneRegistry.h"

namespace runner {

namespace {

// A zero character stands for "none" and becomes an empty string, so a script does not get a
// string holding a zero byte: 'a' gives "a", '\0' gives "".
std::string charText(char c) { return c == '\0' ? std::string() : std::string(1, c); }

// The pool's board pointer alone does not prove that a level is on screen. The board must also
// belong to the running scene; otherwise the request fails with an error instead of describing a
// board that is not being played.
BubbleClear& runningBoard() {
    BubbleClear* board = AnimationPool::getInstance()->board;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!board || !scene || board->getScene() != scene) throw RequestError("no level is running");
    return *board;
}

rapidjson::Value point(engine::Vec2 p, Answer& answer) {
    rapidjson::Value v(rapidjson::kArrayType);
    v.PushBack(Answer::number(p.x), answer.allocator());
    v.PushBack(Answer::number(p.y), answer.allocator());
    return v;
}

// A marker's grid place as [row, col]. A missing marker gives [-1, -1], so the answer keeps its
// shape and cannot be mistaken for the cell at [0, 0].
rapidjson::Value slot(const PopCell* marker, Answer& answer) {
    rapidjson::Value v(rapidjson::kArrayType);
    v.PushBack(marker ? marker->row : -1, answer.allocator());
    v.PushBack(marker ? marker->col : -1, answer.allocator());
    return v;
}

// Keeps the order of the range; an empty range gives an empty array. The caller's function turns
// one item into one value, which PushBack then moves in, so it must return a fresh value each
// time.
template <class Range, class Make>
rapidjson::Value array(const Range& range, Answer& answer, Make make) {
    rapidjson::Value v(rapidjson::kArrayType);
    for (const auto& item : range) v.PushBack(make(item), answer.allocator());
    return v;
}

// Copies the board's fields into the answer under their own names, without changing the board.
// Single characters go through charText and positions through point, so an unset colour reads as
// "" in the lists too.
void addRecord(const BubbleClear& b, Answer& a) {
    a.set("levelNumber", b.levelNumber);
    a.set("goalType", b.goalType);
    a.set("target", b.target);
    a.set("collected", b.collected);
    a.set("movesLeft", b.movesLeft);
    a.set("score", b.score);
    a.set("chainLevel", b.chainLevel);
    a.set("comboCount", b.comboCount);
    a.set("starScores", array(b.starScores, a, [](int32_t v) { return rapidjson::Value(v); }));
    a.set("starsEarned", b.starsEarned);
    a.set("praiseLevel", b.praiseLevel);
    a.set("rowCount", b.rowCount);
    a.set("overTime", static_cast<double>(b.overTime));
    a.set("turnRunning", b.turnRunning);
    a.set("clearedThisTurn", b.clearedThisTurn);
    a.set("won", b.won);
    a.set("inputEnabled", b.inputEnabled);
    a.set("launcherReady", b.launcherReady);
    a.set("touchDown", b.touchDown);
    a.set("shotFired", b.shotFired);
    a.set("colourBallShot", b.colourBallShot);
    a.set("colourPropArmed", b.colourPropArmed);
    a.set("bombPropArmed", b.bombPropArmed);
    a.set("vinePropArmed", b.vinePropArmed);
    a.set("propFired", b.propFired);
    a.set("guidesOpen", b.guidesOpen);
    a.set("colourChangePending", b.colourChangePending);
    a.set("dropHeld", b.dropHeld);
    a.set("turntableBusy", b.turntableBusy);
    a.set("videoContinueUsed", b.videoContinueUsed);
    a.set("presetMode", b.presetMode);
    a.set("presetSequence", array(b.presetSequence, a, [&](char c) { return a.string(charText(c)); }));
    a.set("changedCells", array(b.changedCells, a, [&](engine::Vec2 p) { return point(p, a); }));
    a.set("matchCount", b.matchCount);
    a.set("colourPresent", array(b.colourPresent, a, [&](char c) { return a.string(charText(c)); }));
    a.set("colourWeight", array(b.colourWeight, a, [](int32_t v) { return rapidjson::Value(v); }));
    a.set("lastDrawnColour", charText(b.lastDrawnColour));
    // The bool parameter makes these come out as JSON true and false, not as numbers.
    a.set("waterTaken", array(b.waterTaken, a, [](bool v) { return rapidjson::Value(v); }));
    a.set("touchBegan", point(b.touchBegan, a));
    // The heads-up display's own state.
    a.set("temperature", b.temperature);
    a.set("fireworkCount", b.fireworkCount);
}

// Gives the same cells twice: "grid" has one string per row for a quick look or comparison,
// "cells" has one object per occupied place with the details that a single character cannot hold.
void addGrid(const BubbleClear& b, Answer& a) {
    rapidjson::Value grid(rapidjson::kArrayType);
    rapidjson::Value cells(rapidjson::kArrayType);
    const BubbleNode* layer = b.cellLayer;
    // Without a cell layer this is -1, the loop does not run, and both arrays are still sent,
    // empty.
    int last = layer ? layer->lowestOccupiedRow() : -1;
    for (int r = 0; r <= last; ++r) {
        // The row starts as all '0', and occupied places are overwritten below. A lone cell of
        // kind 'a' in column 2 therefore reads "00a" followed by zeros.
        std::string text(BubbleNode::kCols, '0');
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            const PopCell* cell = layer->grid[r][c];
            if (!cell) continue;
            text[c] = static_cast<char>(cell->kind);
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("row", r, a.allocator());
            entry.AddMember("col", c, a.allocator());
            entry.AddMember("kind", a.string(charText(static_cast<char>(cell->kind))), a.allocator());
            entry.AddMember("doubleLayer", a.string(charText(cell->doubleLayer)), a.allocator());
            entry.AddMember("matchColour", a.string(charText(cell->matchColour)), a.allocator());
            entry.AddMember("flags", array(cell->setFlagNames(), a, [&](const char* n) { return a.string(n); }),
                            a.allocator());
            cells.PushBack(entry, a.allocator());
        }
        // Rows without cells are added too, down to the lowest occupied one, so an index into
        // "grid" is the row number.
        grid.PushBack(a.string(text), a.allocator());
    }
    a.set("grid", std::move(grid));
    a.set("cells", std::move(cells));
}

// The board is looked up first, so with no level running the request fails before anything is put
// into the answer.
void handleBoard(const Request&, Answer& answer, DriverControl&) {
    const BubbleClear& board = runningBoard();
    addRecord(board, answer);
    addGrid(board, answer);
    // An empty string means there is no such bubble at the moment.
    answer.set("current", board.currentBubble ? charText(static_cast<char>(board.currentBubble->kind)) : "");
    answer.set("next", board.nextBubble ? charText(static_cast<char>(board.nextBubble->kind)) : "");
    answer.set("aimMarker", slot(board.aimMarker, answer));
    answer.set("landingMarker", slot(board.landingMarker, answer));
    // Lets the reference below bind to an empty list when there is no aiming line. Being static,
    // it outlives the expression, and neither case copies the points.
    static const std::vector<engine::Vec2> kNoPoints;
    const std::vector<engine::Vec2>& points = board.lineBall ? board.lineBall->pathPoints : kNoPoints;
    answer.set("pathPoints", array(points, answer, [&](engine::Vec2 p) { return point(p, answer); }));
    // Reads 0 when there is no cell layer, the same as a layer standing at 0.
    answer.set("cellLayerY", static_cast<double>(board.cellLayer ? board.cellLayer->getPositionY() : 0.f));
    engine::Size size = engine::Director::getInstance().getVisibleSize();
    answer.set("visibleSize", point({size.width, size.height}, answer));
    // Not part of the record, but what a player sees of the aim.
    answer.set("aimMarkerVisible", board.aimMarker && board.aimMarker->isVisible());
}

// A level entered directly skips the level loading screen, so its sheets and
// armatures are loaded here, all at once.
engine::Scene* makeLevelScene(int level) {
    LevelContent::loadLevelContentNow();
    return GameScene::createScene(level);
}

// The factory setter is called for its effect only: the comma discards its result and yields true.
// It runs only if "board" was registered first.
const bool registered = registerRequest("board", handleBoard) &&
                        (setLevelSceneFactory(makeLevelScene), true);

}  // namespace

}  // namespace runner
