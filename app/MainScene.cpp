/*
 * Shows the title, repairs old saves on the way in, and leads on to the first level or the map.
 * init does the store fixes, registers for keys and login events, and builds the layout; onEnter
 * starts the sound and music. Login and logout are only asked for by the buttons: their results
 * come back through OnNotify, which updates the buttons and dialogs. The leaving flag closes the
 * play and back actions once a scene change has begun.
 */
#include "app/MainScene.h"

#include "app/GameLoadingScene.h"
#include "app/LoadingLayers.h"
#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "platform/FaceBookLoginFaild.h"
#include "platform/FaceBookLoginSuccess.h"
#include "platform/FacebookInterface.h"
#include "platform/FacebookMgr.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/LevelScene.h"
#include "progress/StoreKeys.h"
#include "rewards/AchievementSystem.h"
#include "rewards/GetRewardLayers.h"

namespace {

constexpr int kLayoutZ = 100;
// The intro plays frames 0 to 130 once, then 160 to 610 repeat; the frames between are skipped.
constexpr int kIntroEnd = 130, kLoopStart = 160, kLoopEnd = 610;
constexpr float kLoopDelay = 2.0f;
constexpr float kMusicDelay = 1.0f;
constexpr float kCurtainSeconds = 1.0f;
// "LEVEL_200_STAR" set with "CURR_LEVEL" below this is an old save that lost
// its level: the player stands at 200.
constexpr int kRepairedLevel = 200;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

bool soundOn() { return store().getBoolForKey(StoreKey::soundOn, true); }
bool musicOn() { return store().getBoolForKey(StoreKey::musicOn, true); }

// Gives nullptr for a missing parent, a missing child or a child that is not a button, so a
// changed layout does not crash the lookup.
engine::Button* buttonIn(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<engine::Button*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

// Only a failed scene gives nullptr; when the layer cannot be made, the scene comes back empty.
engine::Scene* MainScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() {
    return engine::createWith(new MainScene(), [](MainScene& layer) { return layer.init(); });
}

MainScene::~MainScene() {
    // Never left behind in the manager's list, even by a title that was
    // built and never shown.
    FacebookMgr::GetInstance()->DelObserver(this);
}

bool MainScene::init() {
    if (!engine::Layer::init()) return false;

    // Coins were worth ten times less before version 1 of the store.
    if (store().getIntegerForKey(StoreKey::Version, 0) != 1) {
        // Marks the save as converted, so the factor is applied once: 25 coins become 250 now and
        // stay 250 at the next title.
        store().setIntegerForKey(StoreKey::Version, 1);
        store().setIntegerForKey(StoreKey::Coin, store().getIntegerForKey(StoreKey::Coin, 0) * 10);
    }
    AchievementSystem::getInstance()->isNewDay();
    // The first scene's logo is not shown again.
    engine::TextureCache::getInstance().removeTextureForKey("QUORVANE.png");

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, void*) {
        if (key == engine::KeyCode::BACK) onBackKey();
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    FacebookMgr::GetInstance()->AddObserver(this);

    buildLayout();

    if (store().getIntegerForKey(StoreKey::levelStar(200), 0) != 0 &&
        store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) < kRepairedLevel) {
        // onPlay reads this value later, so the repair also picks the right curtain and
        // destination.
        store().setIntegerForKey(StoreKey::CURR_LEVEL, kRepairedLevel);
    }

    if (CommonTool::getInstance()->isDailyReady()) SDKUtil::getInstance()->loadInterstitial(INTERS_TITLE);
    CommonTool::getInstance()->setWinAdToggle(0);
    sendLoginRequest();
    return true;
}

void MainScene::buildLayout() {
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        engine::log("MainScene: no layout %s", kLayoutFile);
        return;
    }
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The layout keeps its 800 width and is centred, not stretched: a visible width of 1000 puts
    // it at x = 100.
    layout_->setPosition((visible.width - 800) / 2, 0);
    addChild(layout_, kLayoutZ);
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        layout_->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, kIntroEnd, false);
        // The loop is started by a timed action and not by the end of the intro, so a change to
        // the intro's length needs kLoopDelay checked with it.
        runAction(engine::Sequence::create({engine::DelayTime::create(kLoopDelay), engine::CallFunc::create([this] {
                                                timeline_->gotoFrameAndPlay(kLoopStart, kLoopEnd, true);
                                            })}));
    }

    CommonTool::attachButton(buttonIn(layout_, "Button_1"), [this] { onPlay(); });
    loginButton = buttonIn(layout_, "Button2");
    logoutButton = buttonIn(layout_, "Button_3");
    loginGlow = loginButton ? loginButton->getChildByName("guang") : nullptr;
    loginGift = loginButton ? loginButton->getChildByName("libao") : nullptr;
    // Both buttons share one handler, which asks the manager whether to log in or out.
    CommonTool::attachButton(loginButton, [this] { onFacebookLogin(); });
    CommonTool::attachButton(logoutButton, [this] { onFacebookLogin(); });
    showLoginState(FacebookMgr::GetInstance()->IsLogin());
    // The flag stays true until the first successful login, so a missing key means the hints are
    // still wanted.
    if (!store().getBoolForKey(StoreKey::FacebookFirstLogin, true)) hideFirstLoginHints();
}

