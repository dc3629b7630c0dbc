#pragma once

#include "engine/base/FileUtils.h"

namespace enginetest {

/// Makes the small pictures, sheets and fonts under tests/data findable by
/// their content paths; a second call adds nothing.
inline void useTestData() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const auto& root : files.getRoots())
        if (root == BUBBLE_TEST_DATA) return;
    files.addContentRoot(BUBBLE_TEST_DATA);
}

}  // namespace enginetest
