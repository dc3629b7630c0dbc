/*
 * Counts goals and score and takes a won level from its last burst to the win dialog. Both winning
 * routes empty the grid at once, queue the cells' bursts in one TimedCalls and give it to
 * startWin, which calls winAction 2 s later. winAction puts up the scenery and schedules
 * updateWin, which turns one remaining move into a bonus bubble on each tick; every bubble ends in
 * bonusBurst. Once movesLeft is 0, updateWin unschedules itself and runs the finale that fills and
 * opens winDialog. The stages are linked by delays, so changing one delay can make stages overlap.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/FallingBody.h"
#include "board/TimedCalls.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/ui/DrawNode.h"
#include "level_ui/StepLayer.h"
#include "platform/SDKUtil.h"
#include "level_ui/WinLayer.h"
#include "rewards/SetLayer.h"

// The level's outcome: the goal count, the two ways the board empties at a
// win, the celebration with its bonus bubbles and the hand-over to the win
// dialog; or the hand-over to the out-of-moves dialog.

namespace {
constexpr int kSettingsTag = 5151;
// openOutOfMoves adds its dialog under this tag and winAction removes it by the same tag.
constexpr int kOutOfMovesTag = 1;
constexpr int kOutOfMovesZ = 40000;
// Below the level's background (z 0) in the content layer.
constexpr int kSkyZ = 1;
constexpr int kCloudsZ = 2;
constexpr const char* kWinCloudsName = "winClouds";
// Marks the bonus labels among the board's other children, so that placeBonusLabel makes room only
// for them.
constexpr const char* kBonusLabelName = "bonusScore";

// The setting counts as on until it has been stored, and it is read anew for each sound, so a
// change takes effect at once.
bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }
void playSound(const char* path) {
    if (soundOn()) engine::AudioEngine::getInstance().playEffect(path);
}

// Each move is relative and takes 0.05 s. The node ends where it began only if the moves add up to
// zero, as those in winAction do.
engine::FiniteTimeAction* shake(std::initializer_list<engine::Vec2> moves) {
    std::vector<engine::FiniteTimeAction*> steps;
    for (engine::Vec2 m : moves) steps.push_back(engine::MoveBy::create(0.05f, m));
    return engine::Sequence::create(steps);
}

// A bonus bubble bursts wherever its flight took it, at the screen's edge
// too, and the bubbles of mirrored angles burst in the same place a few
// tenths of a second apart. The label keeps the bubble's position; its
// anchor moves it inside the screen and below the labels still rising there.
void placeBonusLabel(engine::Node* board, engine::Node* label, float screenWidth) {
    // It grows to 0.7 before it hides: fit it at that size.
    constexpr float kLargestScale = 0.7f;
    engine::Size size = label->getContentSize();
    float w = size.width * kLargestScale, h = size.height * kLargestScale;
    // An empty label would make the divisions by w below divide by zero.
    if (w <= 0 || h <= 0) return;
    // The anchor is kept between the value that puts the right edge on the screen's edge and the
    // one that puts the left edge at 0. With a 640 wide screen and w = 100, x = 20 gives 0.2 and a
    // left edge at 0; x = 630 gives 0.9 and a right edge at 640. std::clamp needs its lower bound
    // no greater than its upper, which fails when w exceeds the screen, hence the separate case.
    float x = label->getPositionX();
    // Wider than the screen (never with these numbers): its left edge stays on it.
    float ax = w > screenWidth ? x / w : std::clamp(0.5f, 1.f - (screenWidth - x) / w, x / w);
    label->setAnchorPoint({ax, 0.5f});
    // Gives up after eight moves down; the label then stays where the last one put it, even over
    // another label.
    for (int tries = 0; tries < 8; ++tries) {
        engine::Rect box = label->getBoundingBox();
        bool clear = true;
        for (engine::Node* other : board->getChildren()) {
            // A finished label is hidden but remains a child of the board, so hidden ones must not
            // take up room.
            if (other == label || other->getName() != kBonusLabelName || !other->isVisible()) continue;
            if (other->getBoundingBox().intersectsRect(box)) {
                clear = false;
                break;
            }
        }
        if (clear) return;
        // With the position fixed, adding 1 to the anchor's y draws the label one full height
        // lower.
        label->setAnchorPoint({ax, label->getAnchorPoint().y + 1.f});
    }
}
}  // namespace

// The total is changed first, so the label and updateProgress both work from the new score.
void BubbleClear::addScore(int32_t points) {
    score += points;
    if (scoreText) CellArt::setLabelText(scoreText, std::to_string(score));
    updateProgress();
}

// Counts the birds still in the grid rather than those freed, so it is right only after freed
// birds have left their slots. With clearMarks the same walk also resets every cell's inMatch.
void BubbleClear::recountBirds(bool clearMarks) {
    int birds = 0;
    if (cellLayer)
        for (auto& row : cellLayer->grid)
            for (PopCell* cell : row) {
                if (!cell) continue;
                if (clearMarks) cell->inMatch = false;
                if (cell->isBird) ++birds;
            }
    // With a target of 8 and 3 birds on the board, 5 are collected. Without a cellLayer no bird is
    // counted and collected equals target.
    collected = target - birds;
}

// Both wins end alike: the board's last bursts run, play stops, an open
// settings dialog closes, and the celebration follows 2 s later.
void BubbleClear::startWin(TimedCalls* bursts) {
    // The celebration's sky pictures are large: decoded on a worker now,
    // they are in the texture cache when winAction shows them.
    for (const char* picture : {"BG/WinSky.png", "BG/winBgcloud.png"})
        if (engine::FileUtils::getInstance().isFileExist(picture))
            engine::TextureCache::getInstance().addImageAsync(picture, nullptr);
    if (!bursts->empty()) runAction(bursts);
    // Set now, not when the celebration starts, so that turntableGoalCheck cannot start a second
    // win during the 2 s wait.
    won = true;
    inputEnabled = false;
    // The cast gives null both when no child has the tag and when the child is of another type; a
    // dialog already closing is left to finish.
    if (auto* settings = dynamic_cast<SetLayer*>(dialogParent()->getChildByTag(kSettingsTag)))
        if (!settings->isClosing()) settings->closeAction();
    runAction(engine::Sequence::create({engine::DelayTime::create(2.f), engine::CallFunc::create([this] { winAction(); })}));
}

void BubbleClear::winByClearing() {
    playSound("Sounds/allClear.mp3");
    TimedCalls* bursts = TimedCalls::create();
    if (cellLayer) {
        // One call a cell, row by row; a deep board has thousands, so each
        // is a plain function on its held cell, with no closure to allocate.
        bursts->reserve(static_cast<size_t>(cellLayer->lowestOccupiedRow() + 1) * BubbleNode::kCols);
        for (int r = 0; r < BubbleNode::kRows; ++r) {
            for (int c = 0; c < BubbleNode::kCols; ++c) {
                PopCell* cell = cellLayer->grid[r][c];
                if (!cell) continue;
                cellLayer->setCell(r, c, nullptr);
                // Rows burst from the top down, 0.02 s apart: row 0 at once, row 10 after 0.2 s.
                // The slot is already empty by then, so the call works on the cell it holds and
                // not on the grid.
                bursts->add(0.02f * r, cell, [](engine::Node* held) {
                    auto* cell = static_cast<PopCell*>(held);
                    if (cell->isRunning()) cell->noVoiceClear();
                });
            }
        }
    }
    startWin(bursts);
}

// Unlike winByClearing, which bursts the cells in place row by row, this gives each cell a body,
// lets all of them fly for 1 s and bursts them together.
void BubbleClear::winByFalling() {
    GridGeometry g = geometry();
    TimedCalls* bursts = TimedCalls::create();
    if (cellLayer) {
        bursts->reserve(static_cast<size_t>(cellLayer->lowestOccupiedRow() + 1) * BubbleNode::kCols);
        for (int r = 0; r < BubbleNode::kRows; ++r) {
            for (int c = 0; c < BubbleNode::kCols; ++c) {
                PopCell* cell = cellLayer->grid[r][c];
                if (!cell) continue;
                FallingBodyDef body;
                body.radius = g.R();
                body.restitution = 1.5f;
                body.density = 0.5f;
                body.mass = 1.f;
                body.category = 2;
                int u = engine::randomInt(0, 200);
                int v = engine::randomInt(0, 200);
                // Both parts are 0 to 200, so cells start upwards and to the right, never to the
                // left.
                body.velocity = {static_cast<float>(u), static_cast<float>(v)};
                FallingBody::add(cell, body);
                bursts->add(1.f, cell, [](engine::Node* held) {
                    auto* cell = static_cast<PopCell*>(held);
                    // The cell may have left the scene during its second of flight.
                    if (!cell->isRunning()) return;
                    FallingBody::disable(cell);
                    cell->clearBubble();
                });
                cellLayer->setCell(r, c, nullptr);
            }
        }
    }
    startWin(bursts);
}

// The drop must come before the count: findBubbleToDrop takes loose birds out of the grid, and
// recountBirds would otherwise still count them as uncollected.
void BubbleClear::turntableGoalCheck() {
    findBubbleToDrop();
    waterN();
    // Going on after a win would call startWin again and queue a second winAction.
    if (won) return;
    // Only this goal type derives collected from the board; for the others it is used as it
    // stands.
    if (goalType == 1) recountBirds(false);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", collected, target);
    if (progressLabel) CellArt::setLabelText(progressLabel, text);
    if (collected >= target) winByFalling();
}

void BubbleClear::winAction() {
    GridGeometry g = geometry();
    AnimationPool* pool = AnimationPool::getInstance();
    dialogParent()->removeChildByTag(kOutOfMovesTag);
    if (nextBubble) nextBubble->setVisible(false);
    // The right corner throws between 90 and 135 degrees, the left one between 45 and 90, so both
    // ribbons lean towards the middle.
    colouredRibbon({g.W, g.D()}, M_PI / 2, 3 * M_PI / 4, 2500, 500, 50);
    colouredRibbon({0, g.D()}, M_PI / 2, M_PI / 4, 2500, 500, 50);

    engine::Node* parent = pool->content ? static_cast<engine::Node*>(pool->content) : this;
    engine::Node* sky = CellArt::fileSprite("BG/WinSky.png");
    sky->setAnchorPoint({0, 0});
    // The sky spans H to 3H, just above the screen. When updateWin's finale moves the content
    // layer to -H - 100, it spans -100 to 2H - 100 and covers the screen.
    sky->setPosition({0, g.H});
    engine::Size skySize = sky->getContentSize();
    if (skySize.width > 0 && skySize.height > 0) sky->setScale(g.W / skySize.width, 2 * g.H / skySize.height);
    // Sky and clouds lie above the level's background, so once the content
    // layer has moved down they cover the whole screen. The clouds' foot
    // reaches 50 below the top of the screen: they stay hidden until the
    // move starts, or they would show as a white band over the bonus phase.
    parent->addChild(sky, kSkyZ);
    engine::Node* clouds = CellArt::fileSprite("BG/winBgcloud.png");
    clouds->setAnchorPoint({0.5f, 0});
    if (clouds->getContentSize().width > 0) clouds->setScale(g.W / clouds->getContentSize().width);
    clouds->setPosition({g.W / 2.f, g.H - 50.f});
    clouds->setName(kWinCloudsName);
    clouds->setVisible(false);
    parent->addChild(clouds, kCloudsZ);

    runAction(shake({{0, 4}, {0, -8}, {4, 0}, {-4, 4}}));
    runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
        // bonusBurst adds 10 before it reads this, so the first bubble shows 200, the next 300.
        chainLevel = 10;
        // The name is the key by which updateWin later unschedules itself.
        schedule([this](float dt) { updateWin(dt); }, 0.1f, "updateWin");
    })}));
}

// Throws count pieces 0.005 s apart, at angles in radians between angleB and angleA. The maximum
// speed comes before the minimum in the parameters.
void BubbleClear::colouredRibbon(engine::Vec2 origin, double angleA, double angleB, int maxSpeed, int minSpeed, int count) {
    playSound("Sounds/sou.mp3");
    playSound("Sounds/huanhu.mp3");
    for (int i = 0; i < count; ++i) {
        // The parameters are captured by value because the calls run after this function has
        // returned.
        runAction(engine::Sequence::create({engine::DelayTime::create(i * 0.005f), engine::CallFunc::create([=, this] {
            auto a = [] { return static_cast<float>(engine::randomInt(3, 10)); };
            auto b = [] { return static_cast<float>(engine::randomInt(5, 14)); };
            std::vector<engine::Vec2> corners;
            float a1 = a(), b1 = b(), a2 = a(), b2 = b(), a3 = a(), b3 = b(), a4 = a(), b4 = b();
            // One corner in each quadrant, listed anticlockwise, so the outline goes round the
            // piece's origin without crossing itself. The body below takes the same corners.
            corners = {{a1, b1}, {-a2, b2}, {-a3, -b3}, {a4, -b4}};
            float red = engine::randomInt(0, 255) / 255.f, green = engine::randomInt(0, 255) / 255.f,
                  blue = engine::randomInt(0, 255) / 255.f;
            engine::Color4F colour{red, green, blue, 1.f};
            engine::DrawNode* piece = engine::DrawNode::create();
            piece->drawPolygon(corners, colour, 0.f, colour);
            piece->setPosition(origin);
            addChild(piece, 91001);
            FallingBodyDef body;
            body.polygon = corners;
            body.restitution = 1;
            body.density = 1;
            body.mass = 1;
            body.category = 2;
            double s = engine::randomInt(minSpeed, maxSpeed);
            // For the right ribbon a draw of 40 gives 135 - 45 * 0.4 = 117 degrees.
            double theta = angleB + (angleA - angleB) * engine::randomInt(0, 100) / 100.0;
            body.velocity = {static_cast<float>(s * std::cos(theta)), static_cast<float>(s * std::sin(theta))};
            FallingBody::add(piece, body);
            float life = engine::randomInt(40, 150) / 100.f;
            // After 0.4 s of fast flight the throw is replaced by a slow drift in a random
            // direction, with damping and a spin of -5 to 5. The piece is removed 0.4 to 1.5 s
            // later. It runs this action itself, so the plain pointer is valid in the call.
            piece->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::CallFunc::create([piece] {
                                                           double r = engine::randomInt(0, 100);
                                                           double phi = 2 * M_PI * engine::randomInt(0, 100) / 100.0;
                                                           FallingBody::setVelocity(piece, {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi))});
                                                           FallingBody::setLinearDamping(piece, 3);
                                                           FallingBody::setAngularVelocity(piece, static_cast<float>(5 - engine::randomInt(0, 10)));
                                                       }),
                                                       engine::DelayTime::create(life), engine::RemoveSelf::create()}));
        })}));
    }
}

// Sweeps the launch direction in steps of 9 degrees as the moves run down: 10 gives 112.5 degrees,
// 9 gives 103.5, 5 gives 67.5, then 4 swings back to 76.5. The pattern repeats every ten moves.
double BubbleClear::bonusAngle(int moves) {
    int k = moves % 10;
    return std::abs(k - 5) * (M_PI / 4) / 5 + 3 * M_PI / 8;
}

void BubbleClear::updateWin(float) {
    GridGeometry g = geometry();
    if (movesLeft > 0) {
        char kind = static_cast<char>('1' + engine::randomInt(0, 5));
        // Row and column -1: the bubble belongs to no grid slot.
        PopCell* bubble = PopCell::createWithType(kind, -1, -1);
        AnimationPool::sizeCircleTo(bubble);
        bubble->setPosition({g.W / 2.f, g.D()});
        addChild(bubble, 998);
        FallingBodyDef body;
        body.radius = g.R();
        body.restitution = 1;
        body.density = 1;
        body.mass = 1;
        body.category = 1;
        // Read before movesLeft is lowered below, so the last bubble flies at the angle for 1, not
        // for 0.
        double alpha = bonusAngle(movesLeft);
        body.velocity = {static_cast<float>(1500 * std::cos(alpha)), static_cast<float>(1500 * std::sin(alpha))};
        FallingBody::add(bubble, body);
        bubble->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.7f), engine::CallFunc::create([this, bubble] { bonusBurst(bubble); })}));
        movesLeft -= 1;
        if (movesLabel) CellArt::setLabelText(movesLabel, std::to_string(movesLeft));
        return;
    }
    if (cellLayer) cellLayer->setVisible(false);
    // Without this the next tick would find movesLeft at 0 again and start another finale.
    unschedule("updateWin");
    if (hudPanel) hudPanel->setVisible(false);
    // The launcher's box goes with the HUD: it would stand empty in the finale.
    if (nextBox) nextBox->setVisible(false);
    if (engine::Node* header = getChildByName("nextHeader")) header->setVisible(false);

    AnimationPool* pool = AnimationPool::getInstance();
    engine::Node* content = pool->content ? static_cast<engine::Node*>(pool->content) : this;
    // The calls below run over a second later; the reference keeps the content layer alive until
    // then.
    engine::RefPtr<engine::Node> stage(content);
    // The last bubble left one tick ago and bursts 0.7 s after launch, 0.6 s into this wait. Its
    // label hides 0.9 s later, at 1.5 s, just when the content layer starts to move down.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), engine::CallFunc::create([this, stage] {
             stage->runAction(shake({{0, 5}, {0, -10}, {5, 0}, {-5, 5}, {0, 5}, {0, -5}, {5, 0}, {-5, 5}}));
             if (fountain) {
                 fountain->setVisible(true);
                 CellArt::playSkeleton(fountain, 0, "animation", false);
             }
         }),
         engine::DelayTime::create(0.3f), engine::CallFunc::create([this, stage] {
             colouredFruit();
             fireWork();
             float h = geometry().H;
             if (engine::Node* clouds = stage->getChildByName(kWinCloudsName)) clouds->setVisible(true);
             stage->runAction(engine::Sequence::create(
                 {engine::EaseSineOut::create(engine::MoveTo::create(0.5f, {0, -h - 100.f})), engine::DelayTime::create(0.5f),
                  engine::CallFunc::create([this] {
                      if (!winDialog) return;
                      winDialog->finalScore = score;
                      // A win earns at least one star, however low the score.
                      if (starsEarned < 1) starsEarned = 1;
                      winDialog->stars = starsEarned;
                      winDialog->gameType = goalType;
                      winDialog->reset();
                      winDialog->setVisible(true);
                      winDialog->showAction();
                  })}));
         })}));
}

void BubbleClear::bonusBurst(PopCell* bubble) {
    chainLevel += 10;
    // Copied before the bubble is cleared, so the label's place does not depend on what clearing
    // does to the bubble.
    engine::Vec2 at = bubble->getPosition();
    bubble->clearBubble();
    if (bubble->scoreLabel) bubble->scoreLabel->setVisible(false);
    char text[16];
    std::snprintf(text, sizeof text, "%d", chainLevel * 10);
    engine::Node* label = CellArt::bitmapLabel(text, std::string("fonts/") + PopCell::scoreFontName(levelNumber) + ".fnt");
    label->setName(kBonusLabelName);
    label->setPosition(at);
    label->setVisible(true);
    label->setScale(0.5f);
    // Name, position and scale are set by now because the placement measures the label's box,
    // which depends on the last two.
    placeBonusLabel(this, label, geometry().W);
    addChild(label, 200);
    // The label rises for 0.9 s, grows during the last 0.2 s of that and hides as the rise ends.
    label->runAction(engine::Spawn::create(
        {engine::MoveBy::create(0.9f, {0, 100}),
         engine::Sequence::create({engine::DelayTime::create(0.7f), engine::ScaleTo::create(0.2f, 0.7f), engine::Hide::create()})}));
}

// Dialogs are added, found and removed through this one choice of parent, so that they are looked
// for where they were put.
engine::Node* BubbleClear::dialogParent() {
    AnimationPool* pool = AnimationPool::getInstance();
    return pool->host ? static_cast<engine::Node*>(pool->host) : this;
}

void BubbleClear::openOutOfMoves() {
    // Takes the goal text as the HUD shows it at this moment; without a progress label the dialog
    // gets an empty string.
    std::string goalText = progressLabel ? CellArt::labelText(progressLabel) : std::string();
    if (StepLayer* dialog = StepLayer::createWithType(goalType, goalText))
        dialogParent()->addChild(dialog, kOutOfMovesZ, kOutOfMovesTag);
    SDKUtil::getInstance()->loadInterstitial(INTERS_LEAVE_LEVEL);
}
