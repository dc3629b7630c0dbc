#include "platform/FacebookNativeEntries.h"

#include <string>

#include "platform/FacebookMgr.h"

ENGINE_JNI_ENTRY void Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(engine::jni::Env env, engine::jni::Object,
                                                                            int32_t event, engine::jni::Object text) {
    // The Java characters are copied out as UTF-8 and released at once; the
    // copy lives until the call returns.
    const std::string utf8 = engine::jni::toString(env, text);
    FacebookMgr::GetInstance()->OnGetResponse(event, text ? utf8.c_str() : nullptr);
}
