/*
 * Draws one map button for the level it is bound to and plays its marker, win, star and pop-up
 * animations. setButtonLevel() comes first: it sets level and gameType, which the other calls read
 * to pick their art. loadLayout() swaps the whole set of layout nodes, after which findParts()
 * looks the parts up again and attachTapHandler() reconnects the stored tap work, so text and art
 * must be applied anew after a swap. Progress, stars and the sound setting are read from the
 * key-value store and not written here.
 */
#include "progress/LevelsButton.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "progress/CommonTool.h"
#include "progress/Levels.h"
#include "progress/StoreKeys.h"

namespace {

constexpr const char* kMarkerArmature = "yuansubiansheng";
constexpr const char* kMarkerArmatureFile = "Animations/yuansubiansheng/yuansubiansheng.ExportJson";
constexpr const char* kLockedImage = "levelsMainUnlock.png";
constexpr const char* kStarImage = "star.png";
constexpr int kStarLayoutZ = 999999;
constexpr uint16_t kMapCameraMask = 4;
constexpr float kSwapDelay = 0.25f;
// Lets runTimeline() find the layout's timeline among the other actions running on the button.
constexpr int kTimelineTag = 0x1e7e1;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

void playSound(const std::string& path) {
    if (store().getBoolForKey(StoreKey::soundOn, true)) engine::AudioEngine::getInstance().playEffect(path);
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* bm = dynamic_cast<engine::TextBMFont*>(node)) bm->setString(text);
    else if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

/// The three art ranges of the levels: A = 1-80 and 161-200, B = 81-120,
/// C = 121-160 and 201-280.
enum class Range { A, B, C };
// Levels 161-200 fall through to the last line and so share A. There is no upper check: a level
// above 280 would get C as well.
Range rangeOf(int level) {
    if (level >= 81 && level <= 120) return Range::B;
    if ((level >= 121 && level <= 160) || level >= 201) return Range::C;
    return Range::A;
}

// For example, level 90 takes the first file, level 50 the second, and levels 70, 110 and 200 the
// last.
const char* markerLayoutFor(int level) {
    if ((level >= 1 && level <= 40) || (level >= 81 && level <= 100)) return "CSBs/LevelButton_125danqian.csb";
    if (level >= 41 && level <= 60) return "CSBs/LevelButton_3danqian.csb";
    return "CSBs/LevelButton_4danqian.csb";
}

}  // namespace

LevelsButton* LevelsButton::create() {
    return engine::createWith(new LevelsButton(), [](LevelsButton& button) { return button.init(); });
}

bool LevelsButton::init() {
    if (!Node::init()) return false;
    // A layout that cannot be read does not make creation fail: init() still returns true, and
    // getButton() then gives nullptr.
    loadLayout(kLayoutFile);
    if (timeline_) timeline_->gotoFrameAndPause(0);
    return true;
}

std::string LevelsButton::nodeName(int level) { return "LevelsButton_" + std::to_string(level); }

void LevelsButton::loadLayout(const std::string& path) {
    // Only nodes that came from a layout file are removed, so the armature added by
    // showCurrLevel() stays through a swap.
    for (engine::Node* node : layoutNodes_) node->removeFromParent();
    layoutNodes_.clear();
    // The old timeline has to be stopped before it is let go, or the button would go on running it
    // beside the new one.
    if (timeline_) stopAction(timeline_.get());
    timeline_.reset();
    button_ = nullptr;

    engine::Node* layout = engine::LayoutReader::createNode(path);
    if (!layout) return;  // logged by the reader; the button stays empty
    // The file's children become the button's own (see the class note).
    std::vector<engine::Node*> children(layout->getChildren().begin(), layout->getChildren().end());
    // Walks a copy of the list, because each removal changes the layout's own children.
    for (engine::Node* child : children) {
        // The extra reference keeps the child alive while it has no parent; it is given back once
        // the child belongs to this button.
        child->retain();
        child->removeFromParentAndCleanup(false);
        addChild(child, kLayoutZ + child->getLocalZOrder());
        child->release();
        // Without this, nodes swapped in later would keep the mask they were loaded with instead
        // of the one the button has now.
        child->setCameraMask(getCameraMask(), true);
        layoutNodes_.push_back(child);
    }
    timeline_ = engine::LayoutReader::createTimeline(path);
    runTimeline();
    // Has to run before attachTapHandler(), which works on the button_ found here.
    findParts();
    attachTapHandler();
}

