#pragma once

#include "tools/levelgen/Adjustments.h"
#include "tools/levelgen/LevelTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

// What a level is to hold, decided before any slot is filled.
struct LevelPlan {
    int level = 0;
    int section = 0;     // 0..6, forty levels each
    int position = 0;    // 0..39 within the section
    double difficulty = 0.0; // 0 easiest .. 1 hardest
    int goalType = GoalBirds;
    int colours = 3;
    int rows = 8;
    int birds = 0;
    std::optional<Feature> introduced; // the feature this level's page shows
    std::vector<Feature> features;     // introduced one first, then the rest
    bool presetLauncher = false;       // the first shots are fixed to teach the page
};

// Difficulty rises through each section of forty, with a breather after every
// tenth level and on levels that introduce something new.
double levelDifficulty(int level);

bool isWaterLevel(int level);

// Plans all levels. The feature schedule draws from a stream of its own, so
// adjusting one level never changes what the others hold.
std::vector<LevelPlan> planLevels(std::uint64_t seed, const Adjustments& adjustments);
