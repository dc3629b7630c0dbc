/*
 * Decides by the player's level which adverts may be asked for, and remembers who waits for a
 * video or an availability answer. A request stores its target and callback, then calls
 * SDKInterface; the answer comes back through the static OnGet functions, which empty the stored
 * pair before running the callback. A video request also puts up an overlay that goes away with
 * the answer or after a fixed time, whichever is first.
 */
#include "platform/SDKUtil.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/ui/LayerColor.h"
#include "engine/ui/Sprite.h"
#include "platform/SDKInterface.h"
#include "progress/StoreKeys.h"

namespace {

// Adverts wait until five levels are won; interstitials may be preloaded
// one level earlier so that the first one is ready when it is allowed.
constexpr int kShowFromLevel = 6;
constexpr int kLoadFromLevel = 5;
constexpr float kOverlaySeconds = 5.0f;

// Read from the store on each call, so a newly reached level opens the gates at once.
int currentLevel() {
    return engine::KeyValueStore::getInstance().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefaultOne);
}

std::string levelText(int level) { return std::to_string(level); }

}  // namespace

SDKUtil* SDKUtil::getInstance() {
    static SDKUtil instance;
    return &instance;
}

// At level 5 loadInterstitial already passes its gate while this one still holds back; from level
// 6 both pass.
void SDKUtil::addInterstitialEvent(InterstitialType type) {
    if (currentLevel() >= kShowFromLevel) SDKInterface::showInters(type);
}

void SDKUtil::loadInterstitial(InterstitialType type) {
    if (currentLevel() >= kLoadFromLevel) SDKInterface::loadInters(type);
}

void SDKUtil::addNativeEvent(NativeADType type) {
    if (type == NATIVE_TITLE_BACK || currentLevel() >= kShowFromLevel) SDKInterface::showNative(type);
}

// Uses the same gate as addNativeEvent, so whatever could be shown at a level can also be hidden
// there.
void SDKUtil::hideNative(NativeADType type) {
    if (type == NATIVE_TITLE_BACK || currentLevel() >= kShowFromLevel) SDKInterface::hideNative(type);
}

bool SDKUtil::hasNative(NativeADType type) { return SDKInterface::hasNative(type); }

// The pair is stored before the question goes out, so even an answer given inside the call would
// find it. An earlier question still waiting is overwritten and its callback never runs.
void SDKUtil::askAvailability(engine::Ref* target, std::function<void(int)> callback, VideoType type) {
    availabilityTarget_ = target;
    availabilityCallback_ = std::move(callback);
    SDKInterface::hasVideo(type);
}

// The result of the Java call is not looked at; if the call was skipped, the overlay still ends by
// its own timer.
void SDKUtil::startVideo(engine::Ref* target, std::function<void()> callback, VideoType type) {
    showLoadingOverlay();
    videoTarget_ = target;
    videoCallback_ = std::move(callback);
    addVideoEvent(type);
}

void SDKUtil::addVideoEvent(VideoType type) { SDKInterface::showVideo(type); }

void SDKUtil::showLoadingOverlay() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Without a scene there is no overlay, but startVideo still sends its request.
    if (!scene) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();

    // A dimmed full-window layer that takes every touch while the video starts.
    engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100), win.width, win.height);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, and only a claimed touch is swallowed; with false it would
    // pass on to the nodes below.
    swallow->onTouchBegan = [](engine::Touch*, void*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, panel);
    scene->addChild(panel, 100);
    panel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kOverlaySeconds), engine::RemoveSelf::create()}));

    // A missing picture costs only the spinner; the panel still blocks touches. One turn takes
    // three seconds, so the five-second overlay shows about one and two thirds.
    if (engine::Sprite* spinner = engine::Sprite::create("loading_video.png")) {
        spinner->setPosition(win.width * 0.5f, win.height * 0.6f);
        panel->addChild(spinner, 100);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360.0f)));
    }

    // A second request within five seconds would otherwise leave two dimmed layers on top of each
    // other.
    if (loadingOverlay_ && loadingOverlay_->getParent()) loadingOverlay_->removeFromParent();
    loadingOverlay_ = panel;
}

engine::Node* SDKUtil::getLoadingOverlay() const {
    // The overlay may have removed itself after its five seconds.
    return loadingOverlay_ && loadingOverlay_->getParent() ? loadingOverlay_.get() : nullptr;
}

// Takes the overlay down for any result, then uses up the waiting request. Only result 1 runs the
// callback; another result drops the request, and the caller is not told.
void SDKUtil::getVideoResult(int result) {
    if (loadingOverlay_) {
        if (loadingOverlay_->getParent()) loadingOverlay_->removeFromParent();
        loadingOverlay_.reset();
    }
    // One answer per request: a repeated answer grants nothing twice.
    std::function<void()> callback = std::exchange(videoCallback_, nullptr);
    // The callback holds a plain pointer to the target, so this reference keeps the target alive
    // until the function returns. Since the members are already empty, a callback that starts
    // another video does not have its new request wiped.
    engine::RefPtr<engine::Ref> keepAlive = std::exchange(videoTarget_, nullptr);
    if (result == 1) {
        if (callback) callback();
    } else {
        engine::log("fail");
    }
}

void SDKUtil::getHasResult(int result) {
    engine::log("getHasResult : %d", result);
    std::function<void(int)> callback = std::exchange(availabilityCallback_, nullptr);
    engine::RefPtr<engine::Ref> keepAlive = std::exchange(availabilityTarget_, nullptr);
    // Unlike a video result, every availability result is passed on, so the asker also learns of a
    // 0.
    if (callback) callback(result);
}

void SDKUtil::OnGetVideoResponse(int result, int) { getInstance()->getVideoResult(result); }
void SDKUtil::OnGetHasResponse(int result, int) { getInstance()->getHasResult(result); }

void SDKUtil::startLevel(int level) { SDKInterface::startLevel(levelText(level)); }
void SDKUtil::finishLevel(int level) { SDKInterface::finishLevel(levelText(level)); }
void SDKUtil::failLevel(int level) { SDKInterface::failLevel(levelText(level)); }
void SDKUtil::addUserEvent(const std::string& name, const std::string& value) { SDKInterface::umUserEvent(name, value); }
void SDKUtil::gotoRate() { SDKInterface::umUserEvent("rate", "rate"); }

// Dropping the callbacks along with the targets matters, because they hold plain pointers; an
// answer arriving afterwards finds nothing to run.
void SDKUtil::clearRequests() {
    videoTarget_.reset();
    videoCallback_ = nullptr;
    availabilityTarget_.reset();
    availabilityCallback_ = nullptr;
    if (loadingOverlay_ && loadingOverlay_->getParent()) loadingOverlay_->removeFromParent();
    loadingOverlay_.reset();
}
