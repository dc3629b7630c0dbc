#include <cstdio>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/LevelFiles.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "rewards/SetLayer.h"

// The heads-up display: the top bar with the score, its progress bar and
// star marks and the goal; the bottom bar with the three prop slots; the
// settings button. Built once per level after the cells exist; the bars
// start off screen and the level's opening slides them in.

namespace {
constexpr int kHudZ = 30000;
constexpr int kSettingsZ = 40000;
constexpr int kSettingsTag = 5151;

constexpr int kAimMarkerZ = kHudZ + 1;

void scaleToWidth(engine::Node* bar, float width) {
    float w = bar->getContentSize().width;
    if (w > 0) bar->setScaleX(width / w);
}

/// A bar is stretched in x to the screen's width; what stands on it keeps
/// its own shape (round holders stay round).
void keepChildrenUnstretched(engine::Node* bar) {
    float stretch = bar->getScaleX();
    if (stretch <= 0) return;
    for (engine::Node* child : bar->getChildren()) child->setScaleX(child->getScaleX() / stretch);
}

/// The HUD fades as one while the player aims: every node in it passes its
/// opacity on to what it holds (holders to their buttons, the bar to its
/// labels). Nodes added later to these parents fade with them.
void cascadeOpacityThroughout(engine::Node* node) {
    node->setCascadeOpacityEnabled(true);
    for (engine::Node* child : node->getChildren()) cascadeOpacityThroughout(child);
}

/// After the board scrolls, the slot the shot will land in can lie under
/// the top bar. A copy of the landing ring drawn just above the HUD follows
/// the board's own ring, so the player always sees where the shot goes. It
/// sits outside the HUD panel, which fades while the player aims.
void showAimMarkerAboveHud(engine::Node* host, PopCell* marker) {
    if (!host || !marker) return;
    engine::Node* copy = CellArt::frameSprite("miaozhun.png");
    AnimationPool::sizeCircleTo(copy);  // one cell, as the board's ring
    copy->setVisible(false);
    host->addChild(copy, kAimMarkerZ);
    engine::RefPtr<PopCell> watched(marker);
    copy->schedule(
        [copy, watched](float) {
            engine::Node* parent = watched->getParent();
            bool shown = parent && watched->isVisibleInTree();
            copy->setVisible(shown);
            if (!shown) return;
            engine::Node* host = copy->getParent();
            engine::Vec2 world = parent->convertToWorldSpace(watched->getPosition());
            copy->setPosition(host->convertToNodeSpace(world));
        },
        0.f, "followAimMarker");
}
}  // namespace

engine::Vec2 BubbleClear::starMarkPosition(int i) const {
    float w = geometry().W;
    float barWidth = progressFrame ? progressFrame->getContentSize().width : 0.f;
    float left = w / 2.f - barWidth / 2.f;
    // Without thresholds (a level missing from the score file) the marks
    // share the bar evenly.
    float t3 = static_cast<float>(starScores[2]);
    float share = i == 2 ? 1.f
                  : t3 > 0 ? static_cast<float>(starScores[static_cast<size_t>(i)]) / t3
                           : static_cast<float>(i + 1) / 3.f;
    return {left + barWidth * share, 30.f};
}

