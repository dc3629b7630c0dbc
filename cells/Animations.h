#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

/// Kinds of pooled effect nodes.
enum GAME_EFF_TYPE : int32_t {
    GAME_EFF_BURST = 0,
    GAME_EFF_BOMB = 1,
    GAME_EFF_SUPER_BOMB = 2,
    GAME_EFF_BIRD_1 = 3,  // 3..8: the flying bird of colour '1'..'6'
    GAME_EFF_BIRD_6 = 8,
    GAME_EFF_BIRD_STARS = 9,
    GAME_EFF_SPIDER = 10,
    GAME_EFF_ICE = 11,
    GAME_EFF_SPIRIT = 12,
    GAME_EFF_NONE = 13,
    GAME_EFF_TRANSPARENT = 14,
    GAME_EFF_CHAMELEON = 15,
    GAME_EFF_NAIL = 16,
    GAME_EFF_PINECONE = 17,
    GAME_EFF_PINECONE_FRUIT = 18,
    GAME_EFF_SPIRIT_HOUSE = 19,
    GAME_EFF_HOUSE_SPIRIT = 20,
    GAME_EFF_FIRECRACKER = 21,
    GAME_EFF_FIREWORK = 22,
    GAME_EFF_EGG = 23,
    GAME_EFF_RADIAL = 24,
    GAME_EFF_BAT = 25,
};

/// A reusable effect node of one kind. Every kind but the empty one keeps an
/// extra reference on itself, so it survives being taken off its parent and
/// stays in the pool for the next user.
class Animations : public engine::Node {
public:
    ENGINE_NODE_TYPE(Animations)
    static Animations* createWithType(GAME_EFF_TYPE type);
    virtual bool initWithType(GAME_EFF_TYPE type);

    void playAction();
    void playWait();
    void playFly();

    bool inUse = false;
    engine::Node* burstArmature = nullptr;
    engine::Node* burstParticle = nullptr;
    engine::Node* blastArmature = nullptr;
    GAME_EFF_TYPE kind = GAME_EFF_BURST;
    engine::Node* skeleton = nullptr;
    engine::Node* particleA = nullptr;
    engine::Node* particleB = nullptr;
    engine::Node* armature = nullptr;
    engine::Vec2 targetPosition;
    float targetSlot[2] = {0, 0};
    /// The cell layer of the level the effect was made for (see AnimationPool).
    const void* poolOwner = nullptr;
    /// Kind 22's second explosion parts (hidden until it plays).
    engine::Node* fireworkRocket = nullptr;
    engine::Node* fireworkBlast = nullptr;
};
