/*
 * Builds the level map screen, picks the map section to show, and handles its buttons and the back
 * key. initWithType sets everything up in a fixed order: the scroll view first, because sections
 * and loaders are added to its inner container, then cameras, top bar, section and loaders, and
 * last the periodic callbacks that work on them. The stored level and the arrival type decide
 * whether a first showing, an unlock or a plain section follows. Dialogs are added as children
 * with fixed tags, by which the back key finds and closes them.
 */
#include "progress/LevelScene.h"

#include <cmath>

#include "app/LoadingLayers.h"
#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/NotificationCenter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/LevelSceneParts.h"
#include "progress/Levels.h"
#include "progress/LevelsButton.h"
#include "progress/LifeLayer.h"
#include "progress/Map1.h"
#include "progress/Map2.h"
#include "progress/Map3.h"
#include "progress/Map4.h"
#include "progress/Map5.h"
#include "progress/Map6.h"
#include "progress/Map7.h"
#include "progress/StoreKeys.h"
#include "rewards/DailyLayer.h"
#include "rewards/GuangGaoLayer.h"
#include "rewards/GuangGaoVideoLayer.h"
#include "rewards/SetLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/SpinLayer.h"
#include "rewards/TaskLayer.h"

using namespace MapParts;

namespace {

constexpr const char* kUiFile = "CSBs/LevelsSceneUI.csb";
constexpr int kDialogLayoutZ = 100;  // where the dialog base puts a layout

}  // namespace

// If the layer can't be made, the scene is still returned, without a map in it.
engine::Scene* LevelScene::createSceneWithType(LEVEL_TYPE type, int value) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LevelScene* layer = createWithType(type, value)) scene->addChild(layer);
    return scene;
}

LevelScene* LevelScene::createWithType(LEVEL_TYPE type, int value) {
    return engine::createWith(new LevelScene(), [&](LevelScene& layer) {
        return layer.init() && layer.initWithType(type, value);
    });
}

LevelScene::~LevelScene() {
    engine::NotificationCenter::getInstance().removeObserver(this, "_coin_reward");
    // The shared pointer is cleared only while it still names this map's container; another map
    // may have put its own there since, and that one must stay.
    if (Levels::scoNode && mapView && Levels::scoNode == mapView->getInnerContainer()) Levels::scoNode = nullptr;
}

bool LevelScene::initWithType(LEVEL_TYPE t, int v) {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, void*) { onKeyReleased(key); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    engine::TextureCache& textures = engine::TextureCache::getInstance();
    for (const char* path : {"CSBs/LevelButtons/heart.png", "colorBall.png", "Bomb.png", "Vine.png"}) textures.addImage(path);

    type = t;
    value = v;
    // Must come before chooseSection, which looks levels up in this shared set of buttons.
    Levels::ensureButtons();
    buildMapView();
    buildCameras();
    buildUi();
    buildTopBar();
    engine::NotificationCenter::getInstance().addObserver(this, "_coin_reward", [this](engine::Ref*) { coinChange(); });

    if (type == LEVEL_TYPE_WON_ADVANCED || type == LEVEL_TYPE_ONE) {
        showLevelAction();
    } else if (type == LEVEL_TYPE_WON_AGAIN) {
        // After a repeated win the map stays blocked for 2 s, then the start dialog of the next
        // level opens. The level is read when the timer fires, and after the last level no dialog
        // opens.
        addBlocker();
        runAction(engine::Sequence::create({engine::DelayTime::create(2), engine::CallFunc::create([this] {
                                                removeBlocker();
                                                const int c = currentLevel();
                                                if (c < StoreKey::kLastLevel) openStartDialog(c + 1);
                                            })}));
    }

    Levels::scoNode = mapView->getInnerContainer();
    chooseSection();
    buttonsShow();

    const engine::Size inner = mapView->getInnerContainerSize();
    const engine::Size visible = visibleSize();
    // Top first, then bottom: buildLoader tells the two apart by whether topLoader is still null,
    // so the first result must be stored before the second call.
    topLoader = buildLoader(engine::Vec2(inner.width / 2, 3820));
    bottomLoader = buildLoader(engine::Vec2(visible.width, 50));
    // Applied again because the section and its buttons joined the tree after buildMapView set the
    // mask; a node without this flag would not be seen by the map camera.
    mapView->setCameraMask(kMapCameraFlag, true);

    schedule([this](float dt) { loadingToAnotherMap(dt); }, 0.1f, "loadingToAnotherMap");
    schedule([this](float dt) { lifeJump(dt); }, 1.0f, "lifeJump");
    // Attached after chooseSection, so its jumps to a level find no listener and can't be taken
    // for a player's scroll.
    mapView->addEventListener([this](engine::Ref* sender, engine::ScrollView::EventType event) {
        scrollViewMoveCallback(sender, event);
    });
    reflashTishi();
    return true;
}

