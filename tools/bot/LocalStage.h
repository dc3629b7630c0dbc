#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class NullRenderer;
}

namespace bot {

/// A level running in this process on the null renderer, with a store of
/// its own in a fresh temporary folder (in /dev/shm where there is one;
/// removed again at the end), so a run
/// never touches the player's progress. For the bot's tests, the
/// verification command and the benchmarks.
class LocalStage {
public:
    /// contentRoots are put in front of the built content, in order.
    explicit LocalStage(std::vector<std::string> contentRoots = {});
    /// Decodes into the texture cache the pictures these levels draw that
    /// are known ahead, on the loader's threads, and then ends those threads;
    /// parses the level files too.
    /// A process that forks a child per run calls it once before forking: the
    /// children share the decoded pictures instead of each decoding them,
    /// and a child that loads asynchronously starts threads of its own.
    static void loadSharedContent(const std::vector<std::string>& contentRoots, const std::vector<int>& levels);
    ~LocalStage();
    LocalStage(const LocalStage&) = delete;
    LocalStage& operator=(const LocalStage&) = delete;

    /// Puts this many of each booster in the stage's store, with the
    /// tutorial pages that unlock their slots marked as seen.
    void stockBoosters(int each);
    /// Marks every tutorial page as seen, as for a player who has read them.
    void skipGuides();
    /// Seeds the game's random draw and enters GameScene for the level.
    void enterLevel(int level, uint32_t seed);
    /// One frame of 1/60 s.
    void frame();
    /// Leaves the level for an empty scene and frees what it left behind.
    void leave();

private:
    std::unique_ptr<engine::NullRenderer> renderer_;
    std::string storeDir_;
};

}  // namespace bot
