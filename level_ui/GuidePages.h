#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Timeline;
}

/// The tutorial guides: one-time pages over a level. Each guide has a stored
/// flag that is true until it has been shown; the flag is written false the
/// moment the page opens, so a page is never shown twice, also when the
/// level ends with it still open. A page's closing control is always the
/// node path "GuideLayer/Panel_1".
namespace Guides {

/// What a page does besides showing itself and closing on a tap.
enum class Extra {
    None,
    Swap,           // the hole over the launcher; closing swaps the bubbles
    ColourBooster,  // closing grants and loads a booster
    BombBooster,
    VineBooster,
    Vines,          // two vine armatures unroll on the page
    Rockets,        // the page's armature turns at frames 71 and 130
    Bats,           // the page's armature flies at frame 175
    Step,           // the hole over the moves counter, no blocker
};

struct Guide {
    int level;  // 0 for the guides offered the first time something happens
    const char* flag;
    const char* layout;
    int openEnd;  // the opening plays frames 0..openEnd
    int loopStart, loopEnd;  // loopEnd below loopStart: no loop
    int closeStart, closeEnd;
    Extra extra;
    bool hasLoop() const { return loopEnd > loopStart; }
    bool grantsBooster() const {
        return extra == Extra::ColourBooster || extra == Extra::BombBooster || extra == Extra::VineBooster;
    }
};

/// The guide shown at the start of this level; nullptr for the others.
const Guide* forLevel(int level);
/// The first-time guide of a GUIDE_TYPE value; nullptr for other values.
const Guide* firstTime(int type);

/// Writes the guide's flag false when it is still true. False when the guide
/// has been shown already (its page must not open).
bool claim(const Guide& guide);

/// The launcher spot the swap and step guides point at: the moves button.
engine::Vec2 launcherSpot();

inline constexpr const char* kRootName = "GuideLayer";
inline constexpr const char* kTargetName = "Panel_1";
/// Where the pieces of a page sit on the level's host layer.
inline constexpr int kBlockerZ = 100000;
inline constexpr int kHoleFrameZ = 100001;
inline constexpr int kHandZ = 100002;
inline constexpr int kPageZ = 200000;
/// The tag of a page's timeline action on its root.
inline constexpr int kTimelineTag = 3200;

/// The page of a level guide (or of the chain-bomb guide) over everything
/// on host: a full-screen blocker, the layout's opening, after a second its
/// loop and the tap on "Panel_1", its closing. `closed` runs once the page
/// and its blocker have gone.
void openPage(engine::Node& host, const Guide& guide, std::function<void()> closed);
/// The swap guide of level 3: the screen darkened but for a hole over the
/// launcher, a hand pointing at it; only the hole reacts.
void openSwap(engine::Node& host, const Guide& guide, std::function<void()> closed);
/// The step guide: a hole over the moves counter; a tap anywhere closes it.
void openStep(engine::Node& host, const Guide& guide, std::function<void()> closed);

/// A guide's layout with its timeline running (tagged kTimelineTag); the
/// layout is nullptr, with a log line, when the file cannot be read.
struct LoadedPage {
    engine::Node* layout = nullptr;
    engine::Timeline* timeline = nullptr;
    void play(int from, int to, bool loop) const;
};
LoadedPage loadPage(const Guide& guide);

/// Puts a page's layout root on host under that name, centred, over
/// everything; a touch in progress is cancelled.
void placePage(engine::Node& host, engine::Node* root, const char* name);

/// Runs arm once the guide's flag is on disk: at once when no write is
/// pending, otherwise as soon as a retry lands, so a page never closes
/// before the game has remembered that it was shown.
void whenStored(engine::Node& owner, std::function<void()> arm);

}  // namespace Guides