// The view is twice the screen's width and centred on it, so the tilted map reaches past both
// sides. On a screen 720 wide it is 1440, or 1368 after the 0.95 scale, and spans x from -324 to
// 1044. The inner height of 4040 is the same on all screens.
void LevelScene::buildMapView() {
    const engine::Size visible = visibleSize();
    mapView = engine::ScrollView::create();
    mapView->setDirection(engine::ScrollView::Direction::VERTICAL);
    mapView->setContentSize(engine::Size(2 * visible.width, 1.2f * visible.height));
    mapView->setAnchorPoint(engine::Vec2(0.5f, 0));
    mapView->setScale(0.95f);
    mapView->setPosition(visible.width / 2, visible.height / 5);
    mapView->setInnerContainerSize(engine::Size(2 * visible.width, 4040));
    mapView->getInnerContainer()->setAnchorPoint(engine::Vec2(0.5f, 0));
    mapView->setInnerContainerPosition(engine::Vec2(visible.width, 0));
    mapView->setBounceEnabled(true);
    mapView->setScrollBarEnabled(true);
    mapView->setScrollBarAutoHideEnabled(false);
    addChild(mapView);
    mapView->setCameraMask(kMapCameraFlag, true);
}

void LevelScene::buildCameras() {
    const engine::Size visible = visibleSize();
    const engine::Vec3 target(visible.width / 2, visible.height / 2, 100);
    mapCamera = engine::Camera::createPerspective(100, visible.width / visible.height, 1, 1280);
    // The camera stands 100 below its target and 300 in front of it, which tilts the view by about
    // 18 degrees. scrollToLevel has the same two distances built into its formula, so a change
    // here must be made there too.
    mapCamera->setPosition3D(engine::Vec3(visible.width / 2, visible.height / 2 - 100, 400));
    mapCamera->lookAt(target);
    mapCamera->setCameraFlag(kMapCameraFlag);
    // The map is drawn beneath everything the default camera shows (the top
    // bar, the dialogs).
    mapCamera->setDepth(-1);
    addChild(mapCamera, 9999);

    // The loader camera has the same lens but stands level with its target, so it looks straight
    // ahead without tilt.
    loaderCamera = engine::Camera::createPerspective(100, visible.width / visible.height, 1, 1280);
    loaderCamera->setPosition3D(engine::Vec3(visible.width / 2, visible.height / 2, 400));
    loaderCamera->lookAt(target);
    loaderCamera->setCameraFlag(kLoaderCameraFlag);
    loaderCamera->setDepth(-1);
    addChild(loaderCamera, 9998);
}

void LevelScene::buildUi() {
    uiLayout = engine::LayoutReader::createNode(kUiFile);
    if (!uiLayout) {
        // An empty node stands in for the layout, so the later look-ups by name find nothing and
        // the code that depends on them is skipped.
        uiLayout = engine::Node::create();  // logged; the map still works without its bar
    }
    // Needed so that an opacity set on the layout, as setUiShown does, also reaches the buttons
    // and labels inside it.
    uiLayout->setCascadeOpacityEnabled(true);
    addChild(uiLayout, kUiZ);
    uiTimeline_ = engine::LayoutReader::createTimeline(kUiFile);
    if (uiTimeline_) {
        uiLayout->runAction(uiTimeline_);
        uiTimeline_->gotoFrameAndPlay(200, 408, true);
    }
}

