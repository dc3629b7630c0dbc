#include <cstdio>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/LevelFiles.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"

// The heads-up display: the level's star scores, goal and budget, and the
// panel the launcher box and counters hang on.
void BubbleClear::initUI() {
    GridGeometry g = geometry();
    AnimationPool* pool = AnimationPool::getInstance();

    hudPanel = engine::Node::create();
    hudPanel->setCascadeOpacityEnabled(true);
    if (pool->host) pool->host->addChild(hudPanel, 30000);
    else addChild(hudPanel, 30000);

    topBar = CellArt::frameSprite("GameTop.png");
    topBar->setPosition({g.W / 2.f, g.H + 100.f});
    hudPanel->addChild(topBar);
    bottomBar = CellArt::frameSprite("GameBottom.png");
    bottomBar->setPosition({g.W / 2.f, bottomBar->getContentSize().height / 2.f - 150.f});
    hudPanel->addChild(bottomBar);

    starScores = LevelFiles::readStarScores(levelNumber);
    LevelFiles::Goal goal = LevelFiles::readGoal(levelNumber);
    goalType = goal.goalType;
    movesLeft = goal.movesLeft;

    if (goalType == 1) {
        target = 0;
        if (cellLayer)
            for (auto& row : cellLayer->grid)
                for (PopCell* cell : row)
                    if (cell && cell->isBird) ++target;
    } else {
        target = 6;
    }
    collected = 0;
    char text[32];
    std::snprintf(text, sizeof text, "0/%d", target);
    progressLabel = CellArt::bitmapLabel(text, "fonts/shoujishu.fnt");
    progressLabel->setPosition({g.W - 50.f, 20.f});
    progressLabel->setScale(0.8f);
    topBar->addChild(progressLabel, 1000);
    scoreText = CellArt::bitmapLabel("0", "fonts/youxifengshu.fnt");
    scoreText->setPosition({120.f, 40.f});
    scoreText->setScale(0.8f);
    topBar->addChild(scoreText, 1000);
    starsEarned = 0;

    // The launcher box and the moves counter.
    changeBallUI();
}