void LevelsButton::runTimeline() {
    // Does nothing while this very timeline is still running, so a call at each rebinding does not
    // start it twice.
    if (!timeline_ || getActionByTag(kTimelineTag) == timeline_.get()) return;
    timeline_->setTag(kTimelineTag);
    runAction(timeline_.get());
}

void LevelsButton::findParts() {
    button_ = getChildByName<engine::Button>("Button_40");
    numberLabel_ = button_ ? button_->getChildByName("BitmapFontLabel_1") : nullptr;
    const char* slots[3] = {"starNone_38", "starNone_39", "starNone_40"};
    // A part the layout lacks becomes nullptr, which is why the code that uses the slots tests
    // them first.
    for (int i = 0; i < 3; ++i) starSlots_[i] = button_ ? button_->getChildByName(slots[i]) : nullptr;
    badge_ = button_ ? button_->getChildByName("feather_37") : nullptr;
    // The map's touches go to the scroll view behind the buttons as well.
    if (button_) button_->setSwallowTouches(false);
}

void LevelsButton::setTapHandler(std::function<void()> work) {
    onTap_ = std::move(work);
    attachTapHandler();
}

void LevelsButton::attachTapHandler() {
    if (!button_) return;
    // Empty work takes the listener off, so no press feedback is left on a button that would do
    // nothing.
    if (!onTap_) {
        button_->addTouchEventListener(nullptr);
        return;
    }
    CommonTool::attachButton(button_, [this] {
        if (onTap_) onTap_();
    });
}

bool LevelsButton::isLocked() const {
    // The level after the highest one won is always open: locked are the
    // levels beyond it (so level 1 is open on a fresh store, and level 41
    // once level 40 is won).
    return store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) < level - 1;
}

void LevelsButton::setButtonLevel(int newLevel) {
    level = newLevel;
    setName(nodeName(level));
    // A button left hidden by a first showing that never finished (the map
    // was left meanwhile) is shown again by its next section.
    setVisible(true);
    // Going back to the plain file has to come before the art below, because the swap replaces the
    // very nodes the art is set on.
    if (markerShown) {
        markerShown = false;
        loadLayout(kLayoutFile);
        if (timeline_) timeline_->gotoFrameAndPause(0);
    }
    runTimeline();
    if (!button_) return;

    // The base art goes on first, for all three button states. applyUnlockedArt() may then replace
    // the normal and pressed pictures, or the lock picture does so, and that order decides what is
    // seen.
    const Range range = rangeOf(level);
    if (range == Range::B) {
        button_->loadTextures("CSBs/LevelButtons/levelsMain3.png", "CSBs/LevelButtons/levelsMain3.png",
                              "CSBs/LevelButtons/levelsMain3.png");
    } else if (range == Range::C) {
        button_->loadTextures("CSBs/LevelButtons/levelsMain4.png", "CSBs/LevelButtons/levelsMain4.png",
                              "CSBs/LevelButtons/levelsMain4.png");
    } else {
        button_->loadTextures("CSBs/LevelButtons/levelsMain.png", "CSBs/LevelButtons/levelsMain.png",
                              "CSBs/LevelButtons/levelsMain.png");
    }

    // With 2 stars saved, slots 0 and 1 get the star picture and slot 2 the empty one.
    const int stars = store().getIntegerForKey(StoreKey::levelStar(level).c_str(), 0);
    for (int i = 0; i < 3; ++i) {
        if (stars >= i + 1) {
            if (auto* slot = dynamic_cast<engine::Sprite*>(starSlots_[i])) slot->setTexture(kStarImage);
        } else if (auto* slot = dynamic_cast<engine::Sprite*>(starSlots_[i])) {
            // A reused button must not keep the stars of its last level.
            slot->setTexture("CSBs/levelButtons/starNone.png");
        }
    }

    // Anchored at the middle of its bottom edge, the button keeps its foot on the map position
    // when it is scaled.
    setAnchorPoint(engine::Vec2(0.5f, 0));
    setScale(0.8f);
    // Must be set before applyUnlockedArt(), which chooses its pictures by it.
    gameType = Levels::gameTypeOf(level);

    // The exact opposite of isLocked(): with 12 stored, level 13 passes (12 >= 12) and level 14
    // does not (12 < 13).
    if (store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) >= level - 1) applyUnlockedArt();
    showNumber();
    // Switched on for every level first, since the button may have been locked for the level it
    // stood for before; the locked branch turns it off again.
    button_->setTouchEnabled(true);
    if (isLocked()) {
        button_->loadTextureNormal(kLockedImage);
        button_->loadTexturePressed(kLockedImage);
        setStarSlotsVisible(false);
        if (numberLabel_) numberLabel_->setVisible(false);
        button_->setTouchEnabled(false);
    } else {
        setStarSlotsVisible(true);
        if (numberLabel_) numberLabel_->setVisible(true);
    }
}

