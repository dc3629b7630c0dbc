#pragma once

// Private to the bridge: the part that talks to a real Java VM. Built as
// stubs when the JDK's headers are missing.

#include "engine/jni/JavaBridge.h"

namespace engine::jni_detail {

bool vmAttached();
/// Looks the static method up and calls it; false when the class or method
/// is missing or the call threw. returnType is 'V' or 'Z'.
bool vmCallStatic(const JavaCall& call, char returnType, bool& result);

}  // namespace engine::jni_detail
