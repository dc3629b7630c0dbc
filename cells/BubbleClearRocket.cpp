#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"

// The radial rocket turns one step at the end of every turn and, set off,
// fires its line at once: every cell on screen along it goes in the same
// frame. Cells above the top of the screen are out of its reach.

namespace {

/// The rocket's line by its kind: '7' right, 'a' left, '8' up-right, '9' up-left.
char lineOf(char kind) {
    switch (kind) {
        case '7': return 'R';
        case 'a': return 'L';
        case '8': return 'V';
        case '9': return 'U';
        default: return 0;
    }
}

float angleOf(char kind) {
    switch (kind) {
        case '7': return 90.f;
        case 'a': return -90.f;
        case '9': return -30.f;
        default: return 30.f;
    }
}

}  // namespace

void BubbleClear::doRadical(PopCell* rocket) {
    if (!rocket || rocket->isCleared || !cellLayer) return;
    char kind = static_cast<char>(rocket->kind);
    rocket->isCleared = true;
    rocket->radialAction();
    CellKit::playSound("Sounds/radical.mp3");
    setOverTime(0.3f);
    clearedThisTurn = true;

    float h = geometry().H;
    float layerY = cellLayer->getPositionY();
    // The slots are fixed before anyone is hit: a special set off on the
    // line does not bend it.
    for (const GridSlot& s : lineSlots(rocket->row, rocket->col, lineOf(kind))) {
        PopCell* cell = cellLayer->cellAt(s.row, s.col);
        if (!cell || cell->isCleared) continue;
        float y = cell->getPositionY() + layerY;
        if (y < 0 || y > h) continue;
        emptySlot(cell);
        if (setsOff(Reach::RadialLine, cell)) doAction(cell);
        else if (kind == '7') cell->clearBubble();
        else cell->noVoiceClear();
    }
    emptySlot(rocket);
}

void PopCell::radialAction() {
    engine::RefPtr<PopCell> self(this);
    auto burst = [self] {
        PopCell* rocket = self.get();
        CellEffects::release(rocket, CellKit::kRadialTag);
        rocket->radialWaiting = false;
        // The rocket holds the lock of its firing; its burst takes it over.
        rocket->isCleared = false;
        rocket->clearBubble();
    };
    Animations* idle = attachedEffect(CellKit::kRadialTag);
    if (idle && CellArt::onceAtFrameEvent(idle->armature, "radicalaction", burst)) {
        CellArt::playArmature(idle->armature, 1);
        return;
    }
    burst();
}

void PopCell::radialTurn() {
    // Right, left, up-left, up-right, and round again.
    switch (kind) {
        case '7': kind = 'a'; break;
        case 'a': kind = '9'; break;
        case '9': kind = '8'; break;
        case '8': kind = '7'; break;
        default: return;
    }
    float angle = angleOf(static_cast<char>(kind));
    if (bodySprite) bodySprite->setRotation(angle);
    if (Animations* idle = attachedEffect(CellKit::kRadialTag)) {
        // The callback lives on the effect's own armature, so it must not own
        // the effect: that would be a cycle that keeps both alive for ever.
        // The armature is alive while it calls back; its parent, if still
        // the effect, is what turns.
        engine::Node* armature = idle->armature;
        bool waits = CellArt::onceAtFrameEvent(armature, "turnfinish", [armature, angle] {
            if (auto* effect = dynamic_cast<Animations*>(armature->getParent())) {
                effect->setRotation(angle);
                effect->playWait();
            }
        });
        CellArt::playArmature(idle->armature, 2);
        if (!waits) idle->setRotation(angle);
    }
}
