/*
 * Checks that a UniqueFd closes its descriptor exactly when ownership ends, asking the kernel
 * about the descriptor number itself. The number is noted before ownership moves on, as the owner
 * no longer tells it afterwards.
 */
#include "kit/posix/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace kit {
namespace {

bool IsOpenFd(int fd) { return fcntl(fd, F_GETFD) != -1; }

int OpenNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(UniqueFd, TheOneOwnerClosesItOnce) {
  int fd = -1;
  {
    UniqueFd first(OpenNull());
    fd = first.get();
    ASSERT_TRUE(IsOpenFd(fd));
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(second.get(), fd);
    UniqueFd third;
    third = std::move(second);
    EXPECT_EQ(third.get(), fd);
    EXPECT_TRUE(IsOpenFd(fd));
  }
  // Only third still owned the descriptor at the end of the block.
  EXPECT_FALSE(IsOpenFd(fd));
}

TEST(UniqueFd, ResetClosesTheOldOneReleaseKeepsItOpen) {
  UniqueFd owner(OpenNull());
  const int old = owner.get();
  // The new descriptor is opened while the old one is still open, so the two numbers must differ.
  owner.Reset(OpenNull());
  EXPECT_NE(owner.get(), old);
  EXPECT_FALSE(IsOpenFd(old));
  const int kept = owner.Release();
  EXPECT_FALSE(owner.IsOpen());
  EXPECT_TRUE(IsOpenFd(kept));
  // After Release the test owns the descriptor and has to close it.
  close(kept);
}

}  // namespace
}  // namespace kit
