// The target curve's reader: how its rules expand to one point per level,
// how a bad rule names itself, and that the shipped curve keeps the shape
// the levels are tuned to.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/levelgen/TargetCurve.h"

namespace {

const std::string kSections =
    "section=1 from=96 to=72 teeth=1 hard=34\n"
    "section=2 from=82 to=64 teeth=4 hard=32\n"
    "section=3 from=70 to=70 hard=30\n"
    "section=4 from=70 to=70 hard=30\n"
    "section=5 from=70 to=70 hard=30\n"
    "section=6 from=70 to=70 hard=30\n"
    "section=7 from=55 to=40 teeth=4 hard=25\n";

TEST(TargetCurve, RulesExpandToOnePointPerLevel) {
    TargetCurve c = parseCurve("intro=75  # floor of a new kind's page\nhardAt=9\nfirstHard=19\n" + kSections +
                                   "level=100 rate=50\nlevel=131,133 rate=20 kind=hard\n",
                               "curve.txt", {4, 41});
    ASSERT_EQ(c.size(), 280u);
    EXPECT_DOUBLE_EQ(c[0].rate, 96);    // a section's first level
    EXPECT_DOUBLE_EQ(c[39].rate, 72);   // one tooth: falls evenly to its last
    EXPECT_EQ(c[8].kind, CurveKind::Ordinary);  // level 9: before the first hard level
    EXPECT_EQ(c[18].kind, CurveKind::Hard);     // level 19
    EXPECT_DOUBLE_EQ(c[18].rate, 34);
    EXPECT_DOUBLE_EQ(c[50].rate, 82);   // level 51 starts a tooth of section 2 again
    EXPECT_DOUBLE_EQ(c[59].rate, 64);   // and level 60 ends it
    EXPECT_EQ(c[58].kind, CurveKind::Hard);
    EXPECT_EQ(c[40].kind, CurveKind::Intro);  // level 41 brings in a kind
    EXPECT_DOUBLE_EQ(c[40].rate, 82);         // already above the floor
    EXPECT_DOUBLE_EQ(c[3].rate, 96 - 24.0 * 3 / 39);
    EXPECT_DOUBLE_EQ(c[99].rate, 50);
    EXPECT_EQ(c[130].kind, CurveKind::Hard);
    EXPECT_DOUBLE_EQ(c[130].rate, 20);
    EXPECT_DOUBLE_EQ(c[279].rate, 40);
}

TEST(TargetCurve, IntroductionLevelsStayAboveTheFloor) {
    TargetCurve c = parseCurve("intro=75\nlevel=200 rate=30 kind=hard\n" + kSections, "curve.txt", {200, 279});
    EXPECT_EQ(c[199].kind, CurveKind::Intro);  // an introduction is never the hard level
    EXPECT_DOUBLE_EQ(c[199].rate, 75);
    EXPECT_DOUBLE_EQ(c[278].rate, 75);
}

TEST(TargetCurve, BadRulesNameTheirLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {kSections + "section=2 from=50 to=40 hard=30\n", "curve.txt:8: section 2 has a rule already"},
        {"section=1 from=96 to=72 tooth=1 hard=34\n", "curve.txt:1: unknown key 'tooth'"},
        {"section=1 from=96 to=72 teeth=3 hard=34\n", "curve.txt:1: teeth must divide"},
        {"section=1 from=96 to=72\n", "curve.txt:1: a section rule needs from=, to= and hard="},
        {"section=1 from=120 to=72 hard=34\n", "curve.txt:1: from is a rate in per cent"},
        {"\nsection=8 from=50 to=40 hard=30\n", "curve.txt:2: sections run from 1 to 7"},
        {"level=12 rate=forty\n", "curve.txt:1: 'forty' is not a whole number"},
        {"hardAt=9 firstHard=19\n", "curve.txt:1: hardAt= stands on a line of its own"},
        {"speed=3\n", "curve.txt:1: unknown rule 'speed'"},
        {"section=1 from=96 to=72 hard=34\n", "curve.txt: section 2 has no rule"},
        {kSections + "level=20 rate=30 kind=hard\n", "levels 19 and 20 are both hard"},
    };
    for (const Case& c : cases) {
        try {
            parseCurve(c.text, "curve.txt", {});
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(TargetCurve, ShippedCurveHasTheDesignedShape) {
    TargetCurve c = readCurve(std::string(BUBBLE_SOURCE_DIR) + "/tools/levelgen/curve.txt");
    ASSERT_EQ(c.size(), 280u);
    EXPECT_GE(c[0].rate, 90);  // the first section starts easy ...
    EXPECT_LT(c[39].rate, c[0].rate);  // ... and eases down
    int lastHard = -100;
    for (const CurvePoint& p : c) {
        SCOPED_TRACE("level " + std::to_string(p.level));
        if (p.kind == CurveKind::Intro) {
            EXPECT_GE(p.rate, 70);
        }
        if (p.kind == CurveKind::Hard) {
            EXPECT_GE(p.rate, 20);
            EXPECT_LE(p.rate, 35);
            EXPECT_GT(p.level - lastHard, 1);
            if (lastHard > 0) {
                EXPECT_LE(p.level - lastHard, 12);  // about one in every ten
            }
            lastHard = p.level;
        }
        if (p.level > 240 && p.kind == CurveKind::Ordinary) {
            EXPECT_GE(p.rate, 35);  // the last section lies in 35..55
            EXPECT_LE(p.rate, 55);
        }
    }
}

}  // namespace
