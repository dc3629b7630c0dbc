/*
 * Builds the armatures, particles or skeleton of one effect kind as child nodes and plays them on
 * request. initWithType stores the kind and fills just the part pointers that kind uses; the rest
 * stay null. playAction, playWait and playFly switch on the same kind and rely on those pointers,
 * so a case added to one of them needs its parts created in initWithType. A kind without a case in
 * a play method is left alone by it.
 */
#include "cells/Animations.h"

#include <string>

#include "cells/CellArt.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"

Animations* Animations::createWithType(GAME_EFF_TYPE type) {
    return engine::createWith(new Animations(), [&](Animations& effect) {
        if (!effect.init()) return false;
        effect.initWithType(type);
        return true;
    });
}

bool Animations::initWithType(GAME_EFF_TYPE type) {
    kind = type;
    float w = engine::Director::getInstance().getVisibleSize().width;
    // Scale for art drawn 50 wide to fill one of 12 cells across the view: a width of 600 gives 1,
    // a width of 750 gives 1.25.
    float c = w / 12.f / 50.f;
    auto addArmature = [&](const char* name, float scale, int z) {
        engine::Node* node = CellArt::armature(name);
        node->setScale(scale);
        addChild(node, z);
        return node;
    };
    auto addParticle = [&](const char* plist, int z) {
        engine::Node* node = CellArt::particle(plist);
        addChild(node, z);
        return node;
    };
    // A case that breaks reaches the retain at the end; one that returns skips it, and
    // AnimationPool::make then has to add that reference itself, as it does for the empty kind.
    switch (type) {
        case GAME_EFF_BURST:
            burstArmature = addArmature("jichuxiao", 2.0f, 100);
            burstParticle = addParticle("Plists/jichuxiaolizi.plist", 0);
            break;
        case GAME_EFF_BOMB:
            blastArmature = addArmature("baozha002", 0.6f, 111);
            particleA = addParticle("Plists/yanhuashankai1.plist", 100);
            particleB = addParticle("Plists/yanhuashankai2.plist", 101);
            break;
        case GAME_EFF_SUPER_BOMB:
            blastArmature = addArmature("baozhateixiao04", 4.0f, 111);
            particleA = addParticle("Plists/baozhateixiaolizi01.plist", 100);
            particleB = addParticle("Plists/baozhateixiaolizi02.plist", 101);
            break;
        case GAME_EFF_BIRD_STARS:
            particleA = addParticle("Animations/birdFly/xingxing.plist", 100);
            particleB = addParticle("Animations/birdFly/xiaoniaofeibaidian.plist", 101);
            break;
        case GAME_EFF_SPIDER: armature = addArmature("zhizhupadonghua", 1.f, 111); break;
        case GAME_EFF_ICE:
            armature = addArmature("bingkuaiyanwu", c * 2.2f, 111);
            // The offset carries the same 2.2 * c as the scale, so the art keeps its place in the
            // cell at any view width. With c = 1 it is (-0.66, 1.43).
            armature->setPosition({-0.3f * 2.2f * c, 0.65f * 2.2f * c});
            break;
        case GAME_EFF_SPIRIT:
            armature = addArmature("jinglin", 1.f, 111);
            particleA = addParticle("Plists/tuiweilizi.plist", 100);
            // Stays hidden until playFly shows it.
            particleA->setVisible(false);
            break;
        case GAME_EFF_NONE: return true;  // empty, and not kept by an extra reference
        case GAME_EFF_TRANSPARENT: particleA = addParticle("Plists/paopaozha.plist", 100); break;
        case GAME_EFF_CHAMELEON: armature = addArmature("bianse", c, 111); break;
        case GAME_EFF_NAIL: armature = addArmature("zhizhuwang", 1.f, 111); break;
        case GAME_EFF_PINECONE: armature = addArmature("lanzi2", c, 111); break;
        case GAME_EFF_PINECONE_FRUIT: armature = addArmature("lanzi3", c, 111); break;
        case GAME_EFF_SPIRIT_HOUSE:
            armature = addArmature("jinlixiaowo", c, 111);
            particleA = addParticle("Plists/liwupengchu.plist", 100);
            particleA->setVisible(false);
            break;
        case GAME_EFF_HOUSE_SPIRIT: armature = addArmature("jinglin23456", 0.8f, 111); break;
        case GAME_EFF_FIRECRACKER: armature = addArmature("baozhu1", c * 5.f * 0.125f, 111); break;
        case GAME_EFF_FIREWORK: {
            armature = addArmature("yanhua2", 3.0f, 111);
            // The colour is drawn once, at creation, so a firework taken from the pool again keeps
            // it.
            armature->setColor(engine::Color3B(static_cast<uint8_t>(engine::randomReal(0, 255)),
                                               static_cast<uint8_t>(engine::randomReal(0, 255)),
                                               static_cast<uint8_t>(engine::randomReal(0, 255))));
            particleA = addParticle("Plists/huojian.plist", 100);
            particleA->setVisible(false);
            fireworkBlast = addArmature("baozha002", 0.6f, 99);
            // This blast and particleB wait hidden until playAction shows them.
            fireworkBlast->setVisible(false);
            particleB = addParticle("Plists/yanhuashankai2.plist", 99);
            particleB->setVisible(false);
            break;
        }
        case GAME_EFF_EGG: armature = addArmature("dandan", w / 12.f / 69.f, 111); break;
        case GAME_EFF_RADIAL: armature = addArmature("xuanzhuanhuojian", c, 111); break;
        case GAME_EFF_BAT: {
            // This art is scaled from a width of 76 instead of 50, and the offset follows the same
            // scale: a view 912 wide gives 1 and an offset of (2, 28.5).
            float s = w / 12.f / 76.f;
            armature = addArmature("bianfu", s, 111);
            armature->setPosition({2.f * s, 28.5f * s});
            break;
        }
        default:
            if (type >= GAME_EFF_BIRD_1 && type <= GAME_EFF_BIRD_6) {
                // Turns kinds 3 to 8 into 1 to 6, so kind 5 loads feiniao3.json and
                // feiniao3.atlas.
                int colour = type - GAME_EFF_BIRD_1 + 1;
                std::string base = "Animations/feiniao" + std::to_string(colour);
                skeleton = CellArt::skeleton(base + ".json", base + ".atlas", 0.6f);
                CellArt::setSkeletonTimeScale(skeleton, 1.5f);
                addChild(skeleton);
            }
            break;
    }
    retain();  // the pool's hold: the effect outlives its parent cell
    return true;
}

