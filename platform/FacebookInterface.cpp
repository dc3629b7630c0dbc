/*
 * Forwards each call to a static Java method, whose signature string has to match the arguments
 * passed with it.
 */
#include "platform/FacebookInterface.h"

#include <string>
#include <vector>

#include "engine/jni/JavaBridge.h"

void FacebookInterface::login(int event, const char* text) {
    // A null text travels as a Java null, distinct from an empty string; building a std::string
    // from a null pointer would be undefined behaviour.
    engine::JavaValue textArg = text ? engine::JavaValue(std::string(text)) : engine::JavaValue(engine::JavaNullString{});
    engine::JavaBridge::callStaticVoidMethod(kClassName, "login", "(ILjava/lang/String;)V",
                                             {engine::JavaValue(int32_t(event)), textArg});
}

void FacebookInterface::logout() {
    engine::JavaBridge::callStaticVoidMethod(kClassName, "logout", "(I)V", {engine::JavaValue(int32_t(kEventLogout))});
}

bool FacebookInterface::isLogin() {
    bool result = false;
    if (!engine::JavaBridge::callStaticBooleanMethod(kClassName, "isLogin", "()Z", {}, result)) return false;
    return result;
}
