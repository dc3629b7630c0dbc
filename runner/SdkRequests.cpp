// Requests about the Java side, simulated when there is no Java VM: the
// calls the game made to it, and answers given as the Java side would give
// them, through the same native entries.
#include "runner/SdkRequests.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/jni/JavaBridge.h"
#include "platform/SDKNativeEntries.h"
#include "platform/SimulatedJavaSide.h"

namespace runner {

namespace {

// Maps each kind of Java argument to its JSON counterpart, with a null Java string becoming JSON
// null rather than an empty string. Whatever is left is read as std::string; std::get throws if a
// further alternative is ever added to the variant without a case here.
rapidjson::Value jsonValue(const engine::JavaValue& value, Answer& answer) {
    if (const int32_t* n = std::get_if<int32_t>(&value)) return rapidjson::Value(*n);
    if (const bool* b = std::get_if<bool>(&value)) return rapidjson::Value(*b);
    if (std::holds_alternative<engine::JavaNullString>(value)) return rapidjson::Value(rapidjson::kNullType);
    return answer.string(std::get<std::string>(value));
}

void handleSdkCalls(const Request&, Answer& answer, DriverControl&) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const engine::JavaCall& call : engine::JavaBridge::takeRecordedCalls()) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("class", answer.string(call.className), answer.allocator());
        entry.AddMember("method", answer.string(call.methodName), answer.allocator());
        entry.AddMember("signature", answer.string(call.signature), answer.allocator());
        rapidjson::Value args(rapidjson::kArrayType);
        // PushBack and AddMember move their value and leave the source null, so args and entry are
        // filled completely before being attached to their parent.
        for (const engine::JavaValue& arg : call.args) args.PushBack(jsonValue(arg, answer), answer.allocator());
        entry.AddMember("args", args, answer.allocator());
        list.PushBack(entry, answer.allocator());
    }
    answer.set("calls", std::move(list));
}

/// The entries take (result, other); other is optional and 0 by default.
std::vector<int32_t> intArgs(const Request& request) {
    // Request has no getter for arrays, so the raw JSON is read. Unlike getInt32, this takes no
    // 3.0 for 3. The result always has exactly two elements: [1] gives {1, 0}, while [] and [1, 2,
    // 3] are refused.
    auto it = request.json().FindMember("args");
    if (it == request.json().MemberEnd() || !it->value.IsArray()) {
        throw RequestError("field 'args' must be an array of one or two integers");
    }
    std::vector<int32_t> out;
    for (const rapidjson::Value& v : it->value.GetArray()) {
        if (!v.IsInt()) throw RequestError("field 'args' must hold 32-bit integers");
        out.push_back(v.GetInt());
    }
    if (out.empty() || out.size() > 2) throw RequestError("field 'args' must hold one or two integers");
    if (out.size() == 1) out.push_back(0);
    return out;
}

std::map<std::string, SdkEntryHandler>& entries() {
    static std::map<std::string, SdkEntryHandler> table;
    return table;
}

// The entry runs before the answer is filled in, so a RequestError about its arguments reaches
// answerLine and the caller gets that message instead of an echo of the name. For an unknown name
// the message lists the registered ones in the map's sorted order.
void handleSdkAnswer(const Request& request, Answer& answer, DriverControl&) {
    const std::string entry = request.getString("entry");
    auto it = entries().find(entry);
    if (it == entries().end()) {
        std::string known;
        for (const auto& [name, handler] : entries()) known += (known.empty() ? "" : ", ") + name;
        throw RequestError("field 'entry' is '" + entry + "'; expected one of: " + known);
    }
    it->second(request);
    answer.set("entry", entry);
}

// The two null pointers take the places where JNI passes the environment and the class; only the
// two integers carry data.
void callVideoCallBack(const Request& request) {
    std::vector<int32_t> args = intArgs(request);
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, args[0], args[1]);
}

void callHasCallBack(const Request& request) {
    std::vector<int32_t> args = intArgs(request);
    Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, args[0], args[1]);
}

// The driver and the desktop program have no Java VM; the desktop program
// switches to the answering side when it starts its window.
const bool installed = (SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent), true);

// The chain relies on both register functions returning true; a false would silently skip the
// registrations after it. Being defined below installed, it is initialised after the simulated
// side is in place.
const bool registered = registerRequest("sdk_calls", handleSdkCalls) &&
                        registerRequest("sdk_answer", handleSdkAnswer) &&
                        registerSdkEntry("VideoCallBack", callVideoCallBack) &&
                        registerSdkEntry("HasCallBack", callHasCallBack);

}  // namespace

// A second handler under the same name replaces the first.
bool registerSdkEntry(const std::string& name, SdkEntryHandler handler) {
    entries()[name] = std::move(handler);
    return true;
}

}  // namespace runner
