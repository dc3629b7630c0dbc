#include "board/BubbleClear.h"

// The tutorial guides start here once the level target banner has gone.
void BubbleClear::doGuide() {}
