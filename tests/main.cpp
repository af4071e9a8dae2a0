// The unit tests' main. No test may read the terminal the tests were started from: a child
// program that reads its input (a shell, when the one asked for cannot start) would wait there
// for the user. So standard input is /dev/null, where a child meets the end of its input at
// once, and the controlling terminal is given up, so that nothing can open /dev/tty either.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

void LeaveTheStartingTerminal() {
  const int null = open("/dev/null", O_RDONLY);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    if (null != STDIN_FILENO) close(null);
  }
  // Only a process that leads no session can give up its terminal without hanging up the
  // terminal's foreground group; a leader (the first program of a terminal) keeps it.
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  if (tty >= 0) {
    if (getsid(0) != getpid()) ioctl(tty, TIOCNOTTY);
    close(tty);
  }
}

}  // namespace

int main(int argc, char** argv) {
  LeaveTheStartingTerminal();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
