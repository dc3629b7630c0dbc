/*
 * Turns each C++ call into a static Java call, made of a method name, a JNI signature and boxed
 * arguments, and hands it to JavaBridge. Nothing is stored and no level gate is applied here; that
 * is up to the caller. Most methods return whether the call was made, while hasNative returns
 * Java's own answer.
 */
#include "platform/SDKInterface.h"

#include "engine/jni/JavaBridge.h"

namespace {
// The signature must agree with args in number and type, since both are written by hand: "(I)V"
// goes with one int32_t.
bool callVoid(const char* method, const char* signature, const std::vector<engine::JavaValue>& args) {
    return engine::JavaBridge::callStaticVoidMethod(SDKInterface::kClassName, method, signature, args);
}
bool placementCall(const char* method, int placement) {
    return callVoid(method, "(I)V", {engine::JavaValue(int32_t(placement))});
}
}  // namespace

bool SDKInterface::showInters(int placement) { return placementCall("showInters", placement); }
bool SDKInterface::loadInters(int placement) { return placementCall("loadInters", placement); }
bool SDKInterface::showNative(int placement) { return placementCall("showNative", placement); }
bool SDKInterface::hideNative(int placement) { return placementCall("hideNative", placement); }
bool SDKInterface::showVideo(int placement) { return placementCall("showVideo", placement); }

bool SDKInterface::hasNative(int placement) {
    // Stays false when the bridge skips the call, so a missing method reads as no advert ready.
    bool ready = false;
    engine::JavaBridge::callStaticBooleanMethod(kClassName, "hasNative", "(I)Z", {engine::JavaValue(int32_t(placement))},
                                                ready);
    return ready;
}

bool SDKInterface::hasVideo(int placement) {
    // Java's direct answer is dropped on purpose, because the real one arrives later through
    // HasCallBack.
    bool unused = false;
    return engine::JavaBridge::callStaticBooleanMethod(kClassName, "hasVideo", "(I)Z",
                                                       {engine::JavaValue(int32_t(placement))}, unused);
}

bool SDKInterface::startLevel(const std::string& level) {
    return callVoid("UMStartLevel", "(Ljava/lang/String;)V", {engine::JavaValue(level)});
}
bool SDKInterface::finishLevel(const std::string& level) {
    return callVoid("UMFinishLevel", "(Ljava/lang/String;)V", {engine::JavaValue(level)});
}
bool SDKInterface::failLevel(const std::string& level) {
    return callVoid("UMFailLevel", "(Ljava/lang/String;)V", {engine::JavaValue(level)});
}
bool SDKInterface::umUserEvent(const std::string& name, const std::string& value) {
    // The Java method really is looked up as "UMUserAgent", and the simulated Java side lists the
    // same name, so both must change together.
    return callVoid("UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V",
                    {engine::JavaValue(name), engine::JavaValue(value)});
}
