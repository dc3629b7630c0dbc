/*
 * Passes the Java SDK class's two answers straight on to SDKUtil, which matches them to the
 * request it remembers. No state is kept here, and an answer without a waiting request runs no
 * callback.
 */
#include "platform/SDKNativeEntries.h"

#include "engine/base/Log.h"
#include "platform/SDKUtil.h"

ENGINE_JNI_ENTRY void Java_com_quorvane_QuorvaneSdk_VideoCallBack(engine::jni::Env, engine::jni::Object,
                                                                  int32_t result, int32_t other) {
    SDKUtil::OnGetVideoResponse(result, other);
}

ENGINE_JNI_ENTRY void Java_com_quorvane_QuorvaneSdk_HasCallBack(engine::jni::Env, engine::jni::Object,
                                                                int32_t result, int32_t other) {
    engine::log("here here here");
    SDKUtil::OnGetHasResponse(result, other);
}
