#include "kit/posix/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "kit/posix/unique_fd.h"

namespace kit {
namespace {

// More than a pipe holds at once, so the writes come back partial until the reader drains
// it. The writer is a child process: a thread would leave its memory arena behind in the tests.
TEST(WriteAll, EveryByteArrivesThroughPartialWrites) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);
  std::string bytes(1 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);

  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) _exit(WriteAll(writeEnd.get(), bytes) ? 0 : 1);
  writeEnd.Reset();
  std::string received;
  char block[4096];
  for (ssize_t n; (n = read(readEnd.get(), block, sizeof block)) > 0;)
    received.append(block, static_cast<size_t>(n));
  int status = -1;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(received == bytes);
}

TEST(WriteAll, AFailedWriteSaysWhy) {
  const UniqueFd full(open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(full.IsOpen());
  errno = 0;
  EXPECT_FALSE(WriteAll(full.get(), "abc"));
  EXPECT_EQ(errno, ENOSPC);

  const UniqueFd readOnly(open("/dev/null", O_RDONLY | O_CLOEXEC));
  errno = 0;
  EXPECT_FALSE(WriteAll(readOnly.get(), "abc"));
  EXPECT_EQ(errno, EBADF);
  EXPECT_TRUE(WriteAll(readOnly.get(), "")) << "nothing to write is written";
}

}  // namespace
}  // namespace kit
