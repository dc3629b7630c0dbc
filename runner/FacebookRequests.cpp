// The social-network plug-in's answer, given as the plug-in would give it:
// {"op":"sdk_answer","entry":"nativeCallback","args":[EVENT,"TEXT"]}, the
// text a string or null (left out: null).
#include <optional>
#include <string>

#include "platform/FacebookSimulatedPlugin.h"
#include "runner/SdkRequests.h"

namespace runner {

namespace {

void callNativeCallback(const Request& request) {
    auto it = request.json().FindMember("args");
    if (it == request.json().MemberEnd() || !it->value.IsArray() || it->value.Empty() || it->value.Size() > 2) {
        throw RequestError("field 'args' must be [event] or [event, text]");
    }
    const auto& args = it->value;
    if (!args[0].IsInt()) throw RequestError("field 'args' must start with a 32-bit integer event");
    std::optional<std::string> text;
    if (args.Size() == 2) {
        if (args[1].IsString()) {
            text.emplace(args[1].GetString(), args[1].GetStringLength());
        } else if (!args[1].IsNull()) {
            throw RequestError("the text in field 'args' must be a string or null");
        }
    }
    FacebookSimulatedPlugin::answer(args[0].GetInt(), text ? text->c_str() : nullptr);
}

const bool registered = registerSdkEntry("nativeCallback", callNativeCallback);

}  // namespace

}  // namespace runner
