// The board's side of the tutorial guides: which guide a level or a moment
// of play opens, and what the board does when one closes.
#include "board/BubbleClear.h"
#include "cells/PopCell.h"
#include "level_ui/GuidePages.h"
#include "rewards/GetRewardLayers.h"

namespace {

constexpr int kRewardZ = 200000;
constexpr int kBoosterGift = 3;

/// The bottom bar's slot (0 colour ball, 1 bomb, 2 vine) a booster guide
/// introduces, and the reward that grants that booster.
int slotOf(Guides::Extra extra) {
    switch (extra) {
        case Guides::Extra::BombBooster: return 1;
        case Guides::Extra::VineBooster: return 2;
        default: return 0;
    }
}
constexpr REWARD_TYPE kSlotReward[3] = {REWARD_COLOR, REWARD_BOMB, REWARD_VINE};

}  // namespace

// Runs 2.5 s after the level's goal banner showed.
void BubbleClear::doGuide() {
    const Guides::Guide* guide = Guides::forLevel(levelNumber);
    if (!guide || !Guides::claim(*guide)) return;
    engine::Node& host = *dialogParent();
    ++guidesOpen;
    if (guide->extra == Guides::Extra::Swap) {
        Guides::openSwap(host, *guide, [this] {
            --guidesOpen;
            swapAfterGuide();
        });
        return;
    }
    // The colour-ball and bomb pages show the bar they talk about; the vine
    // page comes later, when the bar is long in place.
    if ((guide->extra == Guides::Extra::ColourBooster || guide->extra == Guides::Extra::BombBooster) && bottomBar)
        bottomBar->setVisible(true);
    const int slot = guide->grantsBooster() ? slotOf(guide->extra) : -1;
    Guides::openPage(host, *guide, [this, slot] {
        --guidesOpen;
        if (slot >= 0) giveGuideBooster(slot);
    });
}

void BubbleClear::doGuideFirstTime(GUIDE_TYPE type) {
    const Guides::Guide* guide = Guides::firstTime(type);
    // A page already up keeps the screen; this guide waits for its next
    // occasion (its flag is still true).
    if (!guide || guidesOpen > 0 || !Guides::claim(*guide)) return;
    ++guidesOpen;
    auto closed = [this] { --guidesOpen; };
    if (guide->extra == Guides::Extra::Step) Guides::openStep(*dialogParent(), *guide, closed);
    else Guides::openPage(*dialogParent(), *guide, closed);
}

void BubbleClear::swapAfterGuide() {
    if (won || !currentBubble || !nextBubble) return;
    // With one step left two plain bubbles stay: the next one would never
    // be shot.
    if (movesLeft <= 1 && currentBubble->isColour && nextBubble->isColour) return;
    exchangeLauncherBubbles();
}

void BubbleClear::giveGuideBooster(int slot) {
    if (slot < 0 || slot > 2) return;
    const size_t i = static_cast<size_t>(slot);
    dialogParent()->addChild(GetRewardLayers::createWithType(kSlotReward[i], kBoosterGift), kRewardZ);
    // The slot the page introduced is open from now on.
    if (propButtons[i]) propButtons[i]->setVisible(true);
    if (propHalos[i]) propHalos[i]->setVisible(true);
    if (propLocks[i]) propLocks[i]->setVisible(false);
    // Loaded as a tap on the slot would load it: paid for from the gift.
    onPropSlot(slot);
}
