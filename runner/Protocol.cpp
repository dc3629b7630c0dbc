/*
 * Turns one line of JSON into one line of JSON by way of a table of named handlers. Handlers are
 * put into the table by op name; answerLine parses a line, looks up its "op" and runs the handler
 * with a typed view of the request and an answer that starts as {"ok":true}. Failures inside
 * getters and handlers travel as exceptions up to answerLine, which turns them into {"ok":false}
 * lines, so a handler can simply throw and needs no error path of its own.
 */
#include "runner/Protocol.h"

#include <cmath>
#include <map>

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace runner {

// --- Request ---------------------------------------------------------------

namespace {

std::string quoted(const char* name) { return std::string("'") + name + "'"; }

}  // namespace

// The typed getters come through here, so a missing field is reported before its type is looked
// at. The reference points into the parsed document and is good only as long as that document
// lives.
const rapidjson::Value& Request::field(const char* name) const {
    auto it = json_.FindMember(name);
    if (it == json_.MemberEnd()) throw RequestError("missing field " + quoted(name));
    return it->value;
}

std::string Request::getString(const char* name) const {
    const rapidjson::Value& v = field(name);
    if (!v.IsString()) throw RequestError("field " + quoted(name) + " must be a string");
    // Passing the length keeps a string whole even when it contains an escaped NUL character.
    return {v.GetString(), v.GetStringLength()};
}

double Request::getNumber(const char* name) const {
    const rapidjson::Value& v = field(name);
    if (!v.IsNumber()) throw RequestError("field " + quoted(name) + " must be a number");
    return v.GetDouble();
}

int32_t Request::getInt32(const char* name) const {
    const rapidjson::Value& v = field(name);
    if (v.IsInt()) return v.GetInt();
    // 3.0 is accepted as 3; 3.5 and numbers beyond 32 bits are not.
    if (v.IsNumber()) {
        double d = v.GetDouble();
        // The range is tested before the cast because converting an out-of-range double to int32_t
        // is undefined. For example, 2147483647.0 passes, while 2147483648 is a number but not an
        // Int, so it gets here and is refused.
        if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int32_t>(d);
        throw RequestError("field " + quoted(name) + " must be a 32-bit integer");
    }
    throw RequestError("field " + quoted(name) + " must be an integer");
}

bool Request::getBool(const char* name) const {
    const rapidjson::Value& v = field(name);
    if (!v.IsBool()) throw RequestError("field " + quoted(name) + " must be true or false");
    return v.GetBool();
}

// The list for the error message is gathered while searching, so it is complete only when no
// choice matched. The comparison is exact, including case.
std::string Request::getChoice(const char* name, std::initializer_list<const char*> choices) const {
    std::string value = getString(name);
    std::string list;
    for (const char* choice : choices) {
        if (value == choice) return value;
        list += list.empty() ? "" : ", ";
        list += choice;
    }
    throw RequestError("field " + quoted(name) + " is '" + value + "'; expected one of: " + list);
}

std::optional<double> Request::optNumber(const char* name) const {
    // Only an absent field counts as not given. One that is present with the wrong type, null
    // included, still throws from the getter.
    if (!has(name)) return std::nullopt;
    return getNumber(name);
}

std::optional<int32_t> Request::optInt32(const char* name) const {
    if (!has(name)) return std::nullopt;
    return getInt32(name);
}

// --- Answer -----------------------------------------------------------------

Answer::Answer() {
    doc_.SetObject();
    doc_.AddMember("ok", true, doc_.GetAllocator());
}

// Setting a name twice replaces the value in place, so the answer never gets duplicate keys
// through here; this also lets a handler overwrite "ok". The key is copied into the document's
// allocator, so the caller's name need not outlive the call. A value that owns memory must come
// from this answer's allocator.
void Answer::set(const char* name, rapidjson::Value&& value) {
    rapidjson::Value key(name, doc_.GetAllocator());
    if (auto it = doc_.FindMember(name); it != doc_.MemberEnd()) {
        it->value = std::move(value);
    } else {
        doc_.AddMember(key, value, doc_.GetAllocator());
    }
}

void Answer::set(const char* name, bool value) { set(name, rapidjson::Value(value)); }
void Answer::set(const char* name, int32_t value) { set(name, rapidjson::Value(value)); }
void Answer::set(const char* name, int64_t value) { set(name, rapidjson::Value(value)); }
void Answer::set(const char* name, uint64_t value) { set(name, rapidjson::Value(value)); }
void Answer::set(const char* name, double value) { set(name, number(value)); }
void Answer::set(const char* name, const std::string& value) { set(name, string(value)); }

rapidjson::Value Answer::number(double value) {
    rapidjson::Value v;
    // A default-constructed Value is null, which is what NaN and the infinities leave behind.
    if (std::isfinite(value)) v.SetDouble(value);
    return v;
}

rapidjson::Value Answer::string(const std::string& text) {
    // The allocator argument makes RapidJSON copy the text, so temporaries may be passed. The copy
    // lives as long as this answer.
    return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), doc_.GetAllocator());
}

