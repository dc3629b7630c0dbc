/*
 * Builds a playable board for one level and starts its opening sequence, then keeps a few things
 * moving each frame and every two seconds. The level setup runs in one fixed order: a preset shot
 * list is read before the first bubbles are drawn, and the cell layer exists before the camera
 * scrolls it. The later parts of the opening are timed callbacks, so they read the board's fields
 * as these stand seconds after setup has returned. The shared animation pool supplies the optional
 * host and content layers; without them the board holds its own children and skips the banner, the
 * curtain and the bonus steps.
 */
#include "board/BubbleClear.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "app/LevelContent.h"
#include "app/LoadingLayers.h"
#include "board/BubbleNode.h"
#include "board/LevelFiles.h"
#include "board/LineBall.h"
#include "board/TouchBlocker.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "level_ui/GuidePages.h"
#include "level_ui/TargetLayer.h"
#include "level_ui/WinLayer.h"

namespace {
constexpr int kBlockerTag = 999;
constexpr int kBlockerZ = 999999;
constexpr int kCurrentBubbleTag = 200000;
}  // namespace

BubbleClear* BubbleClear::createWithLevel(int level) {
    return engine::createWith(new BubbleClear(), [&](BubbleClear& board) {
        if (!board.init()) return false;
        return board.initWithLevel(level);
    });
}

// Both the notification centre and the pool are shared objects that outlive the board, so it takes
// itself out of them here. The pool's pointer is cleared only while it still names this board: a
// new board registers itself during its setup, and an old one destroyed after that must not wipe
// the new entry.
BubbleClear::~BubbleClear() {
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.removeObserver(this, "_color_reward");
    centre.removeObserver(this, "_bomb_reward");
    centre.removeObserver(this, "_vine_reward");
    AnimationPool* pool = AnimationPool::getInstance();
    if (pool->board == this) pool->board = nullptr;
}

// Resets the state of a turn, then builds the board step by step. The calls depend on each other:
// setDeadPop must come before initMap, which draws the first two bubbles, and initMap before
// moveCarmera, which needs cellLayer and rowCount.
bool BubbleClear::initWithLevel(int level) {
    levelNumber = level;
    shotFired = won = false;
    collected = target = comboCount = chainLevel = 0;
    overTime = 0.f;
    turnRunning = turntableBusy = inputEnabled = videoContinueUsed = presetMode = false;
    colourPropArmed = bombPropArmed = vinePropArmed = false;
    launcherReady = true;

    touchMarker = engine::Node::create();
    addChild(touchMarker);

    colourPresent.fill(0);
    waterTaken.fill(false);
    // Equal weights give every colour on the board the same odds in the first draw. They must
    // start above zero, because randomCell raises them only by doubling and a zero would stay
    // zero.
    colourWeight.fill(1);

    AnimationPool::getInstance()->board = this;

    LevelFiles::beginLevel();
    setDeadPop();
    initMap();
    initActor();
    initEffects();
    moveCarmera();
    initUI();
    score = 0;
    winLayer();
    return true;
}

// Loads the level's fixed shot order, if it has one. randomCell takes kinds from the back of the
// list, so the list is stored reversed: a file order of 1, 2, 3 is kept as 3, 2, 1 and hands out 1
// first. The whole list is reversed, which relies on it being empty beforehand. Once it runs out,
// randomCell goes over to the weighted draw although presetMode stays true.
void BubbleClear::setDeadPop() {
    bool found = false;
    std::vector<char> kinds = LevelFiles::readPreset(levelNumber, found);
    if (!found) return;
    presetMode = true;
    presetSequence.insert(presetSequence.end(), kinds.begin(), kinds.end());
    std::reverse(presetSequence.begin(), presetSequence.end());
}

