#include "board/BubbleClear.h"
#include "cells/PopCell.h"

// The launcher's side of the boosters: a booster that was loaded but not
// used goes back and the bubble it replaced returns.

void BubbleClear::backingPropShowUI(bool) {
    if (!savedBubble) return;
    currentBubble = savedBubble;
    savedBubble = nullptr;
    currentBubble->setTag(200000);
    currentBubble->setVisible(true);
    replaceLineBall();
}