std::string Answer::toLine() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc_.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

std::string Answer::errorLine(const std::string& message) {
    rapidjson::Document doc;
    doc.SetObject();
    doc.AddMember("ok", false, doc.GetAllocator());
    doc.AddMember("error", rapidjson::Value(message.c_str(), doc.GetAllocator()), doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

// --- the table of requests -----------------------------------------------------

namespace {

std::map<std::string, RequestHandler>& requestTable() {
    // A function-local static is built on first use. Handlers register during static
    // initialisation of other source files, whose order is not fixed, so a plain global might not
    // exist yet when the first one arrives.
    static std::map<std::string, RequestHandler> table;
    return table;
}

// Ops of the protocol whose features are not in this build yet: they get a
// clear answer instead of "unknown op" until their handler is registered.
const char* plannedReason(const std::string& op) {
    // Consulted only after the table lookup fails, so registering a handler for one of these ops
    // is enough to make its entry here ineffective.
    static const std::map<std::string, const char*> planned = {
        {"board", "there is no level board in this build yet"},
        {"sdk_calls", "the simulated Java side is not in this build yet"},
        {"sdk_answer", "the simulated Java side is not in this build yet"},
    };
    auto it = planned.find(op);
    return it == planned.end() ? nullptr : it->second;
}

}  // namespace

bool registerRequest(const std::string& op, RequestHandler handler) {
    requestTable()[op] = std::move(handler);
    return true;
}

const RequestHandler* findRequest(const std::string& op) {
    // The pointer refers to the handler inside the map. Adding other ops does not move it, and
    // registering the same op again assigns over the object it points to.
    auto it = requestTable().find(op);
    return it == requestTable().end() ? nullptr : &it->second;
}

std::string answerLine(const std::string& line, DriverControl& driver) {
    rapidjson::Document doc;
    // Text that is not UTF-8 is refused as bad JSON: it would otherwise come
    // back in error messages and make the answer line unreadable as JSON.
    // The iterative parser keeps its own stack, so a line of deeply nested
    // brackets cannot overflow the thread's stack.
    doc.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(line.c_str(), line.size());
    if (doc.HasParseError()) {
        return Answer::errorLine("bad JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                                 rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) return Answer::errorLine("a request must be a JSON object");
    try {
        // The request keeps a reference to doc rather than a copy, so doc has to stay alive until
        // the handler returns. A handler that keeps work for later must copy what it needs.
        Request request(doc);
        std::string op = request.getString("op");
        const RequestHandler* handler = findRequest(op);
        if (!handler) {
            if (const char* reason = plannedReason(op)) {
                return Answer::errorLine("'" + op + "' is not available yet: " + reason);
            }
            return Answer::errorLine("unknown op '" + op + "'");
        }
        // Built fresh for each request. If the handler throws halfway, the fields set so far are
        // dropped with it and the error line starts from an empty object.
        Answer answer;
        (*handler)(request, answer, driver);
        return answer.toLine();
    } catch (const RequestError& e) {
        // Must stand before the std::exception clause: RequestError derives from it, and the other
        // order would label bad requests as internal errors.
        return Answer::errorLine(e.what());
    } catch (const std::exception& e) {
        // A handler that failed must not take the driver down with it.
        return Answer::errorLine(std::string("internal error: ") + e.what());
    }
}

}  // namespace runner
