#pragma once

#include <functional>
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
class Button;
}  // namespace engine

/// One level button of the map. The 80 buttons are made once and lent to
/// whichever map section is being built; setButtonLevel() rebuilds the
/// button's whole look for the level it now stands for.
///
/// The button's layout file is loaded and its children are taken into the
/// button itself, with the file's timeline run on the button: so the node
/// named "LevelsButton_<level>" is the direct parent of "Button_40", and a
/// script taps "LevelsButton_13/Button_40".
class LevelsButton : public engine::Node {
public:
    ENGINE_NODE_TYPE(LevelsButton)
    static LevelsButton* create();
    bool init() override;

    /// Binds the button to a level and shows its state: art, stars, lock.
    void setButtonLevel(int level);
    /// Puts the current-level marker on the button.
    void showCurrLevel();
    /// Plays the completion of the level just won.
    void showEndAction();
    /// Awards 1 to 3 stars with their sounds; any other value shows none.
    void starAction(int stars);
    /// The button pops up (first showing of a section).
    void showButton();

    /// What a release on the button does, after the common press feedback.
    /// Kept when the layout is replaced, so the marker's layout reacts too.
    void setTapHandler(std::function<void()> work);

    int getLevel() const { return level; }
    engine::Button* getButton() const { return button_; }
    engine::Timeline* getTimeline() const { return timeline_.get(); }
    bool isLocked() const;

    /// "LevelsButton_13".
    static std::string nodeName(int level);

    int level = 0;
    /// The level's "gameType": 1 bird level, 2 water level, others plain.
    int gameType = 0;
    bool markerShown = false;

    static constexpr const char* kLayoutFile = "CSBs/LevelButton_125.csb";
    static constexpr const char* kStarActionFile = "CSBs/LevelStarAction.csb";
    static constexpr int kLayoutZ = 100;
    static constexpr int kMarkerZ = 111;

private:
    /// Replaces the layout children by those of the file and runs its
    /// timeline on the button (not yet playing anything).
    void loadLayout(const std::string& path);
    void findParts();
    /// The pictures of an unlocked water or bird level.
    void applyUnlockedArt();
    void showNumber();
    void setStarSlotsVisible(bool visible);
    void attachTapHandler();
    /// Runs the timeline on the button again when a removal stopped it.
    void runTimeline();

    std::vector<engine::Node*> layoutNodes_;
    engine::Button* button_ = nullptr;
    engine::Node* numberLabel_ = nullptr;
    engine::Node* starSlots_[3] = {nullptr, nullptr, nullptr};
    engine::Node* badge_ = nullptr;
    /// Held, so it outlives a stop when the section is removed with cleanup.
    engine::RefPtr<engine::Timeline> timeline_;
    engine::Armature* marker_ = nullptr;
    std::function<void()> onTap_;
};
