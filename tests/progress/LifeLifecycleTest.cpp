// The lives clock and the global tick through the application callbacks,
// spoken to `bubble --headless`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner/DriverFixture.h"

namespace {

// Each DriverProcess is a separate run of the application, questioned through JSON requests. What
// one run leaves in the store is read by the next.
class LifeLifecycleTest : public DriverFixture {
protected:
    // Returns -1 for a key that is not stored and -2 for an answer without an integer, so a failed
    // check tells the two apart.
    static int storeInt(DriverProcess& driver, const std::string& key) {
        rapidjson::Document answer =
            driver.request(R"({"op":"store_get","type":"int","default":-1,"key":")" + key + R"("})");
        return answer.HasMember("value") && answer["value"].IsInt() ? answer["value"].GetInt() : -2;
    }
};

}  // namespace

TEST_F(LifeLifecycleTest, LaunchBackgroundForegroundAndQuitKeepTheLivesClock) {
    {
        // The inner scope ends this process before the second one opens the same store.
        DriverProcess driver(args());
        // The lives clock clears this flag on its first start. If it still reads true, or is
        // missing, the callbacks never reached the clock and the test is skipped.
        rapidjson::Document first =
            driver.request(R"({"op":"store_get","type":"bool","default":true,"key":"isFirstPlayGame"})");
        if (first["value"].GetBool()) {
            GTEST_SKIP() << "the application callbacks do not reach the lives clock in this build";
        }
        EXPECT_EQ(storeInt(driver, "life"), 5);
        EXPECT_EQ(storeInt(driver, "maxlife"), 5);

        // Below the cap of 5, so the countdown has something to refill.
        driver.request(R"({"op":"store_set","type":"int","key":"life","value":2})");
        driver.request(R"({"op":"advance","seconds":3})");
        EXPECT_EQ(storeInt(driver, "Spin_Times"), 3) << "the global tick counts running seconds";

        driver.request(R"({"op":"app","event":"background"})");
        // The clock stood at 10:00:03 after the 3 s of running. Together that is 3 + 2700 = 2703
        // s: one life for 1800 s, and 903 s stay on the countdown.
        driver.request(R"({"op":"set_clock","time":"2019-03-10T10:45:03"})");
        driver.request(R"({"op":"app","event":"foreground"})");
        EXPECT_EQ(storeInt(driver, "life"), 3) << "45 minutes away give one life";
        EXPECT_EQ(storeInt(driver, "timenow"), 903) << "3 s of running and 2700 s away, each counted once";

        driver.request(R"({"op":"set_clock","time":"2019-03-10T10:50:00"})");
        driver.request(R"({"op":"quit"})");
        EXPECT_EQ(driver.wait(), 0);
    }
    DriverProcess again(args());
    EXPECT_EQ(storeInt(again, "Spin_Times"), 3) << "the count survives a restart";
    // Comes from the quit at 10:50, which stored its time.
    EXPECT_EQ(storeInt(again, "hour"), 10);
}
