#pragma once

#include <array>
#include <string>
#include <vector>

// The special kinds and overlays a level can hold beside colour bubbles and
// birds, in the order their tutorial pages introduce them.
enum class Feature {
    Bomb,
    Spirit,
    Stone,
    Vine,
    Nail,
    Missile,
    Chameleon,
    Turntable,
    Pinecone,
    Spider,
    Cloud,
    Transparent,
    SpiritHouse,
    Ice,
    Firecracker,
    Egg,
    DoubleLayer,
    Radial,
    Bat,
};

struct FeatureInfo {
    Feature feature;
    const char* name;
    int firstLevel; // the level whose tutorial page shows it
};

// Every feature with its first level, in introduction order.
const std::vector<FeatureInfo>& featureCatalogue();
const FeatureInfo& featureInfo(Feature feature);

constexpr int kLevelCount = 280;
constexpr int kColumns = 12;
constexpr int kMaxRows = 60;
constexpr int kSectionLength = 40;

enum GoalType { GoalBirds = 1, GoalWater = 2 };

// One overlay string on one slot, as "xml/levelSpecial.xml" lists it.
struct SlotSpecial {
    int row = 0;
    int col = 0;
    std::string type;
};

// Everything the four level files say about one level.
struct LevelData {
    int number = 0;
    int goalType = GoalBirds;
    int steps = 0;
    std::array<int, 3> stars{};
    std::vector<std::string> rows; // each exactly 12 kind codes, '0' empty
    std::vector<SlotSpecial> specials;
    std::string preset; // launcher kinds in firing order; empty for none
};
