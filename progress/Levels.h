#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}
class LevelsButton;

/// Keeper of the 80 level buttons, made once and lent to the map sections
/// in two banks of 40: entries 0-39 (bank 0) and 40-79 (bank 1). A section
/// being built takes bank 0 while levelArrOther is false and bank 1 while it
/// is true, and flips it, so the two sections of a move never share buttons.
class Levels : public engine::Ref {
public:
    static Levels* getInstance();

    static constexpr int kBankSize = 40;
    static constexpr int kButtonCount = 80;

    /// The buttons, retained. The start-up loading fills it with addButton().
    static std::vector<engine::RefPtr<LevelsButton>> levelsArr;
    static bool levelArrOther;
    /// Where the sections put their background parts: the map view's inner
    /// container, set by the map before it builds a section.
    static engine::Node* scoNode;

    /// Makes one more button and keeps it (the start-up loading builds the
    /// 80 a few at a time); nullptr when all 80 exist or creation failed.
    static LevelsButton* addButton();
    /// Makes whatever buttons are still missing, so a map built without the
    /// start-up loading (the driver's --scene map, tests) has all 80.
    static void ensureButtons();
    /// The bank the next section takes: 0 or 40.
    static int nextBankOffset() { return levelArrOther ? kBankSize : 0; }
    /// The bank of the section built last: 40 while levelArrOther is false,
    /// 0 while it is true.
    static int activeBankOffset() { return levelArrOther ? 0 : kBankSize; }
    /// The button of the i-th level (0..39) of the section built last.
    static LevelsButton* activeButton(int i);

    /// A level's "gameType" in the level list (0 when the level has none).
    /// The list is read once and kept: a section binds 40 buttons at a time.
    static int gameTypeOf(int level);
    /// Forgets the kept game types (tests that swap the level list).
    static void forgetGameTypes();

private:
    Levels() = default;
};
