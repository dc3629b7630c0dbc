#pragma once

#include <cstdint>

#include "engine/jni/JniEntry.h"

// The two entries the Java SDK class calls with its answers. The second int
// is not used. Expected on the main thread.

/// A rewarded video ended: result 1 = watched to the end.
ENGINE_JNI_ENTRY void Java_com_quorvane_QuorvaneSdk_VideoCallBack(engine::jni::Env env, engine::jni::Object cls,
                                                                  int32_t result, int32_t other);
/// The answer to a video availability question: result 1 = available.
ENGINE_JNI_ENTRY void Java_com_quorvane_QuorvaneSdk_HasCallBack(engine::jni::Env env, engine::jni::Object cls,
                                                                int32_t result, int32_t other);
