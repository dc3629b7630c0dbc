// The entries a phone's Java side uses to run the app inside this library:
// start with no window, step frames, pause, resume, end. The launcher of
// java/ drives the game through them; nativeCommand is its test channel.
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/jni/JavaBridge.h"
#include "engine/jni/JniEntry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/FacebookPeerCommands.h"
#include "platform/SDKInterface.h"
#include "platform/SDKUtil.h"
#include "progress/LifeLayer.h"

namespace {

// The game time of one step: 60 steps make one second.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kLivesDialogTag = 2;
constexpr int kDialogZ = 10000;

// A non-null app means started, and the entries test it for that. The renderer is declared before
// app because members are destroyed in reverse order, so the delegate goes first if nativeQuit
// never ran.
struct NativeApp {
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<AppDelegate> app;
    bool paused = false;
};

NativeApp& native() {
    static NativeApp instance;
    return instance;
}

// Searches the children from the last to the first, so with two lives dialogs open the later one
// in the list is returned.
LifeLayer* topLivesDialog() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* dialog = dynamic_cast<LifeLayer*>(*it)) return dialog;
    }
    return nullptr;
}

// Runs one test command and returns its result. False can mean a failed command, a probe that did
// not hold or an unknown command; only the last is logged here.
bool runCommand(const std::string& command) {
    if (command == "open_lives") {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        LifeLayer* dialog = LifeLayer::create();
        if (!scene || !dialog) return false;
        scene->addChild(dialog, kDialogZ, kLivesDialogTag);
        return true;
    }
    if (command == "lives_video") {
        LifeLayer* dialog = topLivesDialog();
        if (!dialog) return false;
        dialog->onWatchVideo();
        return true;
    }
    // The probes report true when the bridge reported the skipped call false.
    if (command == "probe_missing_method") {
        return !engine::JavaBridge::callStaticVoidMethod(SDKInterface::kClassName, "noSuchMethod", "(I)V",
                                                         {engine::JavaValue(int32_t(1))});
    }
    if (command == "probe_missing_class") {
        // Starts as true so that the probe also shows that the bridge sets the result to false for
        // a skipped call. Starting from false, the second check could not notice a result left
        // untouched.
        bool result = true;
        return !engine::JavaBridge::callStaticBooleanMethod("com/quorvane/NoSuchClass", "hasVideo", "(I)Z",
                                                            {engine::JavaValue(int32_t(1))}, result) &&
               !result;
    }
    // True means only that both calls were made, since SDKUtil drops their results. The level
    // travels as the text "12".
    if (command == "probe_analytics") {
        SDKUtil::getInstance()->startLevel(12);
        SDKUtil::getInstance()->addUserEvent("buy", "Life_5");
        return true;
    }
    // The flag is needed beside the result because a "title_" question may rightly answer false;
    // without it such an answer would be logged as an unknown command.
    bool handled = false;
    bool result = runFacebookPeerCommand(command, handled);
    if (handled) return result;
    engine::log("NativeApp: unknown command '%s'", command.c_str());
    return false;
}

}  // namespace

// Prepares the content root, the store and the clock before the delegate launches, so that launch
// code reading them meets the caller's values. Returns 1 only when the launch itself reports
// success; a second start while an app exists changes nothing and returns 0.
ENGINE_JNI_ENTRY uint8_t Java_com_quorvane_NativeApp_nativeStart(engine::jni::Env env, engine::jni::Object,
                                                                 engine::jni::Object storePath,
                                                                 engine::jni::Object clock,
                                                                 engine::jni::Object contentDir) {
    NativeApp& app = native();
    if (app.app) return 0;
    const std::string content = engine::jni::toString(env, contentDir);
    if (!content.empty()) engine::FileUtils::getInstance().setBuiltContentRoot(content);
    if (!engine::KeyValueStore::getInstance().open(engine::jni::toString(env, storePath))) return 0;
    const std::string clockText = engine::jni::toString(env, clock);
    // An empty clock text leaves the device clock as it is, while a text that cannot be set stops
    // the start.
    if (!clockText.empty() && !engine::DeviceClock::getInstance().setFromString(clockText)) return 0;

    engine::AudioEngine::getInstance().init(engine::AudioEngine::Backend::Null);
    app.renderer = std::make_unique<engine::NullRenderer>();
    engine::Director& director = engine::Director::getInstance();
    // The Director gets a plain pointer and NativeApp stays the owner, so the pointer must be
    // taken back before the renderer is freed, as nativeQuit does.
    director.setRenderer(app.renderer.get());
    director.setFrameSize(engine::Size(800, 1280));
    engine::log("main: the Java side starts the app");
    app.app = std::make_unique<AppDelegate>();
    return app.app->applicationDidFinishLaunching() ? 1 : 0;
}

// Runs the given number of steps within this one call: 120 frames move the game on by two seconds.
// Zero or a negative number does nothing.
ENGINE_JNI_ENTRY void Java_com_quorvane_NativeApp_nativeStep(engine::jni::Env, engine::jni::Object, int32_t frames) {
    if (!native().app) return;
    for (int32_t i = 0; i < frames; ++i) {
        // A frame moves the device clock on; in the background no frames run
        // but time still passes, as on a phone.
        if (native().paused) {
            engine::DeviceClock::getInstance().advance(kFrameSeconds);
        } else {
            engine::Director::getInstance().mainLoop(kFrameSeconds);
        }
    }
}

ENGINE_JNI_ENTRY void Java_com_quorvane_NativeApp_nativePause(engine::jni::Env, engine::jni::Object) {
    // A repeated pause is ignored, so the delegate gets one background call for each foreground
    // call and never two in a row.
    if (!native().app || native().paused) return;
    native().paused = true;
    native().app->applicationDidEnterBackground();
}

ENGINE_JNI_ENTRY void Java_com_quorvane_NativeApp_nativeResume(engine::jni::Env, engine::jni::Object) {
    if (!native().app || !native().paused) return;
    // The flag is cleared before the delegate is told, so code it runs already counts as being in
    // the foreground.
    native().paused = false;
    native().app->applicationWillEnterForeground();
}

// Shuts down in the reverse direction of the start. The delegate hears of the end first, while the
// Director, renderer and store still work; the Director then drops its renderer pointer before the
// renderer is freed. With app empty again, a second quit returns at once.
ENGINE_JNI_ENTRY void Java_com_quorvane_NativeApp_nativeQuit(engine::jni::Env, engine::jni::Object) {
    NativeApp& app = native();
    if (!app.app) return;
    app.app->applicationWillTerminate();
    engine::Director::getInstance().end();
    engine::Director::getInstance().setRenderer(nullptr);
    engine::KeyValueStore::getInstance().close();
    app.app.reset();
    app.renderer.reset();
}

ENGINE_JNI_ENTRY int32_t Java_com_quorvane_NativeApp_nativeStoreInt(engine::jni::Env env, engine::jni::Object,
                                                                    engine::jni::Object key, int32_t defaultValue) {
    // Passes defaultValue to the store as the answer for a key without a value, so the caller
    // should pick a number that the game does not store.
    return engine::KeyValueStore::getInstance().getIntegerForKey(engine::jni::toString(env, key), defaultValue);
}

ENGINE_JNI_ENTRY uint8_t Java_com_quorvane_NativeApp_nativeCommand(engine::jni::Env env, engine::jni::Object,
                                                                   engine::jni::Object command) {
    // Commands need a started app, and 0 is also the answer for a failed or unknown command, so
    // Java cannot tell these apart.
    if (!native().app) return 0;
    return runCommand(engine::jni::toString(env, command)) ? 1 : 0;
}