// Types other than 1 and 2 leave the pictures as they are. For type 1 the files equal the base art
// of setButtonLevel(), which matters after a layout swap, when the new button node carries the
// pictures of its layout file.
void LevelsButton::applyUnlockedArt() {
    if (!button_) return;
    const Range range = rangeOf(level);
    const char* image = nullptr;
    if (gameType == 2) {
        image = range == Range::A ? "waterButton125.png" : range == Range::B ? "waterButton3.png" : "waterButton4.png";
    } else if (gameType == 1) {
        image = range == Range::A   ? "CSBs/LevelButtons/levelsMain.png"
                : range == Range::B ? "CSBs/LevelButtons/levelsMain3.png"
                                    : "CSBs/LevelButtons/levelsMain4.png";
    }
    if (!image) return;
    button_->loadTextureNormal(image);
    button_->loadTexturePressed(image);
}

void LevelsButton::showNumber() { setText(numberLabel_, std::to_string(level)); }

void LevelsButton::setStarSlotsVisible(bool visible) {
    for (engine::Node* slot : starSlots_) {
        if (slot) slot->setVisible(visible);
    }
}

void LevelsButton::showCurrLevel() {
    markerShown = true;
    // Made once per button and kept; a later showing only swaps the layout and plays the timeline
    // again.
    if (!marker_) {
        engine::ArmatureCache& armatures = engine::ArmatureCache::getInstance();
        // The start-up loading registers the armature; a map built without
        // it (the driver's --scene map, tests) registers it here.
        if (!armatures.getArmatureData(kMarkerArmature)) armatures.addArmatureFile(kMarkerArmatureFile);
        marker_ = engine::Armature::create(kMarkerArmature);
        if (marker_) {
            // At z 111 it lies over the layout children whose own z-order is below 11, as those
            // sit at 100 plus that order.
            addChild(marker_, kMarkerZ);
            marker_->setPosition(0, 0);
            marker_->setCameraMask(getCameraMask(), true);
            marker_->getAnimation().playWithIndex(0);
        }
    }
    loadLayout(markerLayoutFor(level));
    showNumber();
    if (timeline_) {
        timeline_->gotoFrameAndPlay(250, 265, false);
        // The address is only compared, not followed. If another layout or showButton() has put a
        // new timeline in place during the 0.25 s, the loop over frames 30-90 is not started on
        // it.
        engine::Timeline* timeline = timeline_.get();
        runAction(engine::Sequence::create({engine::DelayTime::create(kSwapDelay), engine::CallFunc::create([this, timeline] {
                                                if (timeline_.get() == timeline) timeline_->gotoFrameAndPlay(30, 90, true);
                                            })}));
    }
    // Comes after the swap, since findParts() has just pointed badge_ at the node of the new
    // layout.
    if (gameType == 2) {
        if (auto* badge = dynamic_cast<engine::Sprite*>(badge_)) {
            badge->setTexture("water.png");
            badge->setScale(1.5f);
            badge->setVisible(true);
        }
    }
}