// Plays the kind's main animation; particles are restarted because a reused effect may have run
// them before. Pinecones, pinecone fruit, house spirits and the empty kind have no case and do
// nothing.
void Animations::playAction() {
    switch (kind) {
        case GAME_EFF_BURST:
            CellArt::playArmature(burstArmature, 0);
            CellArt::restartParticle(burstParticle);
            break;
        case GAME_EFF_BOMB:
        case GAME_EFF_SUPER_BOMB:
            CellArt::restartParticle(particleA);
            CellArt::restartParticle(particleB);
            CellArt::playArmature(blastArmature, 0);
            break;
        case GAME_EFF_BIRD_STARS:
            CellArt::restartParticle(particleA);
            CellArt::restartParticle(particleB);
            break;
        case GAME_EFF_SPIDER: CellArt::playArmature(armature, 2); break;
        case GAME_EFF_ICE:
        case GAME_EFF_NAIL:
        case GAME_EFF_FIRECRACKER:
        case GAME_EFF_EGG:
        case GAME_EFF_RADIAL: CellArt::playArmature(armature, 1); break;
        case GAME_EFF_SPIRIT: CellArt::playArmature(armature, 4); break;
        case GAME_EFF_TRANSPARENT: CellArt::restartParticle(particleA); break;
        case GAME_EFF_CHAMELEON: CellArt::playArmature(armature, 0); break;
        case GAME_EFF_SPIRIT_HOUSE:
            CellArt::playArmature(armature, 1);
            // initWithType hid this, so it is shown before it restarts.
            particleA->setVisible(true);
            CellArt::restartParticle(particleA);
            break;
        case GAME_EFF_FIREWORK:
            fireworkBlast->setVisible(true);
            CellArt::playArmature(armature, 0);
            CellArt::playArmature(fireworkBlast, 0);
            particleB->setVisible(true);
            CellArt::restartParticle(particleB);
            break;
        case GAME_EFF_BAT: CellArt::playArmature(armature, 3); break;
        default:
            if (kind >= GAME_EFF_BIRD_1 && kind <= GAME_EFF_BIRD_6) CellArt::playSkeleton(skeleton, 0, "feixiang", true);
            break;
    }
}

// Index 0 is the waiting animation of the kinds listed together below. Bursts, both bombs, birds,
// bird stars, the transparent kind and the empty kind have none and are left as they are.
void Animations::playWait() {
    switch (kind) {
        case GAME_EFF_SPIRIT:
        // The index is drawn anew at each call, so several spirits or bats need not wait in step.
        case GAME_EFF_BAT: CellArt::playArmature(armature, engine::randomInt(0, 2)); break;
        case GAME_EFF_SPIDER:
        case GAME_EFF_ICE:
        case GAME_EFF_CHAMELEON:
        case GAME_EFF_NAIL:
        case GAME_EFF_PINECONE:
        case GAME_EFF_PINECONE_FRUIT:
        case GAME_EFF_SPIRIT_HOUSE:
        case GAME_EFF_HOUSE_SPIRIT:
        case GAME_EFF_FIRECRACKER:
        case GAME_EFF_FIREWORK:
        case GAME_EFF_EGG:
        case GAME_EFF_RADIAL: CellArt::playArmature(armature, 0); break;
        default: break;
    }
}

void Animations::playFly() {
    // Other kinds stop here, as their armature or particleA may be null: an egg has no particles,
    // a burst sets neither pointer.
    if (kind != GAME_EFF_SPIRIT) return;
    CellArt::playArmature(armature, 3);
    particleA->setVisible(true);
}
