#pragma once

#include <cstdint>

#include "engine/jni/JniEntry.h"

/// The plug-in's answer: event 0 after a login ("success" or another text),
/// event 2 after a logout. text is a Java string and may be null. Expected
/// on the main thread.
ENGINE_JNI_ENTRY void Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(engine::jni::Env env,
                                                                            engine::jni::Object cls, int32_t event,
                                                                            engine::jni::Object text);
