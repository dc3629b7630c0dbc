/*
 * Turns the bridge's recorded calls into short strings that tests can compare in one step. Reading
 * them empties the record, so a second take returns just newer calls.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/jni/JavaBridge.h"

/// The calls recorded since the last take, as "method(arg,arg)".
inline std::vector<std::string> takeSdkCalls() {
    std::vector<std::string> out;
    for (const engine::JavaCall& call : engine::JavaBridge::takeRecordedCalls()) {
        std::string text = call.methodName + "(";
        for (size_t i = 0; i < call.args.size(); ++i) {
            if (i) text += ",";
            text += engine::describeJavaValue(call.args[i]);
        }
        out.push_back(text + ")");
    }
    return out;
}
