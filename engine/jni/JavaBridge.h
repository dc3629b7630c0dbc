#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A null Java string: a String parameter may be given null.
struct JavaNullString {
    bool operator==(const JavaNullString&) const = default;
};

/// An argument of a Java call: an int (I), a boolean (Z) or a string
/// (Ljava/lang/String;), which may be null.
using JavaValue = std::variant<int32_t, bool, std::string, JavaNullString>;

/// One static call as the game asked for it. Class names use slashes
/// ("com/example/Sdk"), signatures are JNI signatures ("(I)Z").
struct JavaCall {
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<JavaValue> args;
};

/// Stands in for the Java side when no Java VM is attached (the desktop
/// program, the headless driver, tests). The bridge records every call
/// before it asks the peer.
class JavaPeer {
public:
    virtual ~JavaPeer() = default;
    /// Answers a static call. Return false when the method does not exist
    /// (the call then counts as skipped); result is used for boolean methods.
    virtual bool onStaticCall(const JavaCall& call, bool& result) {
        result = false;
        return true;
    }
};

/// Static Java method calls by class, name and signature. With a Java VM
/// (the library was loaded by Java, JNI_OnLoad ran) the method is looked up
/// and called there; a failed look-up or a thrown exception skips the call,
/// which reports false. Without a VM the simulated peer answers. Arguments
/// must match the signature, or the call is skipped with a log line.
/// Main thread only.
class JavaBridge {
public:
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const std::vector<JavaValue>& args = {});
    /// result is false whenever the call is skipped.
    static bool callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, const std::vector<JavaValue>& args,
                                        bool& result);

    /// Whether a Java VM is attached to this library.
    static bool hasJavaVM();

    /// The simulated peer (nullptr: a peer that knows every method, answers
    /// false to boolean ones, and does nothing).
    static void setPeer(std::shared_ptr<JavaPeer> peer);
    static std::shared_ptr<JavaPeer> getPeer();

    /// The calls made without a VM since the last take, oldest first. The
    /// record keeps the latest 10000 calls when nobody takes them.
    static std::vector<JavaCall> takeRecordedCalls();

    /// Whether args fit the parameter list of signature and its return type
    /// is returnType ('V' or 'Z').
    static bool argumentsMatch(const std::string& signature, const std::vector<JavaValue>& args, char returnType);
};

/// The value as text ("5", "true", "abc", "null"), for logs and the driver.
std::string describeJavaValue(const JavaValue& value);

}  // namespace engine
