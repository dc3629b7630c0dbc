#include "rewards/GetRewardLayers.h"

#include "engine/actions/Actions.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/NotificationCenter.h"
#include "progress/LifeSystem.h"
#include "progress/StoreKeys.h"

GetRewardLayers* GetRewardLayers::createWithType(REWARD_TYPE kind, int amount) {
    return engine::createWith(new GetRewardLayers(),
                              [kind, amount](GetRewardLayers& layer) { return layer.initWithType(kind, amount); });
}

bool GetRewardLayers::initWithType(REWARD_TYPE kind, int amount) {
    if (!Layer::init()) return false;
    kind_ = kind;
    amount_ = amount;
    grant(kind, amount);
    runAction(engine::Sequence::create({engine::DelayTime::create(kLifetime), engine::RemoveSelf::create()}));
    return true;
}

void GetRewardLayers::grant(REWARD_TYPE kind, int amount) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    auto add = [&store](const char* key, int n) { store.setIntegerForKey(key, store.getIntegerForKey(key, 0) + n); };
    switch (kind) {
        case REWARD_COIN:
            add(StoreKey::Coin, amount);
            engine::NotificationCenter::getInstance().postNotification("_coin_reward");
            break;
        case REWARD_COLOR:
            add(StoreKey::PROP_COLOR, amount);
            engine::NotificationCenter::getInstance().postNotification("_color_reward");
            break;
        case REWARD_VINE:
            add(StoreKey::PROP_VINE, amount);
            engine::NotificationCenter::getInstance().postNotification("_vine_reward");
            break;
        case REWARD_BOMB:
            add(StoreKey::PROP_BOMB, amount);
            engine::NotificationCenter::getInstance().postNotification("_bomb_reward");
            break;
        case REWARD_LIFE: LifeSystem::getInstance()->addLife(amount); break;
        case REWARD_TWO_HOURS: LifeSystem::getInstance()->setTwoHour(); break;
        case REWARD_THIRTY_MINUTES: LifeSystem::getInstance()->set30Min(); break;
    }
}
