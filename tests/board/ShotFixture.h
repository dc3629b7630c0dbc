#pragma once

#include <string>
#include <utility>
#include <vector>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "engine/audio/AudioEngine.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {

/// A board of its own (no host layer) for level 5 of the "shot" fixture, an
/// empty level, whose grid each test lays out itself.
/// One special string of a slot, as "xml/levelSpecial.xml" gives it.
struct Special {
    int row, col;
    std::string type;
};

class ShotFixture : public BoardFixture {
protected:

    void SetUp() override {
        BoardFixture::SetUp();
        useFixture("shot");
        board = BubbleClear::createWithLevel(5);
        // No goal: the tests lay out boards of their own, which must not win
        // by the water that an emptied top row lets fly.
        board->goalType = 0;
        scene()->addChild(board);
        engine::AudioEngine::getInstance().takePlayed();
    }

    /// Replaces the grid by these rows (level text: '0' is empty) and the
    /// special strings, and sets the level's presence flags as the loader does.
    void layout(const std::vector<std::string>& rows, const std::vector<Special>& specials = {}) {
        BubbleNode* layer = board->cellLayer;
        for (int r = 0; r < BubbleNode::kRows; ++r)
            for (int c = 0; c < BubbleNode::kCols; ++c)
                if (PopCell* cell = layer->grid[r][c]) {
                    cell->removeFromParent();
                    layer->grid[r][c] = nullptr;
                }
        layer->presenceFlags.fill(false);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(rows[r].size()) && c < BubbleNode::kCols; ++c) {
                char kind = rows[r][c];
                if (kind == '0') continue;
                std::vector<std::string> list;
                for (const Special& s : specials)
                    if (s.row == r && s.col == c) list.push_back(s.type);
                PopCell* cell = PopCell::createWithType(kind, r, c, list);
                cell->setTag(r * 100 + c + 100000);
                cell->setPosition(board->getPositionWithBubbleNode(r, c));
                layer->addChild(cell, 1);
                layer->grid[r][c] = cell;
                flag(kind == 'c', PRESENT_CHAMELEON);
                flag(kind == 'e', PRESENT_EGG);
                flag(kind == 'S', PRESENT_SPIDER);
                for (const std::string& s : list) {
                    flag(s == "nail", PRESENT_NAIL);
                    flag(s == "ice", PRESENT_ICE);
                    flag(s == "bat", PRESENT_BAT);
                }
            }
        }
    }
    void flag(bool set, PresenceFlag f) {
        if (set) board->cellLayer->presenceFlags[f] = true;
    }

    PopCell* at(int r, int c) const { return board->cellLayer->grid[r][c]; }

    /// The grid as text, one string per row up to `rows`.
    std::vector<std::string> gridText(int rows) const {
        std::vector<std::string> out;
        for (int r = 0; r < rows; ++r) {
            std::string line(BubbleNode::kCols, '0');
            for (int c = 0; c < BubbleNode::kCols; ++c)
                if (PopCell* cell = at(r, c)) line[c] = static_cast<char>(cell->kind);
            out.push_back(line);
        }
        return out;
    }

    /// Loads `kind` as the current bubble.
    void load(char kind) {
        if (board->currentBubble) board->currentBubble->removeFromParent();
        board->currentBubble = PopCell::createWithType(kind, -1, -1);
        board->currentBubble->setTag(200000);
        board->addChild(board->currentBubble, 998);
    }

    /// A shot of `kind` that has just reached slot (r, c): the turn runs as
    /// after a flight, and the landing step is called.
    void land(char kind, int r, int c) {
        load(kind);
        board->landingMarker->row = r;
        board->landingMarker->col = c;
        board->clearedThisTurn = false;
        board->turnRunning = true;
        board->setOverTime(0.5f);
        board->shootLanding();
    }

    /// Runs frames until the turn has been judged (or the limit passes).
    void settle(float limit = 5.f) {
        for (int i = 0; i < static_cast<int>(limit * 60) && (board->turnRunning || board->overTime > 0); ++i) frames(1);
        frames(60);  // the 0.6 s of end-of-turn specials and the refill jump
    }

    std::vector<std::string> soundsPlayed() {
        std::vector<std::string> out;
        for (const auto& s : engine::AudioEngine::getInstance().takePlayed()) out.push_back(s.path);
        return out;
    }

    BubbleClear* board = nullptr;
};

}  // namespace boardtest
