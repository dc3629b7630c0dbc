#include "level_ui/StepLayer.h"

#include "board/TouchBlocker.h"

StepLayer* StepLayer::createWithType(int gameType, const std::string& goalText) {
    return engine::createWith(new StepLayer(), [&](StepLayer& layer) {
        return layer.init() && layer.initWithType(gameType, goalText);
    });
}

bool StepLayer::initWithType(int type, const std::string& text) {
    gameType = type;
    goalText = text;
    // Play stops behind the dialog: no aim or swap reaches the board.
    addChild(TouchBlocker::create());
    return true;
}