// Gives nullptr before buildTopBar has set topBarNode_, and also when the layout has no button of
// that name. Callers test the result or pass it to attachButton, which accepts null.
engine::Button* LevelScene::uiButton(const char* name) const {
    return topBarNode_ ? topBarNode_->getChildByName<engine::Button>(name) : nullptr;
}

void LevelScene::buildTopBar() {
    const engine::Size visible = visibleSize();
    topBarNode_ = uiLayout->getChildByName("Node_1");
    // The extra height of this screen over the layout's own: with a layout 1280 high on a screen
    // of 1560, the bar's parts move up by 280 to stay at the top edge.
    const float raise = visible.height - uiLayout->getContentSize().height;
    engine::Node* coins = topBarNode_ ? topBarNode_->getChildByName("popBg_1") : nullptr;
    if (coins) {
        coins->setPositionY(coins->getPositionY() + raise);
        coinLabel = engine::Label::createWithBMFont("fonts/fontt.fnt", "0");
        if (coinLabel) {
            coinLabel->setScale(0.7f);
            coinLabel->setPosition(centreOf(*coins));
            coins->addChild(coinLabel, 10);
        }
        // The last argument of addChild is the dialog's tag, here 0 for the shop. onKeyReleased
        // looks for these same numbers, so a new dialog needs a tag there as well.
        CommonTool::attachButton(coins->getChildByName<engine::Button>("Button_7"),
                                 [this] { addChild(ShopLayer::createWithType(0), kDialogZ, 0); });
    }
    // Replaces the placeholder "0" with the stored coins, so it has to follow the creation of the
    // label.
    coinChange();

    if (engine::Button* lives = uiButton("Button_4")) {
        lives->setPositionY(lives->getPositionY() + raise);
        livesCountdown = engine::Label::createWithBMFont("CSBs/CommonRecouse/fonttt.fnt", "");
        if (livesCountdown) {
            livesCountdown->setScale(0.4f);
            livesCountdown->setPosition(centreOf(*lives));
            lives->addChild(livesCountdown, 10);
        }
        // The sign sits on the same spot as the countdown label, so it starts hidden to keep the
        // two from overlapping. fullSign stays null if the picture can't be loaded.
        if (engine::Sprite* full = engine::Sprite::create("Full.png")) {
            full->setPosition(centreOf(*lives));
            full->setVisible(false);
            lives->addChild(full, 10);
            fullSign = full;
        }
        if (engine::Node* heart = lives->getChildByName("coin_22")) {
            livesLabel = engine::Label::createWithBMFont("CSBs/CommonRecouse/fonttt.fnt", "5");
            if (livesLabel) {
                livesLabel->setScale(0.5f);
                livesLabel->setPosition(centreOf(*heart));
                heart->addChild(livesLabel, 10);
            }
        }
        CommonTool::attachButton(lives, [this] { addChild(LifeLayer::create(), kDialogZ, 2); });
    }
    refreshLives();

    // The side buttons hang under the top bar: raised with it, they stay
    // beside it on tall screens instead of floating over the level road.
    for (const char* name : {"Button_8", "Button_10", "Button_9", "Button_6", "Button_11"}) {
        if (engine::Button* side = uiButton(name)) side->setPositionY(side->getPositionY() + raise);
    }
    // Set before refreshSpin at the end of this method, which would otherwise find no spin button.
    // Unlike the others, this button is kept in a member.
    spinButton = uiButton("Button_8");
    CommonTool::attachButton(uiButton("Button_9"), [this] { addChild(TaskLayer::createWithType(0), kDialogZ, 7); });
    CommonTool::attachButton(uiButton("Button_6"), [this] { addChild(TaskLayer::createWithType(1), kDialogZ, 7); });
    CommonTool::attachButton(spinButton, [this] { addChild(SpinLayer::create(), kDialogZ, 3); });
    CommonTool::attachButton(uiButton("Button_10"), [this] { addChild(GuangGaoLayer::create(), kDialogZ, 5); });
    CommonTool::attachButton(uiButton("Button_11"), [this] { addChild(GuangGaoVideoLayer::create(), kDialogZ, 6); });
    // This button hangs directly on the layout and not in Node_1, so uiButton would not find it,
    // and it is not raised with the bar.
    CommonTool::attachButton(uiLayout->getChildByName<engine::Button>("Button_1"), [this] { openSettings(); });
    refreshSpin();
}

