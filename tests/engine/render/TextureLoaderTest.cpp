// The texture loader's threads: a picture asked for on the main thread while
// a thread decodes it, and a child process forked after the threads ended.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/SceneFixture.h"
#include "tests/engine/TestData.h"

using namespace engine;

namespace enginetest {
namespace {

class TextureLoaderTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        useTestData();
        TextureCache& cache = TextureCache::getInstance();
        cache.setDeterministicAsync(true);
        cache.removeTextureForKey("render/sheet.png");
        cache.removeTextureForKey("render/digits.png");
    }
};

TEST_F(TextureLoaderTest, APictureUsedWhileItsAsyncLoadIsQueuedIsTheOneTheLoadAnswers) {
    TextureCache& cache = TextureCache::getInstance();
    std::vector<Texture2D*> answers;
    auto record = [&](Texture2D* t) { answers.push_back(t); };
    // Asked for twice, and a missing one, then used at once on this thread.
    cache.addImageAsync("render/sheet.png", record);
    cache.addImageAsync("render/sheet.png", record);
    cache.addImageAsync("render/missing.png", record);
    Texture2D* now = cache.addImage("render/sheet.png");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getPixelsWide(), 32);
    EXPECT_EQ(cache.addImage("render/missing.png"), nullptr);
    EXPECT_TRUE(answers.empty()) << "the async answers still come in a later frame";
    frames(1);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], now);
    EXPECT_EQ(answers[1], now);
    EXPECT_EQ(answers[2], nullptr);

    // The texture the use made is dropped before the answer: the load still
    // answers with the picture.
    cache.removeTextureForKey("render/digits.png");
    cache.addImageAsync("render/digits.png", record);
    ASSERT_NE(cache.addImage("render/digits.png"), nullptr);
    cache.removeTextureForKey("render/digits.png");
    frames(1);
    ASSERT_EQ(answers.size(), 4u);
    ASSERT_NE(answers[3], nullptr);
    EXPECT_EQ(answers[3], cache.getTextureForKey("render/digits.png"));
}

TEST_F(TextureLoaderTest, AChildForkedAfterTheThreadsStopLoadsAsynchronouslyOnItsOwn) {
    TextureCache& cache = TextureCache::getInstance();
    // The loader's threads run once a load has been asked for.
    cache.addImageAsync("render/sheet.png", nullptr);
    cache.waitForAsyncLoads();
    cache.stopWorkers();
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Threads do not survive a fork: had the parent's kept running, this
        // load would wait for them for ever.
        alarm(30);
        bool answered = false;
        cache.addImageAsync("render/digits.png", [&](Texture2D* t) { answered = t != nullptr; });
        cache.waitForAsyncLoads();
        bool shared = cache.getTextureForKey("render/sheet.png") != nullptr;
        _exit(answered && shared ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended with signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's load gave no texture, or the parent's picture was not there";

    // The parent starts threads again for its next load.
    Texture2D* answer = nullptr;
    cache.addImageAsync("render/digits.png", [&](Texture2D* t) { answer = t; });
    frames(1);
    EXPECT_NE(answer, nullptr);
}

}  // namespace
}  // namespace enginetest
