/*
 * Answers the game's Java calls when there is no Java VM. A call is sorted first by class, then
 * checked against a method table, and in desktop mode acted out with placeholder nodes or a
 * delayed answer. Those answers go through the same native entries that Java would call, so
 * SDKUtil runs its usual path. In silent mode known SDK calls are accepted and nothing follows.
 */
#include "platform/SimulatedJavaSide.h"

#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayerColor.h"
#include "platform/FacebookInterface.h"
#include "platform/FacebookSimulatedPlugin.h"
#include "platform/SDKInterface.h"
#include "platform/SDKNativeEntries.h"

namespace {

struct KnownMethod {
    const char* name;
    const char* signature;
};

// Must agree with the names and signatures used in SDKInterface; a method missing here is refused
// as if Java lacked it.
constexpr KnownMethod kSdkMethods[] = {
    {"showInters", "(I)V"},  {"loadInters", "(I)V"}, {"showNative", "(I)V"},
    {"hideNative", "(I)V"},  {"hasNative", "(I)Z"},  {"hasVideo", "(I)Z"},
    {"showVideo", "(I)V"},   {"UMStartLevel", "(Ljava/lang/String;)V"},
    {"UMFinishLevel", "(Ljava/lang/String;)V"},       {"UMFailLevel", "(Ljava/lang/String;)V"},
    {"UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V"},
};

// Above every dialog of the game.
constexpr int kPlaceholderZ = 2000000000;
constexpr float kInterstitialSeconds = 2.0f;
constexpr float kBannerHeight = 160;

// The name is the only link between showing and hiding a banner: placement 7 gives
// "NativeAdvert_7" in both.
std::string nativeName(int placement) { return "NativeAdvert_" + std::to_string(placement); }

// Builds a coloured panel with the text in its middle. If no label can be made, the panel comes
// back without one. The caller must add it to a scene.
engine::Node* placeholder(const std::string& text, const engine::Color4B& colour, float width, float height) {
    engine::LayerColor* panel = engine::LayerColor::create(colour, width, height);
    if (engine::Label* label = engine::Label::createWithSystemFont(text, "", 40)) {
        label->setPosition(width / 2, height / 2);
        panel->addChild(label);
    }
    return panel;
}

/// A full-window stand-in for an interstitial: it takes every touch and
/// goes away by itself, as a closed advert would.
void showInterstitialPlaceholder(int placement) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::Node* panel = placeholder("Advert " + std::to_string(placement), engine::Color4B(0, 0, 0, 200), win.width,
                                      win.height);
    panel->setName("AdvertPlaceholder");
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Claims each touch so that the swallowing listener keeps it from the game below. The listener
    // is tied to the panel's place in the scene graph.
    swallow->onTouchBegan = [](engine::Touch*, void*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, panel);
    scene->addChild(panel, kPlaceholderZ);
    // The panel removes itself after two seconds, and no callback tells the game that it closed.
    panel->runAction(engine::Sequence::create({engine::DelayTime::create(kInterstitialSeconds), engine::RemoveSelf::create()}));
}

/// A banner along the bottom edge for a native advert, until it is hidden.
/// It takes no touches.
void showNativePlaceholder(int placement) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Asking again for a placement already on show adds no second banner. Different placements
    // have different names, so their banners can lie on top of each other.
    if (!scene || scene->getChildByName(nativeName(placement))) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::Node* banner = placeholder("Native advert " + std::to_string(placement), engine::Color4B(40, 40, 40, 220),
                                       win.width, kBannerHeight);
    banner->setName(nativeName(placement));
    scene->addChild(banner, kPlaceholderZ);
}

void hideNativePlaceholder(int placement) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Looks only in the running scene; a banner belongs to the scene it was added to and does not
    // follow the player to the next one.
    if (scene) scene->removeChildByName(nativeName(placement));
}

bool isKnown(const engine::JavaCall& call) {
    for (const KnownMethod& m : kSdkMethods) {
        if (call.methodName == m.name && call.signature == m.signature) return true;
    }
    return false;
}

}  // namespace

// The bridge shares ownership of the new peer, so the caller need not keep anything.
void SimulatedJavaSide::install(Mode mode) {
    engine::JavaBridge::setPeer(std::make_shared<SimulatedJavaSide>(mode));
}

// The return value says whether the method exists, while result carries a boolean method's answer.
// The two are separate: hasNative is known and returns true here, yet its result stays false, so
// no native advert is ever reported ready.
bool SimulatedJavaSide::onStaticCall(const engine::JavaCall& call, bool& result) {
    result = false;
    if (call.className == FacebookInterface::kClassName)
        return FacebookSimulatedPlugin::onStaticCall(mode_ == Mode::Desktop, call, result);
    // A call to any other class is accepted without effect and with a false result.
    if (call.className != SDKInterface::kClassName) return true;
    // This check comes before the mode check, so a misspelt method or a wrong signature is refused
    // in silent mode too.
    if (!isKnown(call)) return false;
    if (mode_ == Mode::Silent) return true;

    // The question is always answered with 1, meaning available, but through HasCallBack on a
    // later frame and not through result.
    if (call.methodName == "hasVideo") {
        answerLater(0.0f, false, 1);
    } else if (call.methodName == "showVideo") {
        answerLater(kVideoSeconds, true, 1);
    } else if (call.methodName == "showInters") {
        // The table has already matched "(I)V", so one int32_t is expected here; at() and std::get
        // throw if the arguments disagree with the signature.
        showInterstitialPlaceholder(std::get<int32_t>(call.args.at(0)));
    } else if (call.methodName == "showNative") {
        showNativePlaceholder(std::get<int32_t>(call.args.at(0)));
    } else if (call.methodName == "hideNative") {
        hideNativePlaceholder(std::get<int32_t>(call.args.at(0)));
    }
    return true;
}

// Schedules a timer that fires once after delay and then calls the entry for a video or an
// availability answer.
void SimulatedJavaSide::answerLater(float delay, bool video, int32_t result) {
    // Answers come on the main thread from a later frame, like the Java
    // side's posted call-backs, never from inside the call that asked.
    // Timers owned by nobody need keys of their own, across every instance.
    static uint64_t answers = 0;
    // The counter is shared by all instances and only grows, so two answers waiting at the same
    // time get different keys, such as "SimulatedJavaSide.answer.1" and
    // "SimulatedJavaSide.answer.2".
    const std::string key = "SimulatedJavaSide.answer." + std::to_string(++answers);
    engine::Director::getInstance().getScheduler().schedule(
        nullptr, nullptr,
        [video, result](float) {
            if (video) {
                // Null for the environment and class works because both entries ignore these
                // arguments; an entry that used them could not be called this way.
                Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, result, 0);
            } else {
                Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, result, 0);
            }
        },
        0.0f, 0, delay, key);
}
