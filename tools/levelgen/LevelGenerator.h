#pragma once

#include "tools/levelgen/Adjustments.h"
#include "tools/levelgen/LevelTypes.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint64_t kDefaultSeed = 4242;

// Makes all levels from a seed and the designer's adjustments. The same
// inputs give the same levels on every run and every machine.
std::vector<LevelData> generateLevels(std::uint64_t seed, const Adjustments& adjustments);

// The text of the four level files.
struct LevelFiles {
    std::string layouts;  // xml/Tindleweft.xml
    std::string specials; // xml/levelSpecial.xml
    std::string scores;   // xml/BubbleScore.xml
    std::string presets;  // xml/PopDead.xml
};

LevelFiles renderLevelFiles(const std::vector<LevelData>& levels, std::uint64_t seed);

// Writes the four files into a directory, each through a temporary file and a
// rename, so an interrupted run never leaves a half-written level file.
// Throws std::runtime_error when a file cannot be written.
void writeLevelFiles(const LevelFiles& files, const std::string& directory);
