#pragma once

#include <string>

// Native entries that the Java side calls are plain C functions with the
// JNI names. On the platforms we build for, the JNI calling convention is the
// C one, so an entry can be written without <jni.h>: the environment, the
// class and object references arrive as opaque pointers and jint is int32_t.
// Only the engine's bridge looks inside them.
#define ENGINE_JNI_ENTRY extern "C" __attribute__((visibility("default")))

namespace engine::jni {

using Env = void*;     // JNIEnv*
using Object = void*;  // jclass, jobject, jstring

/// A Java string argument as UTF-8 ("" for null or without a VM).
std::string toString(Env env, Object javaString);

}  // namespace engine::jni