void LevelsButton::showEndAction() {
    // The win plays on this one file whatever the level's range, unlike the marker, which picks
    // its file by level.
    loadLayout("CSBs/LevelButton_125danqian.csb");
    showNumber();
    applyUnlockedArt();
    if (timeline_) timeline_->gotoFrameAndPlay(280, 295, false);
    // The wait runs on the button itself, not on a layout node, so the swap it performs does not
    // cut it short.
    runAction(engine::Sequence::create({engine::DelayTime::create(kSwapDelay), engine::CallFunc::create([this] {
                                            // Cleared because the plain layout is back from here
                                            // on; setButtonLevel() then has no need to load it
                                            // once more.
                                            markerShown = false;
                                            loadLayout(kLayoutFile);
                                            showNumber();
                                            applyUnlockedArt();
                                            setCameraMask(kMapCameraMask, true);
                                            // The swap brought in new slot nodes, so hiding has to
                                            // follow it; hiding done earlier applied to nodes that
                                            // are now gone.
                                            setStarSlotsVisible(false);
                                        })}));
}

void LevelsButton::starAction(int stars) {
    setStarSlotsVisible(false);
    if (!button_) return;
    engine::Node* layout = engine::LayoutReader::createNode(kStarActionFile);
    if (!layout) return;
    // Hangs from button_, so a later loadLayout() takes the star layout away together with the old
    // button node.
    button_->addChild(layout, kStarLayoutZ);
    engine::Timeline* timeline = engine::LayoutReader::createTimeline(kStarActionFile);
    if (timeline) layout->runAction(timeline);
    setCameraMask(kMapCameraMask, true);
    engine::Node* holder = layout->getChildByName("Node_1");
    const char* names[3] = {"star_1_0", "star_1_2", "star_1_1"};
    engine::Node* shown[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        shown[i] = holder ? holder->getChildByName(names[i]) : nullptr;
        // All three start hidden, so only the awarded ones can show. A count outside 1 to 3 leaves
        // them hidden and plays neither frames nor sounds.
        if (shown[i]) shown[i]->setVisible(false);
    }
    if (stars < 1 || stars > 3) return;
    for (int i = 0; i < stars; ++i) {
        if (shown[i]) shown[i]->setVisible(true);
    }
    // stars is 1 to 3 here, so the index stays inside the table; 2 stars play up to frame 105.
    const int lastFrame[3] = {75, 105, 135};
    if (timeline) timeline->gotoFrameAndPlay(0, lastFrame[stars - 1], false);
    // One sound per star: the first after 1 s, the others half a second apart.
    std::vector<engine::FiniteTimeAction*> steps;
    // For 3 stars the sounds come 1.0, 1.5 and 2.0 s after the start.
    for (int i = 0; i < stars; ++i) {
        steps.push_back(engine::DelayTime::create(i == 0 ? 1.0f : 0.5f));
        char path[40];
        std::snprintf(path, sizeof path, "Sounds/map_star%d.mp3", i + 1);
        // The closure runs long after this loop, so it carries its own string and not a pointer
        // into the local buffer.
        std::string sound = path;
        steps.push_back(engine::CallFunc::create([sound] { playSound(sound); }));
    }
    layout->runAction(engine::Sequence::create(steps));
}

void LevelsButton::showButton() {
    if (store().getBoolForKey(StoreKey::soundOn, true)) {
        char path[40];
        std::snprintf(path, sizeof path, "Sounds/cont_erase%d.mp3", engine::randomInt(1, 7));
        engine::AudioEngine::getInstance().playEffect(path);
    }
    if (timeline_) stopAction(timeline_.get());
    // Only the timeline is made anew. The nodes stay, and with them the art, stars and number that
    // setButtonLevel() put on them.
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        runTimeline();
        timeline_->gotoFrameAndPlay(300, 325, false);
    }
}