void BubbleClear::initMap() {
    GridGeometry g = geometry();
    schedule([this](float dt) { updateOverAtion(dt); }, 0.02f, "updateOverAtion");

    aimClip = CellArt::clippingNode();
    aimClip->setContentSize({g.W, g.H});
    aimClip->setAnchorPoint({0, 0});
    aimClip->setPosition({0, 0});
    addChild(aimClip, 8000);
    setAimStencil(g.H);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, void*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t, void*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t, void*) { onTouchEnded(t); };
    // A touch taken away from us (the app going to the background, a scene
    // change) never fires: it ends like a release outside the cone, so the
    // finger is no longer down and the heads-up display and the aiming line
    // do not stay in their aiming state.
    listener->onTouchCancelled = [this](engine::Touch*, void*) {
        touchDown = false;
        if (hudPanel) hudPanel->runAction(engine::FadeTo::create(0.1f, 255));
        if (lineBall) lineBall->hideLineNode();
        if (aimClip) aimClip->setVisible(false);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    // The goal banner, the birds and the win dialog with its task cards show
    // a few seconds in and at the end: their pictures decode on workers now,
    // not in the frame that first shows them.
    for (const char* layout :
         {"CSBs/tagetBirdLayer.csb", "CSBs/targetWaterLayer.csb", "CSBs/WinLayer.csb", "CSBs/RenwuShengLi.csb",
          // The out-of-steps offer and the lost dialog after it.
          "CSBs/Fuhuo.csb", "CSBs/defeltLayer.csb"})
        engine::LayoutReader::preloadPictures(layout);
    // So do the guide pages this level may still open: its own, and the
    // first-time ones (the chain bomb, the last steps) not shown yet.
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    std::vector<const Guides::Guide*> guides = {Guides::forLevel(levelNumber), Guides::firstTime(GUIDE_POWER_BOMB),
                                                Guides::firstTime(GUIDE_MOVE)};
    // A guide's flag reads as true when nothing is stored, so a guide counts as still to come
    // until its flag is set to false. The lookups may also yield null, hence the first test.
    for (const Guides::Guide* guide : guides)
        if (guide && store.getBoolForKey(guide->flag, true)) engine::LayoutReader::preloadPictures(guide->layout);
    // The dialog background and the task card's button are made in code.
    std::vector<std::string> pictures = {"BG/commonBg.png", "CSBs/Renwu/Go.png",
                                         // The out-of-steps offer names the goal that was missed.
                                         "Youdidntreleaseenoughbirds.png", "Youdidntgetenoughwater.png", "WaterIcon.png"};
    for (const char* skeleton : LevelContent::kSkeletonNames) pictures.push_back(std::string(skeleton) + ".png");
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    // Pictures already in the cache are not requested again. The names built from the skeleton
    // list are only derived by adding an extension, so the file's existence is checked before a
    // load is queued.
    for (const std::string& picture : pictures)
        if (!textures.getTextureForKey(picture) && engine::FileUtils::getInstance().isFileExist(picture))
            textures.addImageAsync(picture, nullptr);
    // Falling cells, the launcher and the celebration burst here too: their
    // effects share draw calls, as on the cell layer.
    setBatchesEffects(true);
    cellLayer = BubbleNode::createWithLevel(levelNumber);
    cellLayer->setPosition({0, 0});
    if (engine::Layer* host = AnimationPool::getInstance()->host) host->addChild(cellLayer, 9999);
    else addChild(cellLayer, 9999);  // a board on its own (tests, benchmarks)
    // Kept for moveCarmera, which works out both the length and the end point of the opening
    // scroll from it.
    rowCount = cellLayer->rowCount;

    // The order of the two draws matters: the first is the bubble in the launcher, the second the
    // one waiting, so a preset level shows its first two entries in file order. In a weighted draw
    // the second depends on the first: with three colours on the board, the colour just drawn
    // keeps weight 1 while the others go to 2, so its odds of coming again fall from 1/3 to 1/5.
    currentBubble = randomCell();
    currentBubble->setTag(kCurrentBubbleTag);
    AnimationPool::sizeCircleTo(currentBubble);
    currentBubble->setPosition(launcherPoint(g));
    addChild(currentBubble, 3);
    nextBubble = randomCell();
    AnimationPool::sizeCircleTo(nextBubble);
    nextBubble->setPosition({g.W / 2.f + 200.f, 220.f});
    addChild(nextBubble, 998);

    // Needs both aimClip, which becomes the parent, and currentBubble, which decides the type of
    // the line.
    replaceLineBall();

    if (engine::Layer* host = AnimationPool::getInstance()->host) {
        // Integer division gives one curtain variant per 40 levels: levels 1 to 40 pass 0, level
        // 41 passes 1.
        LoadingLayers* curtain = LoadingLayers::createWithType(LOADING_OPEN, (levelNumber - 1) / 40);
        host->addChild(curtain, 20000);
        curtain->runAction(engine::Sequence::create({engine::DelayTime::create(1.f), engine::CallFunc::create([this, curtain] {
            curtain->removeFromParent();
            // The bars are tested when the callback runs, a second after the curtain goes up, and
            // not when it is created: by then the rest of initWithLevel has run. The target
            // heights place a bar with a centred anchor flush with the screen edge.
            if (topBar)
                topBar->runAction(engine::MoveTo::create(0.5f, {geometry().W / 2.f, geometry().H - topBar->getContentSize().height / 2.f}));
            if (bottomBar) {
                engine::Node* bar = bottomBar;
                engine::Node* button = movesButton;
                bar->runAction(engine::Sequence::create(
                    {engine::MoveTo::create(0.5f, {geometry().W / 2.f, bar->getContentSize().height / 2.f}),
                     engine::CallFunc::create([button] {
                         if (button) button->runAction(engine::FadeIn::create(0.5f));
                     })}));
            } else if (movesButton) {
                // With no bottom bar to slide in, a delay of the same 0.5 seconds makes the button
                // fade in at the moment it otherwise would.
                engine::Node* button = movesButton;
                button->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(0.5f), engine::FadeIn::create(0.5f)}));
            }
        })}));
    }

    aimMarker = PopCell::createWithType('M', -1, -1);
    landingMarker = PopCell::createWithType('M', -1, -1);
    AnimationPool::sizeCircleTo(aimMarker);
    AnimationPool::sizeCircleTo(landingMarker);
    // As children of the cell layer the markers share the cells' coordinates and move along when
    // the layer scrolls. Their row and column of -1 keep them off the grid.
    cellLayer->addChild(aimMarker, 1);
    cellLayer->addChild(landingMarker, 1);
    aimMarker->setVisible(false);

    schedule([this](float dt) { updateWaiting(dt); }, 2.0f, "updateWaiting");
}

