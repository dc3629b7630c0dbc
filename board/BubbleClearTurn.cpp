#include "board/BubbleClear.h"

// The turn cycle. A fired shot hands over to the flight; until the flight and
// the settling of a turn exist, a shot ends here and the settle timer only
// counts the waiting time down.

void BubbleClear::shootStart(engine::Vec2, engine::Vec2) {}

void BubbleClear::updateOverAtion(float dt) {
    if (!turnRunning) return;
    if (overTime > 0) overTime -= dt;
}
