#pragma once

#include <string>

/// Thin static calls into the app's Java SDK class. Each returns false when
/// the call was skipped (the method was not found on the Java side).
class SDKInterface {
public:
    static constexpr const char* kClassName = "com/quorvane/QuorvaneSdk";

    static bool showInters(int placement);
    static bool loadInters(int placement);
    static bool showNative(int placement);
    static bool hideNative(int placement);
    /// Whether a native advert of the placement is ready (false if skipped).
    static bool hasNative(int placement);
    /// Asks for a rewarded video's availability; the answer comes later
    /// through the availability entry, so the returned value is only whether
    /// the question was asked.
    static bool hasVideo(int placement);
    static bool showVideo(int placement);
    static bool startLevel(const std::string& level);
    static bool finishLevel(const std::string& level);
    static bool failLevel(const std::string& level);
    static bool umUserEvent(const std::string& name, const std::string& value);
};
