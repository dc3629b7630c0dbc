// The small dialogs around the map and the level, played through the real
// headless driver: each opens, closes with its button (and with the back key
// where its host closes it so), and leaves nothing behind that takes touches.
// The level's settings dialog is reached the player's way; the map's dialogs
// are opened with `open_dialog` on an empty scene until the map exists, and
// then their rows move to the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner/DriverFixture.h"

namespace {

// Each DriverProcess is a separate run of the game, spoken to in single JSON lines. Time passes
// only through advance, and what one run leaves in the store is found by the next.
class DialogScenarioTest : public DriverFixture {
protected:
    std::vector<std::string> levelArgs(int level) const {
        std::vector<std::string> a = args();
        // Relies on args() holding the scene option and its value at positions 1 and 2; anything
        // after them is kept.
        a[1] = "--level";  // in place of "--scene empty"
        a[2] = std::to_string(level);
        return a;
    }

    /// Sends the line and expects an "ok" answer.
    static rapidjson::Document ok(DriverProcess& driver, const std::string& line) {
        rapidjson::Document answer = driver.request(line);
        // The object check comes first because RapidJSON does not allow a member lookup on other
        // values. A failure is recorded without stopping, as a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(answer.IsObject() && answer.HasMember("ok") && answer["ok"].GetBool())
            << line << " -> " << (answer.IsObject() && answer.HasMember("error") ? answer["error"].GetString() : "?")
            << "\n" << driver.errorOutput();
        return answer;
    }
    static void advance(DriverProcess& driver, double seconds) {
        // std::to_string writes 1.2 as 1.200000, which is still a valid JSON number.
        ok(driver, R"({"op":"advance","seconds":)" + std::to_string(seconds) + "}");
    }
    static void tap(DriverProcess& driver, const std::string& path) {
        ok(driver, R"({"op":"tap","path":")" + path + R"("})");
    }
    static void back(DriverProcess& driver) { ok(driver, R"({"op":"key","key":"back"})"); }

