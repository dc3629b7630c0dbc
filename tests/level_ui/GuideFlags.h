#pragma once

#include <string>
#include <vector>

#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

/// For tests that play levels and are not about the tutorial: every guide
/// counts as shown, so no page covers the board they play on.
namespace guidetest {

inline std::vector<std::string> allGuideFlags() {
    std::vector<std::string> flags;
    for (int level : StoreKey::kGuideLevels) flags.push_back(StoreKey::guide(level));
    flags.push_back(StoreKey::guide_move);
    flags.push_back(StoreKey::guide_power_bomb);
    return flags;
}

inline void markGuidesShown() {
    for (const std::string& flag : allGuideFlags()) engine::KeyValueStore::getInstance().setBoolForKey(flag, false);
}

/// The same as headless driver requests, one per line.
inline std::vector<std::string> guidesShownRequests() {
    std::vector<std::string> lines;
    for (const std::string& flag : allGuideFlags())
        lines.push_back(R"({"op":"store_set","type":"bool","value":false,"key":")" + flag + R"("})");
    return lines;
}

}  // namespace guidetest
