/*
 * Decides what becomes of a cell that an effect or a landed shot reaches. An effect asks setsOff
 * whether the cell has an action of its own; doAction then starts it by kind and flags, while
 * freeOrBurst gives a cell its plain ending. The find methods and getMissilePlace serve the shot:
 * they look at the cells around its slot and start the matching handler directly. Slots travel as
 * a Vec2 with the row in x and the column in y.
 */
#include <cstring>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"

// How the active specials are set off: the table of what each effect does
// to a cell it reaches, the dispatch by kind, and the triggers around a
// landed shot. Every path checks isCleared first: a cell that something
// else is clearing is left to it, so nothing scores twice.

namespace {

constexpr int kIceTag = 890;

// strchr also matches the terminating zero, so without the first test a cell of kind 0 would count
// as being in every list.
bool kindIn(const PopCell* cell, const char* kinds) {
    return cell->kind != 0 && std::strchr(kinds, static_cast<char>(cell->kind)) != nullptr;
}

engine::Vec2 slotOf(const PopCell* cell) { return {static_cast<float>(cell->row), static_cast<float>(cell->col)}; }

/// The last column of a row: odd rows sit half a cell right, one cell fewer.
int lastColumn(int row) { return row % 2 != 0 ? 10 : 11; }

}  // namespace

// The entries differ in more than their kinds. Bomb and VineRow also refuse cells that are locked
// or in a match, SuperBomb refuses locked ones, and the others look at the cell's type alone, so
// their callers have to test the lock, as doRadical does before it asks.
bool BubbleClear::setsOff(Reach by, const PopCell* cell) {
    if (!cell) return false;
    switch (by) {
        case Reach::Bomb:
        case Reach::VineRow:
            return !cell->isCleared && !cell->inMatch && (cell->isSpecial || kindIn(cell, "KGHghPTZ"));
        case Reach::SuperBomb: return !cell->isCleared && (cell->isSpecial || kindIn(cell, "KGHghPTw"));
        case Reach::MissileRow: return cell->isSpecial || kindIn(cell, "KGHghPTw");
        case Reach::MissileDiagonal: return cell->isSpecial || kindIn(cell, "KGHghPTZ");
        case Reach::RadialLine:
        case Reach::Firework: return cell->isSpecial;
    }
    return false;
}

// Tests the top edge alone; a cell exactly at the screen height still counts as on screen.
bool BubbleClear::onScreen(const PopCell* cell) const {
    float layerY = cellLayer ? cellLayer->getPositionY() : 0.f;
    return cell->getPositionY() + layerY <= geometry().H;
}

// Lists the slots outward from the start, which is not included, up to the edge of the grid. Going
// up-right from row 4, column 5 gives (3, 5), (2, 6), (1, 6), (0, 7): the column moves on when
// leaving an odd row. An unknown direction, such as the 0 from lineOf, gives an empty list.
std::vector<GridSlot> BubbleClear::lineSlots(int row, int col, char direction) {
    std::vector<GridSlot> out;
    int r = row, c = col;
    for (;;) {
        switch (direction) {
            case 'L': c -= 1; break;
            case 'R': c += 1; break;
            // Up a diagonal: odd rows sit half a cell right of the row above.
            case 'U': c = r % 2 != 0 ? c : c - 1; r -= 1; break;   // up-left
            case 'V': c = r % 2 != 0 ? c + 1 : c; r -= 1; break;   // up-right
            default: return out;
        }
        // The limit is checked against the row just entered, since odd rows end at column 10 and
        // even ones at 11.
        if (r < 0 || r >= GridGeometry::kRows || c < 0 || c > lastColumn(r)) return out;
        out.push_back({r, c});
    }
}

// Birds are handed to RemoveBirds before their bubble goes, and a spirit flies off instead of
// bursting. The silent flag chooses between the two clears and has no effect on a spirit. A locked
// cell is left alone, so a caller that holds the lock must lift it first.
void BubbleClear::freeOrBurst(PopCell* cell, bool silent) {
    if (!cell || cell->isCleared) return;
    if (cell->isBird) {
        RemoveBirds(cell);
        silent ? cell->noVoiceClear() : cell->clearBubble();
    } else if (cell->hasSpirit) {
        doSpirit(cell);
    } else {
        silent ? cell->noVoiceClear() : cell->clearBubble();
    }
}