    /// The top layer's children as "type:tag:z" in draw order.
    static std::vector<std::string> children(DriverProcess& driver) {
        // Type, tag and z together make two lists comparable, so a layer that was left behind,
        // lost or moved to another depth shows up as a difference.
        rapidjson::Document scene = ok(driver, R"({"op":"scene"})");
        std::vector<std::string> out;
        for (const auto& child : scene["children"].GetArray()) {
            out.push_back(std::string(child["type"].GetString()) + ":" + std::to_string(child["tag"].GetInt()) + ":" +
                          std::to_string(child["z"].GetInt()));
        }
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& prefix) {
        for (const std::string& s : list)
            if (s.rfind(prefix, 0) == 0) return true;
        return false;
    }
    /// Whether a finger down at (x, y) is taken by anything.
    static bool touchTaken(DriverProcess& driver, int x, int y) {
        const std::string at = R"(,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
        rapidjson::Document began = ok(driver, R"({"op":"touch","phase":"began")" + at);
        // The touch is cancelled and not ended, so probing a point presses nothing there and
        // leaves no finger down.
        ok(driver, R"({"op":"touch","phase":"cancelled")" + at);
        return began["taken"].GetBool();
    }
    static rapidjson::Document sounds(DriverProcess& driver) { return ok(driver, R"({"op":"sounds"})"); }
    static bool stored(DriverProcess& driver, const char* key) {
        // The default is true, so an answer of false proves that the switch wrote its state to the
        // store.
        return ok(driver, std::string(R"({"op":"store_get","type":"bool","default":true,"key":")") + key + R"("})")["value"]
            .GetBool();
    }

    /// Runs once on an empty scene to put progress in the store.
    void prepare(int won) {
        // This run quits and is destroyed before the function returns, so the caller's driver
        // starts with the progress already saved.
        DriverProcess driver(args());
        ok(driver, R"({"op":"store_set","key":"CURR_LEVEL","type":"int","value":)" + std::to_string(won) + "}");
        ok(driver, R"({"op":"quit"})");
    }
};

// One row describes how a dialog is opened, recognised and closed, so that a single loop can run
// the same checks on all of them.
struct DialogRow {
    const char* what;
    const char* open;       // an open_dialog line; "" opens with the back key
    const char* type;       // the dialog's class
    const char* closePath;  // its close button
    bool backCloses;        // whether the host's back key closes it
};

TEST_F(DialogScenarioTest, EveryDialogOfALevelClosesWithItsButtonAndTheBackKey) {
    // Six levels won, so level 5 can be entered as one already played.
    prepare(6);
    DriverProcess driver(levelArgs(5));
    advance(driver, 6);  // the board slides in and the target banner goes
    // The comparison standard for every round below. It is taken after the opening has ended,
    // because the banner would otherwise be counted as part of the level.
    const std::vector<std::string> before = children(driver);

    const DialogRow rows[] = {
        {"settings", "", "SetLayer", "Panel_2/Button_1", true},
        {"shop for missing coins", R"({"op":"open_dialog","dialog":"ShopLayer","type":1,"tag":2,"z":999999})",
         "ShopLayer", "Panel_1/Button_1", true},
    };
    for (const DialogRow& row : rows) {
        for (bool byBackKey : {false, true}) {
            // Skips the back key round for a dialog whose host does not close it that way; the
            // button round still runs.
            if (byBackKey && !row.backCloses) continue;
            SCOPED_TRACE(std::string(row.what) + (byBackKey ? ", back key" : ", its button"));
            // An empty line means the dialog is reached as a player would reach it, with the back
            // key on the level.
            if (*row.open) {
                ok(driver, row.open);
            } else {
                back(driver);
            }
            // Waits out the opening motion, since a close button may not take touches before it
            // has ended.
            advance(driver, 1.2);
            ASSERT_TRUE(has(children(driver), row.type));
            if (byBackKey) {
                back(driver);
            } else {
                tap(driver, row.closePath);
            }
            advance(driver, 1);
            // The level goes on to the next round, so a leftover here would also show in every
            // later comparison.
            EXPECT_EQ(children(driver), before) << "nothing is left on the level";
        }
    }
}

TEST_F(DialogScenarioTest, EveryDialogOfTheMapClosesWithItsButtonAndLeavesNothingThatTakesTouches) {
    prepare(280);  // every level won: closing the rating opens no start dialog
    DriverProcess driver(args());
    const DialogRow rows[] = {
        {"advert offer", R"({"op":"open_dialog","dialog":"GuangGaoLayer"})", "GuangGaoLayer", "Panel_1/guanbi", false},
        {"video offer", R"({"op":"open_dialog","dialog":"GuangGaoVideoLayer"})", "GuangGaoVideoLayer",
         "Panel_1/guanbi", false},
        {"shop from the coin bar", R"({"op":"open_dialog","dialog":"ShopLayer","type":0})", "ShopLayer",
         "Panel_1/Button_1", false},
        {"shop for missing coins", R"({"op":"open_dialog","dialog":"ShopLayer","type":1})", "ShopLayer",
         "Panel_1/Button_1", false},
        {"map settings", R"({"op":"open_dialog","dialog":"SetLayer","type":1})", "SetLayer", "Panel_2/Button_1", false},
        {"rating", R"({"op":"open_dialog","dialog":"RateLayer"})", "RateLayer", "Panel_1/Button_1", false},
    };
    for (const DialogRow& row : rows) {
        SCOPED_TRACE(row.what);
        ok(driver, row.open);
        advance(driver, 1.2);
        // The point is near the screen's edge and away from the close button, so it is the dialog
        // as a whole that takes the touch.
        EXPECT_TRUE(touchTaken(driver, 400, 100)) << "an open dialog takes every touch";
        tap(driver, row.closePath);
        advance(driver, 1);
        EXPECT_TRUE(children(driver).empty());
        // Three heights from one end of the screen to the other, to catch an invisible layer that
        // still takes touches on only part of it.
        for (int y : {100, 640, 1200}) EXPECT_FALSE(touchTaken(driver, 400, y)) << "at y " << y;
        // Sent without ok(), because here the refusal is the expected answer: the button must no
        // longer be found.
        EXPECT_FALSE(driver.request(R"({"op":"tap","path":")" + std::string(row.closePath) + R"("})")["ok"].GetBool());
    }
}

TEST_F(DialogScenarioTest, TheSwitchesActAtOnceAndHoldAfterARestart) {
    prepare(6);
    {
        // The inner block ends this process before the second one starts, so what the second run
        // sees can only have come from the store.
        DriverProcess driver(levelArgs(5));
        advance(driver, 4);
        rapidjson::Document now = sounds(driver);
        EXPECT_STREQ(now["musicState"]["path"].GetString(), "Sounds/fightbg1.mp3");
        EXPECT_TRUE(now["musicState"]["playing"].GetBool());

        back(driver);
        advance(driver, 1);
        // Music off pauses the track and does not stop it, which is what lets it go on later from
        // where it was.
        tap(driver, "Panel_2/Button_10_0");
        now = sounds(driver);
        EXPECT_FALSE(now["musicState"]["playing"].GetBool());
        EXPECT_TRUE(now["musicState"]["paused"].GetBool());
        tap(driver, "Panel_2/Button_10_1");
        // Reading the list empties it. Without this the earlier presses, made while sound was
        // still on, would be counted in the check that follows.
        sounds(driver);
        tap(driver, "Panel_2/Button_10_0");  // on again: the same track goes on
        now = sounds(driver);
        EXPECT_TRUE(now["sounds"].GetArray().Empty()) << "sound is off: the press makes none, and nothing restarts";
        EXPECT_TRUE(now["musicState"]["playing"].GetBool());
        // Both switches are left off, so the restart below has something other than the defaults
        // to restore.
        tap(driver, "Panel_2/Button_10_0");
        EXPECT_FALSE(stored(driver, "musicOn"));
        EXPECT_FALSE(stored(driver, "soundOn"));
        ok(driver, R"({"op":"quit"})");
    }
    DriverProcess driver(levelArgs(5));
    advance(driver, 4);
    rapidjson::Document now = sounds(driver);
    ASSERT_FALSE(now["sounds"].GetArray().Empty());
    // The track is started even with music off and then held paused, so switching music on only
    // has to resume it.
    EXPECT_STREQ(now["sounds"][0]["path"].GetString(), "Sounds/fightbg1.mp3") << "the level's music starts...";
    EXPECT_TRUE(now["musicState"]["paused"].GetBool()) << "...and waits, switched off";
    // With sound off, no effect may be played while the level opens; the music entry is the only
    // kind allowed.
    for (const auto& s : now["sounds"].GetArray()) EXPECT_TRUE(s["music"].GetBool()) << s["path"].GetString();

    back(driver);
    advance(driver, 1);
    // Sound goes on first. Its own press is made while sound is still off, so the two entries
    // counted below come from the music switch alone.
    tap(driver, "Panel_2/Button_10_1");
    tap(driver, "Panel_2/Button_10_0");
    now = sounds(driver);
    EXPECT_TRUE(now["musicState"]["playing"].GetBool());
    EXPECT_TRUE(stored(driver, "soundOn"));
    ASSERT_EQ(now["sounds"].Size(), 2u) << "sound on again: the music switch's press and release";
}

TEST_F(DialogScenarioTest, TheSettingsLeadOutOfTheLevelToTheMapAndOffTheMapToTheTitle) {
    prepare(6);
    {
        DriverProcess driver(levelArgs(5));
        advance(driver, 4);
        back(driver);
        advance(driver, 1);
        tap(driver, "Panel_2/Button_10");
        // Together with the next step this brackets the change: still in the level at 0.9 seconds,
        // on the map by 1.1.
        advance(driver, 0.9);
        EXPECT_STREQ(ok(driver, R"({"op":"scene"})")["scene"].GetString(), "GameScene") << "the curtain falls first";
        advance(driver, 0.2);
        EXPECT_STREQ(ok(driver, R"({"op":"scene"})")["scene"].GetString(), "LevelScene");
    }
    DriverProcess driver(args());
    ok(driver, R"({"op":"open_dialog","dialog":"SetLayer","type":1})");
    advance(driver, 1);
    // The same button as in the level, but in the map's settings it leads to the title, and with
    // no curtain to wait for.
    tap(driver, "Panel_2/Button_10");
    advance(driver, 0.1);
    EXPECT_STREQ(ok(driver, R"({"op":"scene"})")["scene"].GetString(), "MainScene");
}

}  // namespace
