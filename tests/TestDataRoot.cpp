// The tests' own data folder is a content root in every test program: the
// engine loads content only from inside its roots, and many tests name their
// fixtures by full path.
#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"

namespace {

class TestDataRoot : public ::testing::Environment {
public:
    void SetUp() override { engine::FileUtils::getInstance().addContentRoot(BUBBLE_TEST_DATA); }
};

const ::testing::Environment* const kTestDataRoot = ::testing::AddGlobalTestEnvironment(new TestDataRoot);

}  // namespace
