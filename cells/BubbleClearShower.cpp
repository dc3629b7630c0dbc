/*
 * Throws thirty bubble sprites up from below the middle of the screen and lets them drift and
 * fade. Each one gets a random frame, direction, speed, delay and spin, then runs a single action
 * sequence that ends by removing it, so nothing has to track or clean up the sprites afterwards.
 */
#include <cmath>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

// The shower of coloured bubbles that bursts up from the bottom of the
// screen when the level is won.

void BubbleClear::colouredFruit() {
    GridGeometry g = geometry();
    AnimationPool* pool = AnimationPool::getInstance();
    engine::Node* layer = pool->content ? static_cast<engine::Node*>(pool->content) : static_cast<engine::Node*>(this);
    for (int i = 0; i < 30; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "PopColor%c.png", static_cast<char>('0' + engine::randomInt(1, 6)));
        engine::Node* bubble = CellArt::frameSprite(frame);
        bubble->setPosition({g.W / 2.f, -50.f});
        // Size grows with the index in two bands: 0.5 to about 0.79 for i = 0 to 22, then about
        // 1.81 to 1.97 for i = 23 to 29. The z-order grows with i too, so the few large bubbles
        // are drawn in front of the small ones.
        float scale = i < 23 ? i * 0.4f / 30.f + 0.5f : i * 0.8f / 30.f + 1.2f;
        bubble->setScale(scale);
        layer->addChild(bubble, 39974 + i);

        // A fan of 45 degrees centred on straight up: a draw of 0 gives 67.5 degrees, 50 gives 90
        // and 100 gives 112.5.
        double angle = engine::randomInt(0, 100) * (M_PI / 4) / 100.0 + 3 * M_PI / 8;
        int speed = engine::randomInt(400, 1200);
        float t = static_cast<float>(engine::randomInt(50, 150)) / 100.f;
        float delay = static_cast<float>(engine::randomInt(0, 20)) / 100.f;
        float spinA = static_cast<float>(engine::randomInt(0, 180));
        float spinB = static_cast<float>(engine::randomInt(0, 180));
        float dx = static_cast<float>(engine::randomInt(50, 150) - 100);
        float dy = static_cast<float>(engine::randomInt(50, 150) - 100);
        engine::Vec2 top{g.W / 2.f + speed * static_cast<float>(std::cos(angle)), g.H + 100.f + speed * static_cast<float>(std::sin(angle))};
        // The fade waits t and then takes 0.5 s, so it ends together with the spin and growth of t
        // + 0.5 s. RemoveSelf has to stay last, or the sprite would go before it has faded.
        bubble->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::Spawn::create({engine::EaseSineOut::create(engine::MoveTo::create(0.5f, top)), engine::RotateBy::create(0.5f, spinA),
                                    engine::ScaleTo::create(0.5f, scale * 1.2f)}),
             engine::Spawn::create({engine::MoveBy::create(t, {dx, dy}), engine::RotateBy::create(t + 0.5f, spinB),
                                    engine::ScaleTo::create(t + 0.5f, scale * 1.44f),
                                    engine::Sequence::create({engine::DelayTime::create(t), engine::FadeOut::create(0.5f)})}),
             engine::RemoveSelf::create()}));
    }
}
