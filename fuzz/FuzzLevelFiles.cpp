// The four level files, read as the board reads them.
#include "board/LevelFiles.h"
#include "fuzz/FuzzSupport.h"

// Stores the same bytes under all four level file names, so each reader also meets content meant
// for the others, then reads three levels from them. The scratch folder is a content root, which
// lets the readers find the files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    std::string bytes = fuzz::text(data, size);
    for (const char* file : {LevelFiles::kLayoutFile, LevelFiles::kSpecialFile, LevelFiles::kScoreFile,
                             LevelFiles::kPresetFile})
        fuzz::writeScratch(file, bytes);
    for (int level : {1, 2, 280}) {
        LevelFiles::beginLevel();
        LevelFiles::readLayouts(level);
        LevelFiles::readSpecials(level);
        LevelFiles::readGoal(level);
        LevelFiles::readStarScores(level);
        bool found = false;
        LevelFiles::readPreset(level, found);
    }
    return 0;
}
