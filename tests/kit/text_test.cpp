/*
 * Checks that SetFixed pads or cuts its source to the destination's existing length.
 */
#include "kit/text.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(SetFixed, CutsOrPadsKeepingLength) {
  Text d = "xxxxx";
  SetFixed(d, "ab");
  EXPECT_EQ(d, "ab   ");
  SetFixed(d, "abcdefgh");
  EXPECT_EQ(d, "abcde");
}

}  // namespace
}  // namespace kit
