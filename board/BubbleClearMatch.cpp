#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Random.h"

// The match search, the burst decision and the cascade that bursts a group
// outward from the landing slot, ring by ring; and the late re-match after
// chameleons took a colour.

namespace {
constexpr float kCascadeStep = 0.07f;

/// The colour a search continues with from this cell.
char searchColour(const PopCell* cell) {
    return cell->hasDouble ? cell->matchColour : static_cast<char>(cell->kind);
}

/// The match rule between the cell searched from and one neighbour.
bool matches(const PopCell* cell, const PopCell* n) {
    if (n->hasIce || n->isCleared || n->doubleBreaking) return false;
    char c = searchColour(cell);
    bool sameColour = n->kind == c || n->doubleLayer == c;
    if (sameColour && (cell->isColour || cell->isBird)) return true;
    return cell->kind == 'Z' && (n->isColour || n->isBird);
}

bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }
}  // namespace

int BubbleClear::praiseLevelFor(int marked) {
    if (marked >= 15) return 3;
    if (marked >= 11) return 2;
    if (marked >= 7 && marked <= 9) return 1;
    return 0;
}

void BubbleClear::clearVisited() {
    if (!cellLayer) return;
    for (auto& row : cellLayer->grid)
        for (PopCell* cell : row)
            if (cell) cell->visited = false;
}

int BubbleClear::countMarked() const {
    int m = 0;
    if (!cellLayer) return 0;
    for (auto& row : cellLayer->grid)
        for (PopCell* cell : row)
            if (cell && cell->inMatch) ++m;
    return m;
}

void BubbleClear::emptySlot(PopCell* cell) {
    if (!cell || !cellLayer) return;
    if (cellLayer->cellAt(cell->row, cell->col) == cell) cellLayer->setCell(cell->row, cell->col, nullptr);
}

void BubbleClear::matchBubbleToClear(PopCell* cell) {
    if (!cell) return;
    for (PopCell* n : getNear6Pop(cell)) {
        // A cell already in the group has been searched from: going through
        // it again would mark nothing new.
        if (n->inMatch || !matches(cell, n)) continue;
        if (n->hasDouble) {
            char shot = currentBubble ? static_cast<char>(currentBubble->kind) : static_cast<char>(cell->kind);
            if (cell->kind == 'Z')
                n->matchColour = engine::randomInt(0, 1) == 0 ? shot : (currentBubble ? currentBubble->doubleLayer : '?');
            else
                n->matchColour = shot;
        }
        n->inMatch = true;
        cell->visited = true;
        matchBubbleToClear(n);
    }
}

void BubbleClear::burstGroupCell(PopCell* cell) {
    if (cell->isBird) {
        cell->isCleared = false;
        RemoveBirds(cell);
        cell->clearBubble();
        emptySlot(cell);
    } else if (cell->hasSpirit) {
        cell->isCleared = false;
        doSpirit(cell);
        emptySlot(cell);
    } else if (cell->hasDouble) {
        cell->removeDouble();
    } else {
        cell->isCleared = false;
        cell->clearBubble();
        emptySlot(cell);
    }
}

void BubbleClear::clearBubbles(PopCell* landed) {
    if (!landed || !cellLayer) return;
    int m = countMarked();
    praiseLevel = praiseLevelFor(m);
    if (m <= 2 && !colourBallShot && !landed->targeted) {
        for (auto& row : cellLayer->grid)
            for (PopCell* cell : row)
                if (cell) cell->inMatch = false;
        GridSlot home{landed->row, landed->col};
        for (const GridSlot& s : GridGeometry::near6Slots(home.row, home.col)) {
            PopCell* n = cellLayer->cellAt(s.row, s.col);
            if (!n || n->kind != 'S') continue;
            // Only the first spider finds the shot still in its slot.
            if (cellLayer->cellAt(home.row, home.col) != landed) break;
            landed->clearBubble();
            n->doSpider(1);
            emptySlot(landed);
            if (soundOn()) engine::AudioEngine::getInstance().playEffect("Sounds/spider.mp3");
            break;
        }
        return;
    }
    clearedThisTurn = true;
    overTime += 0.1f;
    burstGroupCell(landed);
    matchBubbleRemoveOrder(landed);
    colourBallShot = false;
}

