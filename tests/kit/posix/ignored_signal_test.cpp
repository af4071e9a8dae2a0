#include "kit/posix/ignored_signal.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

volatile sig_atomic_t gCaught = 0;
void Count(int) { gCaught = gCaught + 1; }

sighandler_t HandlerOf(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

// The signal is ignored inside the scope and reaches its own handler again after it; a
// nested scope puts back the outer ignoring, not the handler.
TEST(IgnoredSignal, IgnoresForTheScopeAndPutsTheHandlerBack) {
  const sighandler_t before = signal(SIGUSR1, Count);
  gCaught = 0;
  {
    const IgnoredSignal outer(SIGUSR1);
    EXPECT_FALSE(outer.WasIgnored());
    raise(SIGUSR1);
    EXPECT_EQ(gCaught, 0);
    {
      const IgnoredSignal inner(SIGUSR1);
      EXPECT_TRUE(inner.WasIgnored());
    }
    EXPECT_EQ(HandlerOf(SIGUSR1), SIG_IGN);
  }
  EXPECT_EQ(HandlerOf(SIGUSR1), &Count);
  raise(SIGUSR1);
  EXPECT_EQ(gCaught, 1);
  signal(SIGUSR1, before);
}

}  // namespace
}  // namespace kit
