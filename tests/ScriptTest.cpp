/*
 * Checks that a newly made Script accepts empty text.
 */
#include <gtest/gtest.h>

#include "tools/replay/Script.h"

TEST(Script, Placeholder) {
  EXPECT_TRUE(Script().parse(""));
}
