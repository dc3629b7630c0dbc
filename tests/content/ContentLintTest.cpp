#include <gtest/gtest.h>
TEST(ContentLint, Placeholder) {}