// Builds one loading sign inside the scrolling container, so it moves with the map. It starts at
// opacity 0, and cascading opacity lets one fade on the node show or hide all its parts. A missing
// picture leaves out that part; without the frame or the fill, the stored bar pointer is null.
engine::Node* LevelScene::buildLoader(const engine::Vec2& at) {
    engine::Node* loader = engine::Node::create();
    loader->setPosition(at);
    loader->setCascadeOpacityEnabled(true);
    if (engine::Sprite* picture = engine::Sprite::create("loading.png")) {
        picture->setPosition(0, 60);
        loader->addChild(picture);
    }
    engine::ProgressTimer* bar = nullptr;
    if (engine::Sprite* frame = engine::Sprite::create("mapPrBG.png")) {
        loader->addChild(frame, 1);
        if (engine::Sprite* fill = engine::Sprite::create("mapPr.png")) {
            bar = engine::ProgressTimer::create(fill);
            bar->setType(engine::ProgressTimer::Type::BAR);
            // With the midpoint at the left edge and change along x only, the bar grows from left
            // to right at full height.
            bar->setMidpoint(engine::Vec2(0, 0.5f));
            bar->setBarChangeRate(engine::Vec2(1, 0));
            bar->setPercentage(0);
            bar->setPosition(centreOf(*frame));
            frame->addChild(bar);
        }
    }
    if (engine::Sprite* ring = engine::Sprite::create("progressCircle.png")) {
        ring->setPosition(0, 60);
        ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
        loader->addChild(ring, 2);
    }
    engine::Label* percent = engine::Label::createWithBMFont("fonts/loading.fnt", "0%");
    if (percent) {
        percent->setPosition(0, 0);
        loader->addChild(percent, 3);
    }
    loader->setRotationX(20);
    mapView->getInnerContainer()->addChild(loader, kLoaderZ);
    loader->setCameraMask(kLoaderCameraFlag, true);
    loader->setOpacity(0);
    // topLoader is null during the first call only, since the caller assigns it after the return;
    // the second call therefore fills the bottom pair.
    if (!topLoader) {
        topBar = bar;
        topPercent = percent;
    } else {
        bottomBar = bar;
        bottomPercent = percent;
    }
    return loader;
}

// Chooses among three starts, where c is the stored level and n the next one: the very first
// showing of section 1, the first showing of a later section, or the section that holds n. The
// first two keep the old section in place and leave the rest to showNewMap after 3 s.
void LevelScene::chooseSection() {
    const engine::Size visible = visibleSize();
    engine::KeyValueStore& kv = store();
    const int c = currentLevel();
    const int n = c + 1;
    currentIndex = (c - 1) / 40;
    engine::Node* inner = mapView->getInnerContainer();

    if (n == 2 && !kv.getBoolForKey(StoreKey::FirstShowMap_1, false) && type == LEVEL_TYPE_WON_ADVANCED) {
        firstShowingPlanned = true;
        currentIndex = 0;
        currentSection = creatMap(1);
        inner->addChild(currentSection, kSectionZ);
        currentSection->setPosition(visible.width / 2, 0);
        mapView->jumpToBottom();
        for (int i = 0; i < Levels::kBankSize; ++i) {
            if (LevelsButton* button = Levels::activeButton(i)) button->setVisible(false);
        }
        // Stored before the showing runs, so leaving the map during the 3 s wait does not bring it
        // up again.
        kv.setBoolForKey(StoreKey::FirstShowMap_1, true);
        scheduleOnce([this](float) { showNewMap(0); }, 3, "showNewMap");
        return;
    }
    // With c = 40, n is 41 and n % 40 is 1, so a new section begins. newSection is 2, counted from
    // 1, while k below is 1, counted from 0. currentIndex is 39 / 40 = 0, so map 1 is still shown
    // at first.
    const int newSection = n / 40 + 1;
    if (n % 40 == 1 && n < StoreKey::kLastLevel && type == LEVEL_TYPE_WON_ADVANCED &&
        !kv.getBoolForKey(StoreKey::firstShowMap(newSection).c_str(), false)) {
        firstShowingPlanned = true;
        // Bar and scrolling are off while the showing is pending, and inTransition marks the map
        // as busy. Nothing in this method turns them back on.
        setUiShown(false);
        inTransition = true;
        mapView->setTouchEnabled(false);
        currentIndex = (c - 1) / 40;
        currentSection = creatMap(currentIndex + 1);
        inner->addChild(currentSection, kSectionZ);
        currentSection->setPosition(visible.width / 2, 0);
        scrollToLevel(c);
        kv.setBoolForKey(StoreKey::firstShowMap(newSection).c_str(), true);
        const int k = n / 40;
        scheduleOnce([this, k](float) { showNewMap(k); }, 3, "showNewMap");
        return;
    }
    // c / 40 is the section of level n: c = 39 gives 0, which holds level 40, and c = 40 gives 1,
    // which starts at 41. The cap of 6 keeps c = 280, which would give 7, on the last map.
    currentIndex = std::min(c / 40, 6);
    currentSection = creatMap(currentIndex + 1);
    inner->addChild(currentSection, kSectionZ);
    scrollToLevel(n);
    const bool unlocking = type == LEVEL_TYPE_WON_ADVANCED || type == LEVEL_TYPE_ONE;
    // On an unlock the mark starts on the level just won, otherwise on the next one. If the won
    // level lies in the previous section, as 40 does when section 2 is shown, buttonOfLevel gives
    // nullptr and nothing is marked.
    if (LevelsButton* marked = buttonOfLevel(unlocking ? c : n)) marked->showCurrLevel();
    if (LevelsButton* next = buttonOfLevel(n)) next->setTapHandler([this, n] { openStartDialog(n); });
    currentSection->setPosition(visible.width / 2, 0);
}

