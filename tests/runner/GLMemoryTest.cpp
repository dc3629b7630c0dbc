// A long headless GL run must not grow: the off-screen surface is never
// swapped, so anything the GL queues per frame and never lets go of shows
// here as resident memory that climbs with every frame.
#include <fstream>
#include <string>

#include "tests/runner/DriverFixture.h"

namespace {

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

class GLMemoryTest : public DriverFixture {
protected:
    // Short steps: each answer must come within the driver's time-out even
    // on a busy machine drawing with the software renderer.
    bool advance(DriverProcess& driver, int seconds) {
        for (int i = 0; i < seconds; ++i)
            if (driver.send("{\"op\":\"advance\",\"seconds\":1}").find("\"ok\":true") == std::string::npos)
                return false;
        return true;
    }
};

TEST_F(GLMemoryTest, ResidentMemoryStaysFlatOverALevelDrawnByGL) {
#ifdef BUBBLE_SANITIZED_BUILD
    // AddressSanitizer keeps freed memory in quarantine: resident memory
    // grows by design there and says nothing of the game's.
    GTEST_SKIP() << "resident memory is not the game's own in a sanitizer build";
#endif
    std::vector<std::string> a = {"--headless", "--level", "1", "--render", "gl", "--store", (dir_ / "store.db").string(),
                                  "--clock", "2019-03-10T10:00:00"};
    DriverProcess driver(a);
    if (!advance(driver, 10)) GTEST_SKIP() << "no GL here: " << driver.errorOutput();
    long at10 = residentKiB(driver.pid());
    ASSERT_TRUE(advance(driver, 20));
    long at30 = residentKiB(driver.pid());
    ASSERT_GT(at10, 0);
    EXPECT_LT(at30 - at10, 20 * 1024) << "RSS " << at10 / 1024 << " MB after 10 s, " << at30 / 1024 << " MB after 30 s";
    driver.send("{\"op\":\"quit\"}");
    driver.wait();
}