// Ice is taken off before the dispatch, so an iced special still fires when an effect sets it off.
// Rockets and missiles are known by their flags rather than their kind, hence the two tests after
// the switch.
void BubbleClear::doAction(PopCell* cell) {
    if (!cell) return;
    if (cell->hasIce) {
        // Set off, the ice goes without its breaking picture.
        CellEffects::release(cell, kIceTag);
        cell->iceWaiting = false;
        if (cell->iceSprite) cell->iceSprite->setVisible(false);
        cell->hasIce = false;
    }
    switch (cell->kind) {
        case 'K': doBomb(cell); break;
        // Set off by an effect, the pinecone has no shot to take a colour from, so it borrows the
        // kind of a random cell. findPinecone passes the shot's colour instead.
        case 'P': {
            PopCell* draw = randomCell();
            char colour = static_cast<char>(draw->kind);
            doPinecone(cell, colour, true);
            break;
        }
        case 'T':
        case 't': doVine(cell); break;
        case 'b': doBaozhu(cell); break;
        case 'w': {
            PopCell* draw = randomCell();
            doSpiritHouse(cell, static_cast<char>(draw->kind));
            break;
        }
        default: break;
    }
    if (cell->isRadial) doRadical(cell);
    if (cell->isMissile) doMissile(cell);
}

void BubbleClear::getMissilePlace(PopCell* shot) {
    if (!shot || !cellLayer) return;
    bool fired = false;
    for (PopCell* n : getNear6Pop(slotOf(shot))) {
        if (!kindIn(n, "GHgh")) continue;
        doMissile(n);
        fired = true;
    }
    if (!fired) return;
    // The missile takes the shot bubble with it.
    bool wasHere = cellLayer->cellAt(shot->row, shot->col) == shot;
    // wasHere had to be read before this clear. The slot is emptied only if the shot still held it
    // after the missiles fired.
    shot->clearBubble();
    if (wasHere) emptySlot(shot);
}

// A vine in the slot itself goes through doAction, which also removes its ice; the neighbours go
// straight to doVine. findBomb follows the same pattern.
void BubbleClear::findVine(engine::Vec2 slot) {
    if (!cellLayer) return;
    int r = static_cast<int>(slot.x), c = static_cast<int>(slot.y);
    if (PopCell* self = cellLayer->cellAt(r, c); self && self->kind == 'T') doAction(self);
    for (PopCell* n : getNear6Pop(slot))
        if (n->kind == 'T') doVine(n);
}

void BubbleClear::findBomb(engine::Vec2 slot) {
    if (!cellLayer) return;
    int r = static_cast<int>(slot.x), c = static_cast<int>(slot.y);
    if (PopCell* self = cellLayer->cellAt(r, c); self && self->kind == 'K') doAction(self);
    for (PopCell* n : getNear6Pop(slot))
        if (n->kind == 'K') doBomb(n);
}

void BubbleClear::findPinecone(PopCell* shot) {
    if (!shot || !shot->isColour) return;
    char colour = static_cast<char>(shot->kind);
    for (PopCell* n : getNear6Pop(slotOf(shot)))
        if (n->kind == 'P') doPinecone(n, colour, false);
}

// A shot that is not a plain colour wakes nothing, as the house needs a colour to hunt for. An
// iced house stays asleep here, though doAction can still start it.
void BubbleClear::findSpiritHouse(PopCell* shot) {
    if (!shot || !shot->isColour) return;
    char colour = static_cast<char>(shot->kind);
    for (PopCell* n : getNear6Pop(slotOf(shot)))
        if (n->kind == 'w' && !n->hasIce) doSpiritHouse(n, colour);
}

void BubbleClear::findBaoZhu(PopCell* shot) {
    if (!shot || !shot->isColour) return;
    for (PopCell* n : getNear6Pop(slotOf(shot)))
        if (n->kind == 'b' && !n->hasIce) doBaozhu(n);
}

// Unlike the colour triggers, this takes whatever kind of shot landed. The presence flag saves the
// neighbour search on boards without a rocket.
void BubbleClear::findRadical(PopCell* shot) {
    if (!shot || !cellLayer || !cellLayer->presenceFlags[PRESENT_RADIAL]) return;
    for (PopCell* n : getNear6Pop(slotOf(shot)))
        if (n->isRadial && !n->hasIce) doRadical(n);
}

// The four moves add up to zero, 4 - 8 + 4 + 0 in y and 4 - 4 in x, so the host ends where it
// began after 0.2 s. A changed step has to keep that sum, or each shake would leave the host
// displaced.
void BubbleClear::doLayerShake() {
    engine::Node* host = dialogParent();
    host->runAction(engine::Sequence::create({engine::MoveBy::create(0.05f, {0, 4}), engine::MoveBy::create(0.05f, {0, -8}),
                                              engine::MoveBy::create(0.05f, {4, 4}), engine::MoveBy::create(0.05f, {-4, 0})}));
}
