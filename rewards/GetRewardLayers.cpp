/*
 * Grants rewards and then shows them. Both ways of creating the dialog fill rewards_ and meet in
 * start, which grants the records before it shows or schedules anything, then arranges one
 * showPrize per record and a final fade and removal. showPrize builds two short-lived nodes, the
 * prize and the rays behind it, which animate and remove themselves. Granting needs no node, so
 * grant also works without a dialog.
 */
#include "rewards/GetRewardLayers.h"

#include <cstdio>

#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "progress/LifeSystem.h"
#include "progress/StoreKeys.h"
#include "rewards/GetReward.h"

namespace {

constexpr const char* kRaysArmature = "jiangli";
constexpr const char* kRaysFile = "Animations/daojuzhanshi/jiangli.ExportJson";
constexpr int kRaysZ = 1;
constexpr int kPrizeZ = 2;

/// The prize's picture; the unlimited periods have a picture of their own
/// when they come in a list.
engine::Node* prizePicture(REWARD_TYPE kind, bool fromList) {
    switch (kind) {
        case REWARD_COIN: {
            engine::Node* coin = CellArt::fileSprite("CSBs/LevelButtons/coin.png");
            coin->setScale(0.5f);
            return coin;
        }
        case REWARD_COLOR: return CellArt::fileSprite("colorBall.png");
        case REWARD_VINE: return CellArt::fileSprite("Vine.png");
        case REWARD_BOMB: return CellArt::fileSprite("Bomb.png");
        case REWARD_LIFE: return CellArt::fileSprite("CSBs/LevelButtons/heart.png");
        case REWARD_TWO_HOURS:
            return fromList ? CellArt::fileSprite("CSBs/LifeRecouse/unlimited.png") : CellArt::frameSprite("spinHeart2h.png");
        case REWARD_THIRTY_MINUTES:
            return fromList ? CellArt::fileSprite("CSBs/LifeRecouse/unlimited.png") : CellArt::frameSprite("spinHeart30min.png");
    }
    // A value outside the enum ends up here and gets an empty node, so showPrize still has a child
    // to add.
    return engine::Node::create();
}

/// The rays behind a prize; read on first use when no loading screen has
/// read them yet.
engine::Node* rays() {
    engine::ArmatureCache& cache = engine::ArmatureCache::getInstance();
    if (!cache.getArmatureData(kRaysArmature)) cache.addArmatureFile(kRaysFile);
    return CellArt::armature(kRaysArmature);
}

}  // namespace

GetRewardLayers* GetRewardLayers::createWithType(REWARD_TYPE kind, int amount) {
    return engine::createWith(new GetRewardLayers(),
                              [kind, amount](GetRewardLayers& layer) { return layer.initWithType(kind, amount); });
}

GetRewardLayers* GetRewardLayers::createWithType(const std::vector<GetReward*>& rewards) {
    return engine::createWith(new GetRewardLayers(), [&rewards](GetRewardLayers& layer) { return layer.initWithType(rewards); });
}

bool GetRewardLayers::initWithType(REWARD_TYPE kind, int amount) {
    // Returning here leaves start uncalled, so a layer whose base fails to set up has granted
    // nothing.
    if (!BaseLayer::init()) return false;
    rewards_.emplace_back(GetReward::create(kind, amount));
    return start(false);
}

bool GetRewardLayers::initWithType(const std::vector<GetReward*>& rewards) {
    if (!BaseLayer::init()) return false;
    // Null entries are skipped, so prize numbers and timings follow the kept records: the list A,
    // null, B shows B as prize 1, at 3 s.
    for (GetReward* reward : rewards)
        if (reward) rewards_.emplace_back(reward);
    return start(true);
}

