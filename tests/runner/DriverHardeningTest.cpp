// The driver under hostile or careless input: it answers an error and goes
// on, and writes files only where it is safe to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "tests/runner/DriverFixture.h"

namespace {

// Adds whole-file reading to the per-test folder, so a test can compare a file's exact bytes once
// the driver is done with it.
class DriverHardeningTest : public DriverFixture {
protected:
    static std::string slurp(const std::filesystem::path& p) {
        // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty
        // string, so a missing file fails a comparison with real content.
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
};

TEST_F(DriverHardeningTest, HostileRequestLinesGetAnErrorAndTheDriverGoesOn) {
    DriverProcess driver(args());
    // Two lines nest 200,000 arrays and 100,000 braces deep. The third is well-formed JSON with a
    // pad of 2 << 20 = 2,097,152 characters, so its length is what has to get it refused.
    const std::string lines[] = {
        std::string(200000, '[') + std::string(200000, ']'),
        "{\"op\":" + std::string(100000, '{') + std::string(100000, '}') + "}",
        "{\"op\":\"log\",\"pad\":\"" + std::string(2 << 20, 'x') + "\"}",
    };
    for (const std::string& line : lines) {
        std::string answer = driver.send(line);
        // A driver that died or hung makes send() return "", which fails here; the size check
        // below would let it pass.
        EXPECT_NE(answer.find("\"ok\":false"), std::string::npos) << answer.substr(0, 200);
        // An overlong line is not echoed back whole.
        EXPECT_LT(answer.size(), 1000u);
    }
    // A valid request to the same process shows that it survived and that answers still match
    // their requests.
    EXPECT_NE(driver.send("{\"op\":\"scene\"}").find("\"ok\":true"), std::string::npos);
    driver.send("{\"op\":\"quit\"}");
    EXPECT_EQ(driver.wait(), 0);
}

TEST_F(DriverHardeningTest, ScreenshotsAndLogsGoOnlyWhereTheyCannotClobberAFile) {
    std::filesystem::path precious = dir_ / "notes.txt";
    std::ofstream(precious) << "keep me";
    std::filesystem::path fakePng = dir_ / "fake.png";
    std::ofstream(fakePng) << "not a picture";
    // The name ends in .png but the target is notes.txt, so writing through the link would
    // overwrite the text.
    std::filesystem::path link = dir_ / "link.png";
    std::filesystem::create_symlink(precious, link);

    std::vector<std::string> a = args();
    a.insert(a.end(), {"--render", "gl"});
    DriverProcess driver(a);
    // Four grounds for refusal: an existing text file, a .png name on content that is no picture,
    // a symbolic link, and a new file without the .png ending.
    for (const auto& refused : {precious, fakePng, link, dir_ / "new.txt"}) {
        std::string answer = driver.send("{\"op\":\"screenshot\",\"path\":\"" + refused.string() + "\"}");
        EXPECT_NE(answer.find("\"ok\":false"), std::string::npos) << refused << answer;
    }
    std::filesystem::path good = dir_ / "shot.png";
    // The same path twice: the first shot creates the file, the second has to be allowed to
    // replace a real picture.
    for (const auto& taken : {good, good}) {
        std::string answer = driver.send("{\"op\":\"screenshot\",\"path\":\"" + taken.string() + "\"}");
        // The skip leaves the test body at once, so the file checks below do not run; the
        // destructor then ends the child.
        if (answer.find("GL renderer") != std::string::npos) GTEST_SKIP() << "no GL here";
        EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << taken << answer;
    }
    driver.send("{\"op\":\"quit\"}");
    driver.wait();
    // The files are compared after the driver has exited, so a late write would show too.
    EXPECT_EQ(slurp(precious), "keep me");
    EXPECT_EQ(slurp(fakePng), "not a picture");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // A PNG file starts with one non-ASCII byte followed by the letters "PNG", hence offset 1 and
    // length 3.
    EXPECT_EQ(slurp(good).substr(1, 3), "PNG");
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();

    std::vector<std::string> withLog = args();
    withLog.insert(withLog.end(), {"--log", precious.string()});
    DriverProcess refused(withLog);
    // An existing text file given as the log ends the run with code 2, and its content has to
    // survive.
    EXPECT_EQ(refused.wait(), 2);
    EXPECT_EQ(slurp(precious), "keep me");
}

TEST_F(DriverHardeningTest, AStoreThatCannotBeOpenedStopsOnlyAnExplicitDriverStore) {
    // Nothing can be created under /proc, even by root, so this path fails whatever rights the
    // test runs with.
    DriverProcess named({"--headless", "--scene", "empty", "--store", "/proc/nope/x.db"});
    EXPECT_EQ(named.wait(), 2);

    // The default store under an unusable data folder: the game plays on and
    // says that progress will not be kept.
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/proc/nope", 1);
    // The child takes its environment when the constructor forks, so the variable can be restored
    // right afterwards without affecting it.
    DriverProcess fallback({"--headless", "--scene", "empty"});
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_NE(fallback.send("{\"op\":\"scene\"}").find("\"ok\":true"), std::string::npos);
    fallback.send("{\"op\":\"quit\"}");
    EXPECT_EQ(fallback.wait(), 0);
    EXPECT_NE(fallback.errorOutput().find("progress will not be kept"), std::string::npos);
}

}  // namespace

namespace {

// A second connection holds the store's file locked past the driver's busy
// time-out (5 s).
TEST_F(DriverHardeningTest, AStoreWriteThatFailsIsAnsweredAsAnErrorAndKept) {
    std::vector<std::string> a = args();
    DriverProcess driver(a);
    ASSERT_NE(driver.send(R"({"op":"store_set","key":"Coin","type":"int","value":10})").find("\"ok\":true"),
              std::string::npos);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "store.db").c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first read or
    // write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The answer arrives only after the busy time-out, which has to stay below the time that
    // send() waits.
    std::string answer = driver.send(R"({"op":"store_set","key":"Coin","type":"int","value":250})");
    EXPECT_NE(answer.find("\"ok\":false"), std::string::npos) << answer;
    EXPECT_NE(answer.find("Coin"), std::string::npos) << answer;
    // The game goes on with the value it wrote.
    EXPECT_NE(driver.send(R"({"op":"store_get","key":"Coin","type":"int","default":0})").find("\"value\":250"),
              std::string::npos);

    // Nothing was changed in this transaction; the commit just releases the lock.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The next write carries the kept one to the file.
    EXPECT_NE(driver.send(R"({"op":"store_set","key":"life","type":"int","value":3})").find("\"ok\":true"),
              std::string::npos);
    driver.send(R"({"op":"quit"})");
    EXPECT_EQ(driver.wait(), 0);
    // A new process can know the value only from the file: 10 here would mean that the failed
    // write was lost, 0 that no value was stored.
    DriverProcess again(a);
    EXPECT_NE(again.send(R"({"op":"store_get","key":"Coin","type":"int","default":0})").find("\"value\":250"),
              std::string::npos);
    again.send(R"({"op":"quit"})");
    again.wait();
}

}  // namespace
