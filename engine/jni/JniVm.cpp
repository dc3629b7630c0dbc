/*
 * Calls static Java methods from native code and copies Java strings into std::string. JNI_OnLoad
 * stores the VM in g_vm; vmCallStatic then gets an environment for the calling thread, looks up
 * class and method, converts the arguments and makes the call, while toString uses the environment
 * its caller passes in. Exceptions these calls raise are cleared before returning, because JNI
 * permits few calls while one is pending. Without BUBBLE_HAVE_JNI the same functions report no VM,
 * a failed call and an empty string.
 */
#include "engine/jni/JniVm.h"

#include "engine/base/Log.h"
#include "engine/jni/JniEntry.h"

#if BUBBLE_HAVE_JNI
#include <jni.h>

namespace {

JavaVM* g_vm = nullptr;

// A JNIEnv is valid only on its own thread, so it is fetched for each call, not stored. A thread
// unknown to the VM is attached first; null means no VM or a failed attach or lookup.
JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    jint status = g_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (g_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

/// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { g_vm = nullptr; }

namespace engine::jni_detail {

bool vmAttached() { return g_vm != nullptr; }

bool vmCallStatic(const JavaCall& call, char returnType, bool& result) {
    result = false;
    JNIEnv* env = currentEnv();
    if (!env) {
        logWarning("JavaBridge: no Java environment on this thread; %s.%s skipped", call.className.c_str(),
            call.methodName.c_str());
        return false;
    }
    jclass cls = env->FindClass(call.className.c_str());
    // A failed lookup returns null with an exception pending. The null test skips the first
    // clearException, so the one inside clears it.
    if (!cls || clearException(env)) {
        clearException(env);
        logWarning("JavaBridge: class %s not found; %s skipped", call.className.c_str(), call.methodName.c_str());
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, call.methodName.c_str(), call.signature.c_str());
    if (!method || clearException(env)) {
        clearException(env);
        env->DeleteLocalRef(cls);
        logWarning("JavaBridge: static method %s.%s%s not found; call skipped", call.className.c_str(),
            call.methodName.c_str(), call.signature.c_str());
        return false;
    }

    // jvalue is an untyped union: the call reads each slot by the method's signature, so args must
    // match it in order and type.
    std::vector<jvalue> values(call.args.size());
    std::vector<jobject> locals;
    bool ok = true;
    for (size_t i = 0; i < call.args.size(); ++i) {
        const JavaValue& arg = call.args[i];
        if (const int32_t* n = std::get_if<int32_t>(&arg)) {
            values[i].i = *n;
        } else if (const bool* b = std::get_if<bool>(&arg)) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (std::holds_alternative<JavaNullString>(arg)) {
            values[i].l = nullptr;
        } else {
            jstring text = env->NewStringUTF(std::get<std::string>(arg).c_str());
            // Null leaves an exception pending; the Java method is then not called, and the else
            // branch below clears it.
            if (!text) {
                ok = false;
                break;
            }
            locals.push_back(text);
            values[i].l = text;
        }
    }
    if (ok) {
        if (returnType == 'Z') {
            result = env->CallStaticBooleanMethodA(cls, method, values.data()) == JNI_TRUE;
        } else {
            env->CallStaticVoidMethodA(cls, method, values.data());
        }
        if (clearException(env)) {
            result = false;
            ok = false;
            logWarning("JavaBridge: %s.%s threw; call reported as skipped", call.className.c_str(), call.methodName.c_str());
        }
    } else {
        clearException(env);
    }
    // The calls may come from a loop that never returns to Java (a native
    // frame loop), so local references are released here, not by the VM.
    for (jobject local : locals) env->DeleteLocalRef(local);
    env->DeleteLocalRef(cls);
    // True means the call was made and did not throw; a Java method that returns false gives true
    // here, with result false.
    return ok;
}

}  // namespace engine::jni_detail

namespace engine::jni {

std::string toString(Env envPointer, Object javaString) {
    if (!envPointer || !javaString) return "";
    JNIEnv* env = static_cast<JNIEnv*>(envPointer);
    jstring text = static_cast<jstring>(javaString);
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return "";
    }
    // Copied first, since the buffer is invalid once released.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace engine::jni

#else  // no JDK headers: there is never a VM.

namespace engine::jni_detail {
bool vmAttached() { return false; }
bool vmCallStatic(const JavaCall&, char, bool& result) {
    result = false;
    return false;
}
}  // namespace engine::jni_detail

namespace engine::jni {
std::string toString(Env, Object) { return ""; }
}  // namespace engine::jni

#endif