bool GetRewardLayers::start(bool fromList) {
    // An empty list leaves kind_ and amount_ at REWARD_COIN and 0. No prize is shown, and the
    // closing sequence below has a delay of 0 and goes straight to the fade.
    if (!rewards_.empty()) {
        kind_ = rewards_.front()->kind;
        amount_ = rewards_.front()->amount;
    }
    // Everything is granted now; the showing only follows.
    for (const auto& reward : rewards_) grant(reward->kind, reward->amount);
    // Lets the fade at the end reach the children; without it FadeOut would change the opacity of
    // the layer alone.
    setCascadeOpacityEnabled(true);
    for (size_t k = 0; k < rewards_.size(); ++k) {
        if (k == 0) {
            showPrize(0, fromList);
            continue;
        }
        // k is captured by value because the loop has ended by the time the call runs.
        runAction(engine::Sequence::create({engine::DelayTime::create(kShowSeconds * static_cast<float>(k)),
                                            engine::CallFunc::create([this, k, fromList] { showPrize(k, fromList); })}));
    }
    // Runs beside the sequences above. With three rewards the prizes start at 0, 3 and 6 s, the
    // fade at 9 s, and the layer removes itself at 9.7 s.
    runAction(engine::Sequence::create({engine::DelayTime::create(kShowSeconds * static_cast<float>(rewards_.size())),
                                        engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
    return true;
}

void GetRewardLayers::showPrize(size_t k, bool fromList) {
    const GetReward& reward = *rewards_[k];
    if (engine::KeyValueStore::getInstance().getBoolForKey(StoreKey::soundOn, true))
        engine::AudioEngine::getInstance().playEffect("Sounds/reward.mp3");
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Vec2 centre{visible.width / 2.f, visible.height / 2.f};

    engine::Node* prize = engine::Node::create();
    prize->setName("reward" + std::to_string(k));
    prize->setCascadeOpacityEnabled(true);
    prize->setPosition(centre);
    prize->addChild(prizePicture(reward.kind, fromList));
    engine::Node* amount = CellArt::bitmapLabel(amountText(reward.kind, reward.amount), "fonts/daoju.fnt");
    amount->setName("amount");
    amount->setPosition({40.f, -20.f});
    prize->addChild(amount, 1);
    // The prize pops up from nothing with a squash and a stretch. The steps add up to 0.3 s in,
    // 2.5 s held and 0.2 s out. That is 3 s, the same as kShowSeconds, so one prize leaves as the
    // next appears; the numbers have to change together.
    prize->setScale(0.f);
    prize->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.8f, 1.2f), engine::ScaleTo::create(0.1f, 1.35f, 1.65f),
         engine::ScaleTo::create(0.1f, 1.5f, 1.5f), engine::DelayTime::create(2.5f), engine::ScaleTo::create(0.1f, 1.8f, 1.8f),
         engine::ScaleTo::create(0.1f, 0.f, 0.f), engine::RemoveSelf::create()}));
    addChild(prize, kPrizeZ);

    engine::Node* shine = rays();
    shine->setName("rays");
    shine->setPosition(centre);
    CellArt::playArmature(shine, 1);
    // 2.8 + 0.1 + 0.1 s is again 3 s, so the rays go together with their prize.
    shine->runAction(engine::Sequence::create({engine::DelayTime::create(2.8f), engine::ScaleTo::create(0.1f, 1.2f),
                                               engine::ScaleTo::create(0.1f, 0.f), engine::RemoveSelf::create()}));
    addChild(shine, kRaysZ);
}

std::string GetRewardLayers::amountText(REWARD_TYPE kind, int amount) {
    if (kind == REWARD_TWO_HOURS || kind == REWARD_THIRTY_MINUTES) return " ";
    // Large enough for a 32-bit int: "-2147483648" takes 11 characters and the terminator one
    // more.
    char text[16];
    std::snprintf(text, sizeof text, "%d", amount);
    return text;
}

void GetRewardLayers::grant(REWARD_TYPE kind, int amount) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // A key not stored yet counts as 0, and the amount is added to what is there: 20 coins and a
    // reward of 5 give 25.
    auto add = [&store](const char* key, int n) { store.setIntegerForKey(key, store.getIntegerForKey(key, 0) + n); };
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    switch (kind) {
        // For the stored kinds the write comes before the notification, so an observer that reads
        // the total when called finds the new one.
        case REWARD_COIN:
            add(StoreKey::Coin, amount);
            centre.postNotification("_coin_reward");
            break;
        case REWARD_COLOR:
            add(StoreKey::PROP_COLOR, amount);
            centre.postNotification("_color_reward");
            break;
        case REWARD_VINE:
            add(StoreKey::PROP_VINE, amount);
            centre.postNotification("_vine_reward");
            break;
        case REWARD_BOMB:
            add(StoreKey::PROP_BOMB, amount);
            centre.postNotification("_bomb_reward");
            break;
        case REWARD_LIFE: LifeSystem::getInstance()->addLife(amount); break;
        // The two periods ignore amount; their lengths are up to LifeSystem.
        case REWARD_TWO_HOURS: LifeSystem::getInstance()->setTwoHour(); break;
        case REWARD_THIRTY_MINUTES: LifeSystem::getInstance()->set30Min(); break;
    }
}
