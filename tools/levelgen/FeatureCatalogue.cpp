/*
 * Holds the fixed table of features and finds one feature's row in it by a linear search.
 */
#include "tools/levelgen/LevelTypes.h"

#include <stdexcept>

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Rows stand in ascending order of their last number.
const std::vector<FeatureInfo>& featureCatalogue()
{
    static const std::vector<FeatureInfo> catalogue = {
        {Feature::Bomb, "bomb", 4},
        {Feature::Spirit, "spirit", 8},
        {Feature::Stone, "stone", 10},
        {Feature::Vine, "vine", 15},
        {Feature::Nail, "nail", 20},
        {Feature::Missile, "missile", 25},
        {Feature::Chameleon, "chameleon", 30},
        {Feature::Turntable, "turntable", 41},
        {Feature::Pinecone, "pinecone", 61},
        {Feature::Spider, "spider", 81},
        {Feature::Cloud, "cloud", 91},
        {Feature::Transparent, "transparent", 101},
        {Feature::SpiritHouse, "spiritHouse", 121},
        {Feature::Ice, "ice", 141},
        {Feature::Firecracker, "firecracker", 161},
        {Feature::Egg, "egg", 181},
        {Feature::DoubleLayer, "double", 201},
        {Feature::Radial, "radial", 221},
        {Feature::Bat, "bat", 241},
    };
    return catalogue;
}

const FeatureInfo& featureInfo(Feature feature)
{
    for (const FeatureInfo& info : featureCatalogue()) {
        if (info.feature == feature) {
            return info;
        }
    }
    // A Feature value without a row ends here, so a new one needs a row above before it is looked
    // up.
    throw std::logic_error("feature missing from the catalogue");
}
