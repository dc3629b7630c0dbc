#pragma once

#include <cstdint>

#include "engine/jni/JavaBridge.h"

/// The app's Java side when there is no Java VM: knows the SDK class's
/// methods by name and signature (any other method of that class is a failed
/// look-up, as on a phone). The bridge records every call.
///  - Silent (the headless driver, tests): nothing answers by itself; the
///    driver's sdk_answer request calls the entries.
///  - Desktop: a rewarded video "plays" for 3 s and then answers success,
///    an availability question is answered "available" on the next frame,
///    an interstitial shows a dimmed placeholder for 2 s and a native
///    advert a banner along the bottom edge until it is hidden.
/// Calls to the social-network plug-in's class go to FacebookSimulatedPlugin.
class SimulatedJavaSide : public engine::JavaPeer {
public:
    enum class Mode { Silent, Desktop };
    /// Makes a simulated side the bridge's peer.
    static void install(Mode mode);

    explicit SimulatedJavaSide(Mode mode) : mode_(mode) {}
    bool onStaticCall(const engine::JavaCall& call, bool& result) override;

    static constexpr float kVideoSeconds = 3.0f;

private:
    Mode mode_;
    void answerLater(float delay, bool video, int32_t result);
};