void BubbleClear::initUI() {
    GridGeometry g = geometry();
    AnimationPool* pool = AnimationPool::getInstance();
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();

    starScores = LevelFiles::readStarScores(levelNumber);
    LevelFiles::Goal goal = LevelFiles::readGoal(levelNumber);
    goalType = goal.goalType;
    movesLeft = goal.movesLeft;

    // 1, 2: the panel and the two bars, off screen.
    hudPanel = engine::Node::create();
    hudPanel->setCascadeOpacityEnabled(true);
    if (pool->host) pool->host->addChild(hudPanel, kHudZ);
    else addChild(hudPanel, kHudZ);

    topBar = CellArt::frameSprite("GameTop.png");
    topBar->setPosition({g.W / 2.f, g.H + 100.f});
    scaleToWidth(topBar, g.W);
    hudPanel->addChild(topBar);
    bottomBar = CellArt::frameSprite("GameBottom.png");
    bottomBar->setPosition({g.W / 2.f, bottomBar->getContentSize().height / 2.f - 150.f});
    scaleToWidth(bottomBar, g.W);
    hudPanel->addChild(bottomBar);
    if (store.getBoolForKey("guide6", true)) bottomBar->setVisible(false);

    // 3: the prop cancel button.
    engine::Size bottom = bottomBar->getContentSize();
    auto* cancel = engine::Button::create("CSBs/StepRecouse/stepClose.png");
    cancel->setPosition({bottom.width / 2.f, 60.f});
    cancel->setVisible(false);
    CommonTool::attachButton(cancel, [this] {
        if (turnRunning || won) return;
        backingPropShowUI(false);
    });
    bottomBar->addChild(cancel, 2);
    propCancelButton = cancel;

    // 4, 5: the prop slots and the notifications that refresh them.
    buildPropSlots();
    keepChildrenUnstretched(bottomBar);
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, "_color_reward", [this](engine::Ref*) { colorChange(); });
    centre.addObserver(this, "_bomb_reward", [this](engine::Ref*) { bombChange(); });
    centre.addObserver(this, "_vine_reward", [this](engine::Ref*) { vineChange(); });

    // 6: the settings button; a player who never won a level has no use for it.
    auto* settings = engine::Button::create("CSBs/SetResouce/GameSet.png");
    settings->setName("settingsButton");  // a name scripts can tap
    settings->setScale(0.8f);
    float sw = settings->getContentSize().width;
    settings->setPosition({sw / 2.f + 10.f, sw / 2.f});
    settings->setVisible(store.getIntegerForKey("CURR_LEVEL", 0) != 0);
    CommonTool::attachButton(settings, [this] {
        if (turnRunning || won) return;
        SDKUtil::getInstance()->addNativeEvent(NATIVE_BACK_KEY);
        dialogParent()->addChild(SetLayer::create(0), kSettingsZ, kSettingsTag);
    });
    hudPanel->addChild(settings);
    settingsButton = settings;

    // 7: the score.
    scoreText = CellArt::bitmapLabel("0", "fonts/youxifengshu.fnt");
    scoreText->setPosition({120.f, 40.f});
    scoreText->setScale(0.8f);
    topBar->addChild(scoreText, 1000);

    // 8: the progress bar, growing from its left edge.
    progressFrame = CellArt::frameSprite("GameProgressBG.png");
    progressFrame->setPosition({topBar->getContentSize().width / 2.f, 40.f});
    topBar->addChild(progressFrame, 200);
    auto* fill = dynamic_cast<engine::Sprite*>(CellArt::frameSprite("GameProgress.png"));
    engine::ProgressTimer* bar = engine::ProgressTimer::create(fill ? fill : engine::Sprite::create());
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint({0.f, 0.5f});
    bar->setBarChangeRate({1.f, 0.f});
    bar->setPercentage(0.f);
    bar->setPosition({progressFrame->getContentSize().width / 2.f, progressFrame->getContentSize().height / 2.f});
    progressFrame->addChild(bar, 200);
    progressBar = bar;

    // 9: the star marks.
    for (int i = 0; i < 3; ++i) {
        engine::Node* mark = CellArt::frameSprite("starNo.png");
        mark->setPosition(starMarkPosition(i));
        mark->setScale(0.8f);
        topBar->addChild(mark, 1000);
        starMarks[static_cast<size_t>(i)] = mark;
    }

    // 10: the goal.
    if (goalType == 1) {
        goalIcon = CellArt::frameSprite("birdIcon.png");
        float iw = goalIcon->getContentSize().width;
        if (iw > 0) goalIcon->setScale(g.W / 24.f / iw);
        target = 0;
        if (cellLayer)
            for (auto& row : cellLayer->grid)
                for (PopCell* cell : row)
                    if (cell && cell->isBird) ++target;
    } else {
        goalIcon = CellArt::frameSprite("water.png");
        goalIcon->setScale(0.8f);
        target = 6;
        if (cellLayer) {
            for (int c = 0; c < BubbleNode::kCols; ++c) {
                engine::Node* water = CellArt::frameSprite("water.png");
                water->setScale(0.8f);
                water->setPosition(getPositionWithBubbleNode(0, c));
                water->setVisible(true);
                cellLayer->addChild(water);
                waterSprites[static_cast<size_t>(c)] = water;
            }
        }
    }
    goalIcon->setPosition({g.W - 120.f, g.W / 48.f + 20.f});
    topBar->addChild(goalIcon, 1000);
    collected = 0;
    char text[32];
    std::snprintf(text, sizeof text, "0/%d", target);
    progressLabel = CellArt::bitmapLabel(text, "fonts/shoujishu.fnt");
    progressLabel->setPosition({g.W - 50.f, progressLabel->getContentSize().height / 2.f + 20.f});
    progressLabel->setScale(0.8f);
    topBar->addChild(progressLabel, 1000);

    // 11.
    starsEarned = 0;
    changeBallUI();
    Thermometer();
    cascadeOpacityThroughout(hudPanel);
    showAimMarkerAboveHud(hudPanel->getParent(), aimMarker);
}