// Swaps the aiming line for one that matches the bubble now in the launcher, falling back to type
// '1' when there is none. The old line is removed first so that aimClip holds just one. The new
// one starts hidden.
void BubbleClear::replaceLineBall() {
    if (lineBall) lineBall->removeFromParent();
    lineBall = LineBall::createWithType(currentBubble ? static_cast<char>(currentBubble->kind) : '1');
    lineBall->setPosition({0, 0});
    lineBall->setVisible(false);
    aimClip->addChild(lineBall);
}

// Adds the launcher's figure, its shadow and a hidden fountain. The layer order puts the shadow
// (1) behind the figure (2) and the figure behind the current bubble (3), while the fountain
// (1002) is drawn over all three.
void BubbleClear::initActor() {
    GridGeometry g = geometry();
    actor = CellArt::skeleton("Animations/songshu/skeleton.json", "Animations/songshu/skeleton.atlas", 1.f);
    actor->setPosition({g.W / 2.f - 50.f, 220.f});
    addChild(actor, 2);
    CellArt::playSkeleton(actor, 0, "daiji", true);
    engine::Node* shadow = CellArt::frameSprite("shadom.png");
    shadow->setPosition({g.W / 2.f - 50.f, 120.f});
    shadow->setOpacity(150);
    addChild(shadow, 1);
    fountain = CellArt::skeleton("Animations/fountain/skeleton.json", "Animations/fountain/skeleton.atlas", 1.f);
    fountain->setScale(3.f, 5.f);
    fountain->setVisible(false);
    fountain->setPosition({g.W / 2.f, 50.f});
    fountain->setOpacity(50);
    addChild(fountain, 1002);
}

void BubbleClear::initEffects() {
    // White with zero opacity, so it covers the board's other layers without being seen until
    // something raises its opacity.
    flashLayer = CellArt::colourLayer(255, 255, 255, 0);
    addChild(flashLayer, 30000);
}

