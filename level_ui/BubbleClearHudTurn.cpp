/*
 * Turns the board's counters into feedback: praiseLevel picks a word and a sound, score drives the
 * bar and sends off stars, and the finale scatters bursts at random. The effects are action
 * sequences that run by themselves, so the callers do not wait for them. starsEarned carries over
 * between calls of updateProgress, which stops a star from flying twice; starScores must be loaded
 * before that call.
 */
#include <cstdio>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ProgressTimer.h"

// What the heads-up display shows of a turn: the praise of the last burst,
// the progress bar and its stars, and the fireworks of the finale.

namespace {

bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }
void playSound(const char* path) {
    if (soundOn()) engine::AudioEngine::getInstance().playEffect(path, false, 1.f, 0.f, 1.f);
}

}  // namespace

// Levels outside 1 to 3 give nullptr, which addGoodUI takes as nothing to praise.
const char* BubbleClear::praiseWord(int level) {
    switch (level) {
        case 1: return "good.png";
        case 2: return "nice.png";
        case 3: return "wonderfull.png";
        default: return nullptr;
    }
}

const char* BubbleClear::praiseSound(int level) {
    switch (level) {
        case 1: return "Sounds/good.mp3";
        case 2: return "Sounds/nice.ogg";
        case 3: return "Sounds/excellent.mp3";
        default: return nullptr;
    }
}

void BubbleClear::addGoodUI() {
    const char* word = praiseWord(praiseLevel);
    if (!word || !hudPanel) return;
    GridGeometry g = geometry();
    engine::Node* picture = CellArt::frameSprite(word);
    picture->setPosition({g.W / 2.f, g.H / 2.f});
    picture->setScale(0.f);
    // 0.1 + 0.1 + 1 + 0.1 + 0.1 makes 1.4 seconds from the first growth to removal, unless a touch
    // cuts it short.
    picture->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 2.4f), engine::ScaleTo::create(0.1f, 2.0f), engine::DelayTime::create(1.f),
         engine::ScaleTo::create(0.1f, 2.4f), engine::ScaleTo::create(0.1f, 0.f), engine::RemoveSelf::create()}));
    // The word stands in the middle of the board, where the next aiming line
    // runs: it gives way as soon as the player puts a finger down to aim.
    picture->schedule(
        [picture](float) {
            BubbleClear* board = AnimationPool::getInstance()->board;
            if (!board || !board->touchDown) return;
            // Unscheduled so that this happens once; otherwise the next frame with the finger down
            // would stop the shrink and start it again.
            picture->unschedule("praiseGivesWay");
            // The old sequence would go on setting the scale against the new shrink.
            picture->stopAllActions();
            picture->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.f), engine::RemoveSelf::create()}));
        },
        0.f, "praiseGivesWay");
    hudPanel->addChild(picture, 1000);
    // praiseSound knows the same levels as praiseWord, so the path is not null here.
    playSound(praiseSound(praiseLevel));
}

void BubbleClear::updateProgress() {
    // The third threshold is the full bar: at 3000, a score of 1500 gives 50 percent. A threshold
    // of zero leaves the bar empty instead of dividing by it.
    float t3 = static_cast<float>(starScores[2]);
    if (auto* bar = dynamic_cast<engine::ProgressTimer*>(progressBar))
        bar->setPercentage(t3 > 0 ? static_cast<float>(score) / t3 * 100.f : 0.f);

    GridGeometry g = geometry();
    auto fly = [&](int i) {
        if (!topBar) return;
        engine::Node* star = CellArt::frameSprite("ScoreStar.png");
        // Positions are in the top bar's own space, so a negative y lies below the bar.
        star->setPosition({g.W / 2.f, -g.H / 2.f});
        star->setScale(i == 2 ? 0.8f : 0.1f);
        topBar->addChild(star, 10000);
        engine::BezierConfig path;
        // The third star swings out to the right, the first two to the left.
        if (i == 2) {
            path.controlPoint_1 = {3.f * g.W / 4.f, -g.H / 2.f - 100.f};
            path.controlPoint_2 = {g.W, -g.H / 4.f};
        } else {
            path.controlPoint_1 = {g.W / 4.f, -g.H / 2.f - 100.f};
            path.controlPoint_2 = {0.f, -g.H / 4.f};
        }
        path.endPosition = starMarkPosition(i);
        // The flight takes 1.9 seconds in all. 1080 degrees is three whole turns, so the star
        // lands upright, and since no step removes it, it stays on its mark.
        star->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, 1.f), engine::ScaleTo::create(0.2f, 0.8f), engine::DelayTime::create(0.3f),
             // The three run side by side over the same second, each eased alike.
             engine::Spawn::create({engine::EaseSineIn::create(engine::BezierTo::create(1.f, path)),
                                    engine::EaseSineIn::create(engine::RotateBy::create(1.f, 1080.f)),
                                    engine::EaseSineIn::create(engine::ScaleTo::create(1.f, 0.2f))}),
             engine::ScaleTo::create(0.1f, 0.25f), engine::ScaleTo::create(0.1f, 0.2f)}));
    };
    // One score can pass several thresholds: their stars fly together.
    while (starsEarned < 3 && score >= starScores[static_cast<size_t>(starsEarned)]) {
        fly(starsEarned);
        // With thresholds 1000, 2000 and 3000 and a score of 2500, stars 0 and 1 fly and the count
        // stops at 2, where the next call resumes.
        ++starsEarned;
    }
}

void BubbleClear::fireWork() {
    playSound("Sounds/firework.mp3");
    GridGeometry g = geometry();
    for (int i = 0; i < 20; ++i) {
        // Steps of 0.05 seconds between 0 and 5: a draw of 50 waits 2.5 seconds.
        float delay = static_cast<float>(engine::randomInt(0, 100)) / 20.f;
        runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([this, g] {
            // Looked up when the burst starts, not when it is planned; the board itself stands in
            // when there is no content layer.
            engine::Node* layer = AnimationPool::getInstance()->content;
            if (!layer) layer = this;
            engine::Node* burst = CellArt::armature("yanhuateixiao");
            float x = static_cast<float>(engine::randomInt(0, static_cast<int>(g.W)));
            float y = static_cast<float>(engine::randomInt(0, static_cast<int>(g.H))) + 1.5f * g.H;
            burst->setPosition({x, y});
            // The scale lies between 1 and 2: a draw of 75 gives 1.5.
            burst->setScale(2.f * static_cast<float>(engine::randomInt(50, 100)) / 100.f);
            layer->addChild(burst, 100);
            CellArt::playArmature(burst, 0);
            int r = engine::randomInt(100, 255), gr = engine::randomInt(100, 255), b = engine::randomInt(100, 255);
            burst->setColor(engine::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(gr), static_cast<uint8_t>(b)));
            burst->runAction(engine::Sequence::create({engine::DelayTime::create(1.5f), engine::RemoveSelf::create()}));
        })}));
    }
}
