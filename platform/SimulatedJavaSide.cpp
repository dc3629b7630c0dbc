#include "platform/SimulatedJavaSide.h"

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "platform/SDKInterface.h"
#include "platform/SDKNativeEntries.h"

namespace {

struct KnownMethod {
    const char* name;
    const char* signature;
};

constexpr KnownMethod kSdkMethods[] = {
    {"showInters", "(I)V"},  {"loadInters", "(I)V"}, {"showNative", "(I)V"},
    {"hideNative", "(I)V"},  {"hasNative", "(I)Z"},  {"hasVideo", "(I)Z"},
    {"showVideo", "(I)V"},   {"UMStartLevel", "(Ljava/lang/String;)V"},
    {"UMFinishLevel", "(Ljava/lang/String;)V"},       {"UMFailLevel", "(Ljava/lang/String;)V"},
    {"UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V"},
};

bool isKnown(const engine::JavaCall& call) {
    for (const KnownMethod& m : kSdkMethods) {
        if (call.methodName == m.name && call.signature == m.signature) return true;
    }
    return false;
}

}  // namespace

void SimulatedJavaSide::install(Mode mode) {
    engine::JavaBridge::setPeer(std::make_shared<SimulatedJavaSide>(mode));
}

bool SimulatedJavaSide::onStaticCall(const engine::JavaCall& call, bool& result) {
    result = false;
    if (call.className != SDKInterface::kClassName) return true;
    if (!isKnown(call)) return false;
    if (mode_ == Mode::Silent) return true;

    if (call.methodName == "hasVideo") {
        answerLater(0.0f, false, 1);
    } else if (call.methodName == "showVideo") {
        answerLater(kVideoSeconds, true, 1);
    } else if (call.methodName == "showInters" || call.methodName == "showNative") {
        engine::log("advert placeholder: %s %s", call.methodName.c_str(),
                    engine::describeJavaValue(call.args.at(0)).c_str());
    }
    return true;
}

void SimulatedJavaSide::answerLater(float delay, bool video, int32_t result) {
    // Answers come on the main thread from a later frame, like the Java
    // side's posted call-backs, never from inside the call that asked.
    // Timers owned by nobody need keys of their own, across every instance.
    static uint64_t answers = 0;
    const std::string key = "SimulatedJavaSide.answer." + std::to_string(++answers);
    engine::Director::getInstance().getScheduler().schedule(
        nullptr, nullptr,
        [video, result](float) {
            if (video) {
                Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, result, 0);
            } else {
                Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, result, 0);
            }
        },
        0.0f, 0, delay, key);
}
