#include <gtest/gtest.h>
TEST(LevelFiles, Placeholder) {}
