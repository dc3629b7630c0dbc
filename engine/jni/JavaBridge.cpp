/*
 * Sends static Java calls either to an attached VM or to a simulated peer. The public call methods
 * pass through one helper, which first checks the arguments against the signature, then hands the
 * call to the VM, or else records it and asks the peer. The peer and the record live in one shared
 * state without a lock, so the calls must stay on one thread.
 */
#include "engine/jni/JavaBridge.h"

#include <deque>
#include <utility>

#include "engine/base/Log.h"
#include "engine/jni/JniVm.h"

namespace engine {

namespace {

constexpr size_t kMaxRecordedCalls = 10000;

struct BridgeState {
    // Never null: it starts as a default peer, and setPeer puts another default in place of a null
    // one.
    std::shared_ptr<JavaPeer> peer = std::make_shared<JavaPeer>();
    std::deque<JavaCall> recorded;
};

BridgeState& state() {
    // Built on first use, so the bridge also works when called during the start-up of other static
    // objects.
    static BridgeState s;
    return s;
}

/// Parses one parameter type at pos; false for types the bridge cannot pass.
bool nextParameter(const std::string& sig, size_t& pos, char& kind) {
    if (pos >= sig.size()) return false;
    char c = sig[pos];
    if (c == 'I' || c == 'Z') {
        kind = c;
        ++pos;
        return true;
    }
    static const std::string kString = "Ljava/lang/String;";
    if (sig.compare(pos, kString.size(), kString) == 0) {
        kind = 'S';
        pos += kString.size();
        return true;
    }
    return false;
}

bool call(const std::string& className, const std::string& methodName, const std::string& signature,
          const std::vector<JavaValue>& args, char returnType, bool& result) {
    // Cleared first, so each path that skips the call reports false.
    result = false;
    if (!JavaBridge::argumentsMatch(signature, args, returnType)) {
        logWarning("JavaBridge: %s.%s%s does not fit the %zu arguments given; call skipped", className.c_str(),
            methodName.c_str(), signature.c_str(), args.size());
        return false;
    }
    JavaCall javaCall{className, methodName, signature, args};
    // Calls that go to the VM are not recorded.
    if (jni_detail::vmAttached()) return jni_detail::vmCallStatic(javaCall, returnType, result);

    BridgeState& s = state();
    // Recorded before the peer answers, so a call the peer rejects is in the record as well.
    s.recorded.push_back(javaCall);
    if (s.recorded.size() > kMaxRecordedCalls) s.recorded.pop_front();
    // Keeps the peer alive even if it replaces itself while answering.
    std::shared_ptr<JavaPeer> peer = s.peer;
    // The peer writes to a local, so what it sets for a void call or a rejected one does not reach
    // the caller.
    bool answer = false;
    if (!peer->onStaticCall(javaCall, answer)) return false;
    if (returnType == 'Z') result = answer;
    return true;
}

}  // namespace

// Walks the signature and the arguments together. For "(IZ)V" with 5 and true, pos goes from 1 to
// 3, index reaches 2, and the two characters left are the closing bracket and the return type.
bool JavaBridge::argumentsMatch(const std::string& signature, const std::vector<JavaValue>& args, char returnType) {
    if (signature.empty() || signature[0] != '(') return false;
    size_t pos = 1;
    size_t index = 0;
    while (pos < signature.size() && signature[pos] != ')') {
        char kind = 0;
        if (!nextParameter(signature, pos, kind) || index >= args.size()) return false;
        const JavaValue& arg = args[index++];
        if (kind == 'I' && !std::holds_alternative<int32_t>(arg)) return false;
        if (kind == 'Z' && !std::holds_alternative<bool>(arg)) return false;
        if (kind == 'S' && !std::holds_alternative<std::string>(arg) && !std::holds_alternative<JavaNullString>(arg))
            return false;
    }
    // Catches surplus arguments; too few are caught inside the loop.
    if (index != args.size()) return false;
    // The length is compared first, which keeps both look-ups in range when the closing bracket is
    // missing: "(I" stops at pos 2, and 4 is not 2.
    return pos + 2 == signature.size() && signature[pos] == ')' && signature[pos + 1] == returnType;
}

bool JavaBridge::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature, const std::vector<JavaValue>& args) {
    bool unused = false;
    return call(className, methodName, signature, args, 'V', unused);
}

bool JavaBridge::callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                         const std::string& signature, const std::vector<JavaValue>& args,
                                         bool& result) {
    return call(className, methodName, signature, args, 'Z', result);
}

bool JavaBridge::hasJavaVM() { return jni_detail::vmAttached(); }

void JavaBridge::setPeer(std::shared_ptr<JavaPeer> peer) {
    state().peer = peer ? std::move(peer) : std::make_shared<JavaPeer>();
}

std::shared_ptr<JavaPeer> JavaBridge::getPeer() { return state().peer; }

std::vector<JavaCall> JavaBridge::takeRecordedCalls() {
    BridgeState& s = state();
    // Moves the strings and arguments out instead of copying them; the clear that follows drops
    // the emptied entries.
    std::vector<JavaCall> calls(std::make_move_iterator(s.recorded.begin()), std::make_move_iterator(s.recorded.end()));
    s.recorded.clear();
    return calls;
}

// Text is returned without quotes, so a null string and the string "null" look the same.
std::string describeJavaValue(const JavaValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (std::holds_alternative<JavaNullString>(value)) return "null";
    return std::get<std::string>(value);
}

}  // namespace engine
