// The first showing of a map section: its buttons pop up one by one while
// the guide bird flies over it and the view follows, then the start dialog
// of the section's first level opens. Each section shows it once.
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Sprite.h"
#include "progress/LevelScene.h"
#include "progress/LevelSceneParts.h"
#include "progress/Levels.h"
#include "progress/LevelsButton.h"
#include "progress/MapSection.h"
#include "progress/StoreKeys.h"

using namespace MapParts;

namespace {

// Both spans are in seconds and equal on purpose of timing: a button at the reference height pops
// up after 10 s, just as the spline part of the flight ends. Changing one alone lets the bird and
// the buttons drift apart.
constexpr float kFlight = 10;
constexpr float kButtonSpread = 10;
/// The y of the highest button of section 1, over which its buttons appear.
constexpr float kFirstSectionTop = 3378;

using Points = std::vector<engine::Vec2>;

// The path ends at (436, 3468), the height at which the hops in flightOver take place. Those hops
// use fixed coordinates, so a path that ends lower, such as the last two in kFlights, is followed
// by a climb to 3468.
const Points kFirstFlight = {{384, 0},     {245, 138},   {625, 515},   {140, 1014},  {456, 1246}, {442, 1400},
                             {660, 1493},  {650, 1637},  {246, 1868},  {609, 2135},  {284, 2340}, {550, 2418},
                             {200, 2614},  {628, 3044},  {100, 3548},  {436, 3468}};

// By k = 1..6, the flight over section k + 1.
const Points kFlights[6] = {
    {{384, 0}, {135, 462}, {604, 992}, {63, 1598}, {489, 1922}, {137, 2161}, {452, 2343}, {366, 2494}, {559, 2641},
     {118, 3040}, {648, 3552}, {436, 3468}},
    {{384, 0}, {404, 256}, {645, 492}, {142, 979}, {692, 1598}, {263, 1877}, {583, 2092}, {564, 2444}, {231, 2596},
     {603, 2916}, {122, 3573}, {436, 3468}},
    {{384, 0}, {322, 399}, {162, 715}, {693, 682}, {339, 1000}, {655, 1375}, {113, 1559}, {339, 1893}, {486, 2118},
     {73, 2500}, {643, 2717}, {542, 2872}, {111, 2745}, {132, 3038}, {455, 2989}, {377, 3158}, {98, 3535},
     {557, 3617}, {436, 3468}},
    {{384, 0}, {380, 504}, {463, 648}, {361, 876}, {256, 1074}, {624, 1412}, {243, 1993}, {565, 2525}, {350, 2683},
     {477, 2960}, {254, 3069}, {652, 3337}, {587, 3543}, {436, 3468}},
    {{384, 0}, {612, 1146}, {217, 1659}, {293, 2694}, {597, 3181}, {400, 3300}},
    {{384, 0}, {249, 614}, {750, 1075}, {87, 1711}, {672, 2592}, {152, 3187}, {415, 3344}},
};

// The result does nothing until a node runs it, and stopping that node's actions drops the work.
// The steps below run on the scene itself, so their delays all count from the moment the showing
// starts.
engine::FiniteTimeAction* after(float seconds, std::function<void()> work) {
    return engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(work))});
}

// Using one point for both controls bends the curve evenly. From (436, 3468) to (310, 3468) with
// the control at y 3438, the middle of the hop lies at 3468 - 0.75 * 30 = 3445.5, a shallow dip.
engine::FiniteTimeAction* hop(float seconds, const engine::Vec2& control, const engine::Vec2& to) {
    engine::BezierConfig config;
    config.controlPoint_1 = control;
    config.controlPoint_2 = control;
    config.endPosition = to;
    return engine::BezierTo::create(seconds, config);
}

/// The flight, then two hops on the last perch, turning round between them.
engine::FiniteTimeAction* flightOver(const Points& points, std::function<void()> then) {
    // The steps add up to 10 + 1 + 0.2 + 1 + 0.3 + 1 = 13.5 s, as the ScaleTo steps take no time
    // and only mirror the bird in x. The timers of both showings are set by hand around this sum,
    // so a changed duration here means changing them too.
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::CardinalSplineTo::create(kFlight, points, 0),
        engine::DelayTime::create(1),
        hop(0.2f, {370, 3438}, {310, 3468}),
        engine::ScaleTo::create(0, -1, 1),
        engine::DelayTime::create(1),
        hop(0.3f, {400, 3438}, {460, 3468}),
        engine::ScaleTo::create(0, 1, 1),
        engine::DelayTime::create(1),
    };
    // An empty function adds no step. showNextSection passes nullptr and times its scroll back
    // with a separate timer.
    if (then) steps.push_back(engine::CallFunc::create(std::move(then)));
    return engine::Sequence::create(steps);
}