// Shows exactly one of the two buttons; either may be missing from the layout.
void MainScene::showLoginState(bool loggedIn) {
    if (loginButton) loginButton->setVisible(!loggedIn);
    if (logoutButton) logoutButton->setVisible(loggedIn);
}

void MainScene::hideFirstLoginHints() {
    if (loginGlow) loginGlow->setVisible(false);
    if (loginGift) loginGift->setVisible(false);
}

void MainScene::onEnter() {
    engine::Layer::onEnter();
    if (soundOn()) engine::AudioEngine::getInstance().playEffect("Sounds/sky_come.mp3");
    runAction(engine::Sequence::create({engine::DelayTime::create(kMusicDelay), engine::CallFunc::create([] {
                                            engine::AudioEngine& audio = engine::AudioEngine::getInstance();
                                            audio.playBackgroundMusic("Sounds/mainnew.mp3", true);
                                            // The setting is read when the delay ends, so a change
                                            // during that second counts. With music off the track
                                            // is started and then paused, not left out.
                                            if (!musicOn()) audio.pauseBackgroundMusic();
                                        })}));
}

void MainScene::onExit() {
    if (musicOn()) engine::AudioEngine::getInstance().stopBackgroundMusic();
    FacebookMgr::GetInstance()->DelObserver(this);
    engine::Layer::onExit();
}

void MainScene::onPlay() {
    // One press leaves; more presses during the curtain would stack curtains
    // and scene changes.
    if (leaving) return;
    // Set before anything else happens; onBackKey reads it too, so the back key does nothing while
    // the curtain closes.
    leaving = true;
    if (store().getBoolForKey(StoreKey::firstTime, true)) store().setBoolForKey(StoreKey::firstTime, false);

    const bool nothingWon = store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault) == 0;
    // The section chooses curtain or door: a stored level of 39 gives 0, the curtain, while 40
    // gives 1 and 85 gives 2, both doors.
    const int section = nothingWon ? 0 : store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefaultOne) / 40;
    addChild(LoadingLayers::createWithType(LOADING_CLOSE, section), kCurtainZ);
    // The delay lets the curtain close before the scene changes, and the next scene is built only
    // then. nothingWon is captured by value because this method has long returned when the
    // callback runs.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCurtainSeconds), engine::CallFunc::create([nothingWon] {
                                            // The first level is played from the title without spending
                                            // a life; every later one from the map.
                                            engine::Director::getInstance().replaceScene(
                                                nothingWon ? GameLoadingScene::createSceneWithLevel(1)
                                                           : LevelScene::createSceneWithType(LEVEL_TYPE_TITLE, 0));
                                        })}));
}

// Each press flips between showing and hiding the native view, with nativeShown remembering which
// comes next.
void MainScene::onBackKey() {
    if (leaving) return;
    if (!nativeShown) {
        SDKUtil::getInstance()->addNativeEvent(NATIVE_TITLE_BACK);
    } else {
        SDKUtil::getInstance()->hideNative(NATIVE_TITLE_BACK);
    }
    nativeShown = !nativeShown;
}

// The buttons are not changed here; they wait for the event that reports the result.
void MainScene::onFacebookLogin() {
    FacebookMgr* manager = FacebookMgr::GetInstance();
    if (manager->IsLogin()) {
        manager->Logout();
    } else {
        manager->Login();
    }
}

void MainScene::OnNotify(int event, const std::string& text) {
    engine::log("nEvent: %d , nParam: %s", event, text.c_str());
    if (event == FacebookInterface::kEventLogin) {
        // Any text but "success" is a failure: it shows a dialog and leaves the buttons and the
        // first-login reward as they were.
        if (text != "success") {
            addChild(FaceBookLoginFaild::create(), kResultDialogZ);
            return;
        }
        if (store().getBoolForKey(StoreKey::FacebookFirstLogin, true)) {
            // Cleared before the reward is shown, and not set again on logout, so the coins come
            // once per save.
            store().setBoolForKey(StoreKey::FacebookFirstLogin, false);
            addChild(GetRewardLayers::createWithType(REWARD_COIN, kFirstLoginCoins), kRewardZ);
        }
        showLoginState(true);
        addChild(FaceBookLoginSuccess::create(), kResultDialogZ);
    } else if (event == FacebookInterface::kEventLogout) {
        showLoginState(false);
        // The hints belong to the login button, which is hidden while logged in, so they need
        // hiding only when it comes back.
        if (!store().getBoolForKey(StoreKey::FacebookFirstLogin, true)) hideFirstLoginHints();
    }
}