// Runs the opening: the content slides up from one screen height below while the cell layer
// scrolls to its start position, both over the same number of seconds. Touches are blocked
// meanwhile. When the scroll ends, the goal banner appears and input opens; 2.5 seconds later come
// the guide and any bonus steps.
void BubbleClear::moveCarmera() {
    GridGeometry g = geometry();
    float seconds = GridGeometry::startScrollDuration(rowCount);
    float y = g.startScrollTarget(rowCount);
    AnimationPool* pool = AnimationPool::getInstance();
    if (pool->content) {
        pool->content->setPosition({0, -g.H});
        pool->content->runAction(engine::MoveTo::create(seconds, {0, 0}));
    }
    // An action still running on the layer would compete with the scroll for its position.
    cellLayer->stopAllActions();
    cellLayer->runAction(engine::MoveTo::create(seconds, {0, y}));
    if (pool->host) pool->host->addChild(TouchBlocker::create(), kBlockerZ, kBlockerTag);

    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([this] {
             AnimationPool* p = AnimationPool::getInstance();
             if (p->host) {
                 p->host->addChild(TargetLayer::createWithType(goalType), 99999);
                 p->host->removeChildByTag(kBlockerTag);
             }
             inputEnabled = true;
             setWaitAnimation();
         }),
         engine::DelayTime::create(2.5f), engine::CallFunc::create([this] {
             doGuide();
             AnimationPool* p = AnimationPool::getInstance();
             if (!p->extraSteps || !p->host) return;
             // Cleared before the animation starts, so the bonus is given once. The flag lives in
             // the shared pool and would otherwise still be set for the next board.
             p->extraSteps = false;
             GridGeometry gg = geometry();
             engine::Layer* host = p->host;
             // Reuses the tag of the scroll's blocker, which is gone by now, so the removal by tag
             // at the end finds this one.
             host->addChild(TouchBlocker::create(), kBlockerZ, kBlockerTag);
             engine::Node* bird = CellArt::skeleton("Animations/birdKing/skeleton.json", "Animations/birdKing/skeleton.atlas", 1.f);
             // The negative horizontal scale mirrors the bird. The scale actions below keep the
             // minus sign, since a positive target would flip it in mid-flight.
             bird->setScale(-1.f, 1.f);
             bird->setPosition({-50.f, gg.H / 2.f - 100.f});
             CellArt::playSkeleton(bird, 0, "fei", true);
             host->addChild(bird, 2000000);
             engine::Node* picture = CellArt::frameSprite("add3Ball.png");
             picture->setPosition({-50.f, gg.H / 2.f - 130.f});
             host->addChild(picture, 2000000);
             if (engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true))
                 engine::AudioEngine::getInstance().playEffect("Sounds/bird2.mp3");
             bird->runAction(engine::Sequence::create(
                 {engine::Spawn::create({engine::EaseSineOut::create(engine::MoveTo::create(1.f, {gg.W / 2.f + 200.f, gg.H / 2.f})), engine::EaseSineOut::create(engine::ScaleTo::create(1.f, -1.5f, 1.5f))}),
                  engine::Spawn::create({engine::EaseSineIn::create(engine::MoveTo::create(0.5f, {gg.W + 50.f, gg.H / 2.f - 100.f})), engine::EaseSineIn::create(engine::ScaleTo::create(0.5f, -1.f, 1.f))}),
                  engine::RemoveSelf::create()}));
             // The picture follows the bird's first second 30 points lower, then drops towards the
             // launcher while the bird flies off. A spawn lasts as long as its longest part, here
             // 1 and 1.5 seconds, so the steps are added 2.5 seconds after the start.
             picture->runAction(engine::Sequence::create(
                 {engine::Spawn::create({engine::EaseSineOut::create(engine::MoveTo::create(1.f, {gg.W / 2.f + 200.f, gg.H / 2.f - 30.f})), engine::EaseSineOut::create(engine::ScaleTo::create(1.f, 1.5f))}),
                  engine::Spawn::create({engine::EaseSineIn::create(engine::MoveTo::create(1.f, {gg.W / 2.f + 200.f, 170.f})), engine::EaseSineIn::create(engine::ScaleTo::create(1.5f, 1.f))}),
                  engine::CallFunc::create([this, host, picture] {
                      inputEnabled = true;
                      if (nextBox) {
                          engine::Node* flash = CellArt::armature("yuansubiansheng");
                          flash->setPosition({nextBox->getContentSize().width / 2.f, 0});
                          nextBox->addChild(flash, 111);
                          CellArt::playArmature(flash, 0);
                      }
                      movesLeft += 3;
                      showMovesLeft();
                      if (engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true))
                          engine::AudioEngine::getInstance().playEffect("Sounds/m_star1.mp3");
                      host->removeChildByTag(kBlockerTag);
                      picture->removeFromParent();
                  })}));
         })}));
}