/// Makes a hidden button pop up after its delay.
void popUpLater(LevelsButton* button, float delay) {
    // The raw pointer holds because the action runs on the button itself and goes with it.
    auto appear = engine::CallFunc::create([button] {
        button->setVisible(true);
        button->showButton();
    });
    // The delay can be zero or negative, since showNextSection takes half a second off. Such
    // buttons get the call without a DelayTime.
    if (delay > 0) button->runAction(engine::Sequence::create({engine::DelayTime::create(delay), appear}));
    else button->runAction(appear);
}

}  // namespace

// The bird comes back without a parent, so the caller has to add it to a node. A missing skeleton
// or shadow picture just leaves that child out, and the flight still works.
engine::Node* LevelScene::createGuideBird() {
    engine::Node* bird = engine::Node::create();
    bird->setAnchorPoint(engine::Vec2(0.5f, 0));
    bird->setRotationX(20);
    if (auto* skeleton = engine::SkeletonAnimation::createWithJsonFile("Animations/birdKing/skeleton.json",
                                                                       "Animations/birdKing/skeleton.atlas")) {
        skeleton->setScale(0.4f);
        skeleton->setPosition(0, 80);
        skeleton->setAnimation(0, "fei", true);
        skeleton->setTimeScale(2);
        bird->addChild(skeleton);
    }
    if (engine::Sprite* shadow = engine::Sprite::create("shadom.png")) {
        shadow->setOpacity(150);
        shadow->setScale(0.5f);
        bird->addChild(shadow, 1);
    }
    return bird;
}

void LevelScene::addGuideBird(engine::Node* parent, engine::Node* bird, int tag) {
    if (!parent) return;
    parent->addChild(bird, kBirdZ, tag);
    // The mask is passed down to the children present at this moment, so this has to follow
    // addChild. Otherwise the new bird keeps its own mask and the map camera doesn't pick it up.
    mapView->setCameraMask(kMapCameraFlag, true);
}

// Here k is the zero-based index of the section. The upper limit of 6 keeps kFlights[k - 1] inside
// its six paths, and a larger k starts nothing.
void LevelScene::showNewMap(int k) {
    if (k <= 0) showFirstSection();
    else if (k <= 6) showNextSection(k);
}

// Times from the start: 1 s scroll up, 13.5 s scroll down, 18.5 s level 1 ends, 19 s its stars and
// the top bar, 21.5 s the marker on level 2, 22 s the dialog. That dialog is for level 2, as level
// 1 is shown as already won.
void LevelScene::showFirstSection() {
    const engine::Size visible = visibleSize();
    resumeMusic();
    if (currentSection) currentSection->setPosition(visible.width / 2, 0);
    // The delay grows with height: a button at y 1689 waits 1689 / 3378 * 10 = 5 s. Empty slots of
    // the bank are skipped.
    for (int i = 0; i < Levels::kBankSize; ++i) {
        if (LevelsButton* button = Levels::activeButton(i))
            popUpLater(button, button->getPositionY() / kFirstSectionTop * kButtonSpread);
    }
    auto* section = dynamic_cast<MapSection*>(currentSection);
    engine::Node* bird = createGuideBird();
    bird->setPosition(visible.width / 2, 0);
    addGuideBird(section ? section->getLayout() : nullptr, bird, -1);
    // This runs at 13.5 s, and the 5 s scroll it starts reaches the bottom at 18.5 s, when the
    // next timer completes level 1 in view.
    bird->runAction(flightOver(kFirstFlight, [this] {
        mapView->scrollToBottom(5, true);
        if (LevelsButton* first = buttonOfLevel(1)) first->showCurrLevel();
        if (LevelsButton* second = buttonOfLevel(2)) second->setTapHandler([this] { openStartDialog(2); });
    }));
    // Starting at 1 s and lasting 9 s, the scroll reaches the top at 10 s together with the bird.
    runAction(after(1, [this] { mapView->scrollToTop(9, false); }));
    runAction(after(18.5f, [this] {
        if (LevelsButton* first = buttonOfLevel(1)) {
            first->showEndAction();
            first->setTapHandler([this] { openStartDialog(1); });
        }
    }));
    // Clearing inTransition lets scrollViewMoveCallback react to pulls again. The blocker stays
    // until 22 s, after the marker has moved on.
    runAction(after(19, [this] {
        mapView->setTouchEnabled(true);
        inTransition = false;
        if (LevelsButton* first = buttonOfLevel(1))
            first->starAction(store().getIntegerForKey(StoreKey::levelStar(1).c_str(), 0));
        uiLayout->setVisible(true);
        uiLayout->runAction(engine::FadeIn::create(1));
    }));
    runAction(after(21.5f, [this] {
        uiLayout->runAction(engine::FadeIn::create(0.2f));
        if (LevelsButton* second = buttonOfLevel(2)) {
            second->showCurrLevel();
            second->setTapHandler([this] { openStartDialog(2); });
        }
    }));
    runAction(after(22, [this] {
        removeBlocker();
        openStartDialog(2);
    }));
}

