/*
 * Checks that PrintText returns 0 and writes nothing to stderr when the stream takes the text, and
 * returns 1 with a one-line message there when it does not.
 */
#include "app/run/text_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::CaptureFd;
using test_support::ReadFile;
using test_support::ScratchDir;

TEST(PrintTextTest, WrittenTextIsStatus0AndAFailedWriteOneLineOnStderrAndStatus1) {
  ScratchDir dir;
  std::FILE* file = std::fopen("out.txt", "w");
  ASSERT_NE(file, nullptr);
  // Opening /dev/full succeeds but writing to it fails with ENOSPC, the reason quoted below.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  CaptureFd err(STDERR_FILENO);

  EXPECT_EQ(PrintText("plv-edit 1.0\n", file), 0);
  EXPECT_EQ(err.Text(), "");
  EXPECT_EQ(PrintText("plv-edit 1.0\n", full), 1);
  EXPECT_EQ(err.Text(), "plv-edit: cannot write to standard output: No space left on device\n");

  std::fclose(full);
  std::fclose(file);
  EXPECT_EQ(ReadFile("out.txt"), "plv-edit 1.0\n");
}

}  // namespace
}  // namespace app
