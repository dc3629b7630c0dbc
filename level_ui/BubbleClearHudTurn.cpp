#include "board/BubbleClear.h"

// What the heads-up display shows of a turn: the praise of the last burst,
// the combo thermometer, the progress bar and its stars, the fireworks of
// the finale and the one-off guides. The pictures come with the display;
// the stars are counted here already, since the win hands them over.

void BubbleClear::addGoodUI() {}

void BubbleClear::setTemperture(int) {}

void BubbleClear::updateProgress() {
    while (starsEarned < 3 && score >= starScores[static_cast<size_t>(starsEarned)]) ++starsEarned;
}

void BubbleClear::fireWork() {}

void BubbleClear::doGuideFirstTime(int) {}