// Has to be called after each change of movesLeft, because update refreshes only the progress
// label.
void BubbleClear::showMovesLeft() {
    if (movesLabel) CellArt::setLabelText(movesLabel, std::to_string(movesLeft));
}

// Creates the win dialog ahead of time, hidden and parked 100 points above the screen.
void BubbleClear::winLayer() {
    GridGeometry g = geometry();
    winDialog = WinLayer::createWithLevel(levelNumber);
    winDialog->setVisible(false);
    winDialog->setPosition({0, g.H + 100.f});
    if (engine::Layer* content = AnimationPool::getInstance()->content) content->addChild(winDialog, 40000);
    else addChild(winDialog, 40000);
}

void BubbleClear::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

// Rewrites the progress text every frame, so a change of collected or target needs no call of its
// own. It then turns each homing node to point at its goal.
void BubbleClear::update(float) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", collected, target);
    if (progressLabel) CellArt::setLabelText(progressLabel, text);
    for (engine::Node* n : homingNodes) {
        // Node and goal are paired by tag: a homing node tagged 1005 points at the cell layer's
        // child tagged 5. If that child is gone, the node keeps its last rotation.
        engine::Node* c = cellLayer ? cellLayer->getChildByTag(n->getTag() - 1000) : nullptr;
        if (!c) continue;
        engine::Vec2 np = n->getPosition(), cp = c->getPosition();
        if (np == cp) continue;
        // A goal straight above or below is handled apart, as the slope would divide by zero.
        if (cp.x == np.x) {
            n->setRotation(cp.y > np.y ? 0.f : -180.f);
        } else {
            // Angles run clockwise from straight up. A goal 100 right and 100 up has slope 1, so
            // 90 - 45 gives 45 degrees; one 100 left and 100 up has slope -1, so 270 + 45 gives
            // 315. The arctangent alone cannot tell left from right, hence the two bases.
            float base = cp.x > np.x ? 90.f : 270.f;
            n->setRotation(base - static_cast<float>(std::atan((cp.y - np.y) / (cp.x - np.x)) * 180.0 / M_PI));
        }
    }
}

// Gives idle cells a chance to move on each two-second tick. The range 0 to 100 includes both
// ends, so it has 101 values: `<= 30` is 31 chances in 101 and `< 41` is 41. The tests are
// independent, so one cell may start several animations in a tick.
void BubbleClear::updateWaiting(float) {
    if (!cellLayer) return;
    float h = geometry().H;
    float layerY = cellLayer->getPositionY();
    for (int r = 0; r < BubbleNode::kRows; ++r) {
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            PopCell* cell = cellLayer->grid[r][c];
            if (!cell) continue;
            // Adding the layer's offset turns the cell's height into a screen height: a cell at
            // 1500 with the layer at -600 stands at 900. Only the upper edge is tested.
            bool onScreen = cell->getPositionY() + layerY <= h;
            // Rolled before the screen test, so spiders still above the visible part act as well.
            if (cell->kind == 'S' && engine::randomInt(0, 100) <= 30) cell->doSpider(0);
            if (!onScreen) continue;
            if (cell->hasIce && engine::randomInt(0, 100) < 81) cell->doIceWait();
            if (cell->kind == 'e' && engine::randomInt(0, 100) < 41) cell->doDanWait();
            if (cell->kind == 'P' && engine::randomInt(0, 100) < 41) cell->doPopWait();
            // These two kinds play on every tick, without a roll.
            if (cell->kind == 'w' || cell->kind == 'b') cell->doPopWait();
            if (cell->hasBat && engine::randomInt(0, 100) <= 20) cell->doBatWait();
        }
    }
}