// Sections hold 40 levels, so for k = 2 the level just finished is 80 and the first new one is 81.
// Both indices must be set before topAction runs at 2.5 s: slide builds section targetIndex + 1,
// and finishSlide drops the pictures of currentIndex.
void LevelScene::showNextSection(int k) {
    const engine::Size visible = visibleSize();
    resumeMusic();
    uiLayout->setOpacity(0);
    uiLayout->setVisible(false);
    currentIndex = k - 1;
    if (LevelsButton* last = buttonOfLevel(40 * k)) last->starAction(value);
    targetIndex = k;
    const int firstLevel = 40 * k + 1;

    runAction(after(2.5f, [this, visible] {
        engine::Node* old = currentSection;
        topAction(true);
        mapView->setTouchEnabled(false);
        // The bird sees the player off from the old section and leaves with it.
        engine::Node* bird = createGuideBird();
        bird->setPosition(visible.width + 200, 3000);
        addGuideBird(old, bird, -1);
        bird->runAction(engine::EaseSineOut::create(engine::MoveTo::create(2, engine::Vec2(visible.width / 2, 3400))));
    }));
    // The slide started at 2.5 s takes 2 s and ends at this same moment. Reading incomingSection
    // instead of currentSection makes the step independent of whether finishSlide has already run.
    runAction(after(4.5f, [this, k] {
        engine::Node* section = incomingSection;
        if (!section) return;
        LevelsButton* lastButton = Levels::activeButton(Levels::kBankSize - 1);
        // The last slot's button gives the height scale, with 1 as a fallback so that the division
        // below can't be by zero. With a top of 3400, a button at 1700 waits 5 - 0.5 = 4.5 s, and
        // one at 85 gets -0.25 and appears at once.
        const float top = lastButton && lastButton->getPositionY() > 0 ? lastButton->getPositionY() : 1;
        for (int i = 0; i < Levels::kBankSize; ++i) {
            if (LevelsButton* button = Levels::activeButton(i))
                popUpLater(button, button->getPositionY() / top * kButtonSpread - 0.5f);
        }
        engine::Node* bird = createGuideBird();
        bird->setPosition(400, 0);
        addGuideBird(section, bird, -1);
        bird->runAction(flightOver(kFlights[k - 1], nullptr));
    }));
    // finishSlide has just cleared inTransition, so it is set again here, a tenth of a second
    // later. Without it the scroll to the top could count as a pull past the edge and start
    // loading another section.
    runAction(after(4.6f, [this] {
        inTransition = true;
        mapView->scrollToTop(9, false);
    }));
    // The scroll down takes 5 s and so ends at 21.6 s, when the last step gives control back and
    // opens the dialog.
    runAction(after(16.6f, [this, firstLevel] {
        mapView->scrollToBottom(5, true);
        if (LevelsButton* first = buttonOfLevel(firstLevel)) {
            first->showCurrLevel();
            first->setTapHandler([this, firstLevel] { openStartDialog(firstLevel); });
        }
    }));
    runAction(after(21.6f, [this, firstLevel] {
        mapView->setTouchEnabled(true);
        inTransition = false;
        uiLayout->setVisible(true);
        uiLayout->runAction(engine::FadeIn::create(1));
        removeBlocker();
        openStartDialog(firstLevel);
    }));
}