void BubbleClear::matchBubbleRemoveOrder(PopCell* p) {
    if (!p || !cellLayer) return;
    findCloud(p);
    findIce(p);
    engine::Vec2 slot{static_cast<float>(p->row), static_cast<float>(p->col)};
    for (PopCell* n : getNear6Pop(slot)) {
        if (!n->inMatch) continue;
        // Clearing the mark schedules each cell once, however many of its
        // neighbours burst before it.
        n->inMatch = false;
        engine::RefPtr<PopCell> hold(n);
        runAction(engine::Sequence::create({engine::DelayTime::create(kCascadeStep), engine::CallFunc::create([this, hold] {
            PopCell* cell = hold.get();
            // Something else may have burst or moved the cell meanwhile; it
            // must neither score twice nor empty a slot that is no longer its.
            if (cell->isCleared || cellLayer->cellAt(cell->row, cell->col) != cell) return;
            setOverTime(0.2f);
            burstGroupCell(cell);
            findCloud(cell);
            matchBubbleRemoveOrder(cell);
        })}));
    }
}

void BubbleClear::matchClearNumber(PopCell* cell) {
    if (!cell) return;
    for (PopCell* n : getNear6Pop(cell)) {
        // The re-match only asks whether a group has fewer than three cells:
        // counting stops there, which keeps a large group from being walked
        // once for each of its cells.
        if (matchCount >= 3) return;
        if (!matches(cell, n)) continue;
        ++matchCount;
        cell->visited = true;
        // Marking the neighbour too makes each cell count once.
        n->visited = true;
        matchClearNumber(n);
    }
}

void BubbleClear::cleanNoMatch3() {
    if (!cellLayer) return;
    std::vector<PopCell*> marked;
    for (int r = BubbleNode::kRows - 1; r >= 0; --r)
        for (int c = BubbleNode::kCols - 1; c >= 0; --c)
            if (PopCell* cell = cellLayer->grid[r][c]; cell && cell->inMatch) marked.push_back(cell);
    std::vector<PopCell*> small;
    for (PopCell* cell : marked) {
        clearVisited();
        matchCount = 1;
        cell->visited = true;
        matchClearNumber(cell);
        if (matchCount <= 2) small.push_back(cell);
    }
    for (PopCell* cell : small) cell->inMatch = false;
}

void BubbleClear::changeColorMatch() {
    if (!cellLayer) return;
    colourChangePending = false;
    turnRunning = true;
    setOverTime(0.3f);
    // Every position recorded since the level started is searched again.
    for (engine::Vec2 slot : changedCells) {
        clearVisited();
        PopCell* cell = cellLayer->cellAt(static_cast<int>(slot.x), static_cast<int>(slot.y));
        if (!cell) continue;
        // The search marks only what it reaches, never the cell it starts
        // from: a chameleon that changed marked itself, while whatever sits
        // on a slot recorded in an earlier turn stays unmarked, so a group
        // that was already on the board does not burst by itself.
        matchBubbleToClear(cell);
    }
    cleanNoMatch3();
    if (countMarked() > 2) {
        std::vector<PopCell*> group;
        for (auto& row : cellLayer->grid)
            for (PopCell* cell : row)
                if (cell && cell->inMatch) group.push_back(cell);
        for (PopCell* cell : group) {
            if (cellLayer->cellAt(cell->row, cell->col) != cell || cell->isCleared) continue;
            findIce(cell);
            burstGroupCell(cell);
        }
    }
    for (auto& row : cellLayer->grid)
        for (PopCell* cell : row)
            if (cell) cell->inMatch = false;
}