// Scrolls so that the level's button is near the middle of the screen. It reads the button's
// position, so the section must have been built before. The first level of a section, or a level
// without a button there, goes to the bottom.
void LevelScene::scrollToLevel(int level) {
    LevelsButton* button = buttonOfLevel(level);
    if (level % 40 == 1 || !button) {
        mapView->jumpToBottom();
        return;
    }
    // 300 / sqrt(100000) is about 0.949, the cosine of the map camera's tilt (300² + 100² =
    // 100000), and shortens the height as the tilted view does. For y = 2000 on a screen 1280
    // high, t is 1897 - 640 = 1257.
    const double t = button->getPositionY() * 300 / std::sqrt(100000.0) - visibleSize().height / 2;
    if (t < 0) {
        mapView->jumpToBottom();
        return;
    }
    // Percent 0 is the top and 100 the bottom, hence the subtraction: t = 1257 on a screen 1280
    // high gives 100 - 100 × 1257 / 2560, about 51.
    mapView->jumpToPercentVertical(static_cast<float>(100 - 100 * t / (3840 - visibleSize().height)));
}

// Counts sections from 1, while currentIndex counts from 0, so callers add 1.
engine::Node* LevelScene::creatMap(int n) {
    switch (n) {
    case 1: return Map1::create();
    case 2: return Map2::create();
    case 3: return Map3::create();
    case 4: return Map4::create();
    case 5: return Map5::create();
    case 6: return Map6::create();
    case 7: return Map7::create();
    default: return nullptr;
    }
}

LevelsButton* LevelScene::buttonOfLevel(int level) const {
    if (level < 1 || level > StoreKey::kLastLevel) return nullptr;
    // The buttons are reused by each section: levels 1 and 41 both map to slot 0. The slot alone
    // proves nothing, so the level the button carries now is compared too.
    LevelsButton* button = Levels::activeButton((level - 1) % 40);
    return button && button->getLevel() == level ? button : nullptr;
}

// Covers the screen with a touch-enabled panel above the dialogs and settings. A second call
// returns the panel already there, so calls are not counted and a single removeBlocker lifts the
// block.
engine::Node* LevelScene::addBlocker() {
    if (engine::Node* existing = getChildByTag(kBlockerTag)) return existing;
    engine::Panel* blocker = engine::Panel::create();
    blocker->setContentSize(visibleSize());
    blocker->setTouchEnabled(true);
    addChild(blocker, kBlockerZ, kBlockerTag);
    return blocker;
}

void LevelScene::removeBlocker() { removeChildByTag(kBlockerTag); }

void LevelScene::setUiShown(bool shown) {
    if (!uiLayout) return;
    uiLayout->setVisible(shown);
    // Hiding also drops the opacity to 0, so after a later setUiShown(true) the bar stays unseen
    // until something raises the opacity again.
    if (!shown) uiLayout->setOpacity(0);
}

void LevelScene::openStartDialog(int level) {
    addChild(StartLayer::createWithLevel(level), kDialogZ, 1);
}

// The native back-key event is sent before the dialog is made, so it goes out even when
// SetLayer::create fails and the map stays as it was.
void LevelScene::openSettings() {
    SDKUtil::getInstance()->addNativeEvent(NATIVE_BACK_KEY);
    SetLayer* settings = SetLayer::create(1);
    if (!settings) return;
    addChild(settings, kSettingsZ, kSettingsTag);
    // The dialog base keeps its layout at z-order 100; on the map it sits in
    // the bottom-right corner.
    for (engine::Node* child : settings->getChildren()) {
        if (child->getLocalZOrder() == kDialogLayoutZ) child->setPosition(visibleSize().width - 154, 30);
    }
}

// Coming from the title or going back, a curtain opens over the map for 1 s, and a dialog waits
// beneath it, since its z-order is lower. After a win there is no curtain: the music pauses and a
// sound plays, and the dialog is left to the steps started in initWithType.
void LevelScene::onEnter() {
    engine::Layer::onEnter();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (type == LEVEL_TYPE_TITLE || type == LEVEL_TYPE_BACK) {
        if (LoadingLayers* curtain = LoadingLayers::createWithType(LOADING_OPEN, currentLevel() / 40)) {
            addChild(curtain, kCurtainZ);
            curtain->runAction(engine::Sequence::create({engine::DelayTime::create(1), engine::RemoveSelf::create()}));
        }
        const int c = store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefaultOne);
        // The daily reward takes the place of the start dialog, and only when arriving from the
        // title with a stored level above 4. In the other cases the start dialog of the next level
        // opens, unless the last level is reached.
        if (type == LEVEL_TYPE_TITLE && CommonTool::getInstance()->isDailyReady() && currentLevel() > 4) {
            addChild(DailyLayer::create(), kDialogZ, 4);
        } else if (c <= StoreKey::kLastLevel - 1) {
            openStartDialog(c + 1);
        }
    } else {
        audio.pauseBackgroundMusic();
        playSound("Sounds/sky_come.mp3");
    }
}

void LevelScene::onExit() { engine::Layer::onExit(); }

// Closes one dialog per press and returns at once. Settings come first, as they lie above the
// other dialogs; with none open, the key opens them.
void LevelScene::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::BACK) return;
    if (auto* settings = dynamic_cast<SetLayer*>(getChildByTag(kSettingsTag))) {
        // Settings close through their own animation; a press while that runs is swallowed, so it
        // neither restarts the closing nor reaches a dialog below.
        if (!settings->isClosing()) settings->closeAction();
        return;
    }
    SDKUtil* sdk = SDKUtil::getInstance();
    if (engine::Node* shop = getChildByTag(0)) {
        shop->stopAllActions();
        shop->removeFromParent();
        // The shop and the offer with tag 5 have a native advert of their own, which removing the
        // node does not hide here, so it is hidden separately.
        if (sdk->hasNative(NATIVE_SHOP)) sdk->hideNative(NATIVE_SHOP);
        return;
    }
    if (engine::Node* offer = getChildByTag(5)) {
        offer->removeFromParent();
        if (sdk->hasNative(NATIVE_MAP)) sdk->hideNative(NATIVE_MAP);
        return;
    }
    // The order of the tags decides which goes first: with tags 1 and 4 both present, the first
    // press removes 1 and the next removes 4.
    for (int tag : {1, 2, 3, 4, 6, 7}) {
        if (engine::Node* dialog = getChildByTag(tag)) {
            dialog->removeFromParent();
            return;
        }
    }
    openSettings();
}
