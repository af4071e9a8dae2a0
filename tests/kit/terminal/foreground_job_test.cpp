#include "kit/terminal/foreground_job.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace kit {
namespace {

using test_support::ReadFile;
using test_support::ScratchDir;

// A process that runs `sh -c script` as its foreground job and waits for it, then exits 0
// unless a signal ended it first. It has a process group of its own, as a program started
// by a shell has.
pid_t ProgramRunning(const std::string& script) {
  const pid_t program = fork();
  if (program == 0) {
    setpgid(0, 0);
    {
      ForegroundJob job;
      const pid_t child = fork();
      if (child == 0) {
        job.EnterInChild();
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      job.Wait(child);
    }
    _exit(0);
  }
  return program;
}

// Whether process pid has ended (or is a zombie nobody has reaped yet), waiting up to 5 s.
bool EndsSoon(pid_t pid) {
  for (int i = 0; i < 100; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, state;
    if (!(stat >> skip >> skip >> state) || state == "Z") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::pair<pid_t, pid_t> Pids() {
  pid_t shell = 0, background = 0;
  std::ifstream("pids") >> shell >> background;
  return {shell, background};
}

class ForegroundJobTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

TEST_F(ForegroundJobTest, AnEndingSignalHangsUpTheChildsGroupBeforeItEndsTheProgram) {
  struct Case {
    const char* what;
    std::string script;
  } cases[] = {
      {"a child that ends on SIGHUP", "sleep 30 & echo $$ $! > pids; kill -TERM $PPID; wait"},
      {"a child that ignores it, killed after a grace",
       "trap '' HUP; sleep 30 & echo $$ $! > pids; kill -TERM $PPID; while :; do sleep 0.2; done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("pids");
    const pid_t program = ProgramRunning(c.script);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const auto [shell, background] = Pids();
    ASSERT_GT(shell, 0);
    EXPECT_NE(kill(shell, 0), 0) << "the program waited for its child to end";
    EXPECT_TRUE(EndsSoon(background)) << "the rest of the child's group is hung up too";
  }
}

TEST_F(ForegroundJobTest, AStoppedChildStopsTheProgramAndGoesOnWithIt) {
  const pid_t program = ProgramRunning("kill -STOP $$; echo resumed > out.txt");
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, WUNTRACED), program);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  ASSERT_EQ(kill(program, SIGCONT), 0);
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile("out.txt"), "resumed\n");
}

TEST_F(ForegroundJobTest, TheChildHasAGroupOfItsOwnAndTheProgramsMaskComesBack) {
  sigset_t before, after;
  sigprocmask(SIG_SETMASK, nullptr, &before);
  {
    ForegroundJob job;
    const pid_t child = fork();
    if (child == 0) {
      job.EnterInChild();
      // The mask is read by the shell's last command, exec'd in its place: a shell blocks
      // every signal for a moment while it forks, so its own mask, read from a child, may
      // show that moment.
      execl("/bin/sh", "sh", "-c",
            "ps -o pgid= -p $$ > group; exec grep SigBlk /proc/self/status > mask",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    job.Wait(child);
    EXPECT_EQ(std::stoi(ReadFile("group")), child);
  }
  sigprocmask(SIG_SETMASK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGTERM), sigismember(&before, SIGTERM));
  EXPECT_EQ(sigismember(&after, SIGCHLD), sigismember(&before, SIGCHLD));
  EXPECT_EQ(ReadFile("mask"), "SigBlk:\t0000000000000000\n") << "the child blocks nothing";
}

// On a terminal of its own (a new session with a pty as its controlling terminal): the child's
// group has the terminal while it runs, and the program has it back afterwards, also after a
// child that ended before it was waited for.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): the forked program's steps in order
TEST_F(ForegroundJobTest, TheChildHasTheTerminalWhileItRunsAndTheProgramAfterwards) {
  const pid_t program = fork();
  if (program == 0) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || setsid() < 0) _exit(2);
    const int slave = open(ptsname(master), O_RDWR);  // the first tty opened: controlling
    if (slave < 0 || dup2(slave, STDIN_FILENO) < 0) _exit(3);
    for (const bool waited : {true, false}) {
      {
        ForegroundJob job;
        if (job.Terminal() != STDIN_FILENO) _exit(4);
        const pid_t child = fork();
        if (child == 0) {
          job.EnterInChild();
          _exit(tcgetpgrp(STDIN_FILENO) == getpid() ? 0 : 1);
        }
        int status = 1;
        if (waited) {
          job.Wait(child);
        } else {
          while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
          }
          if (status != 0) _exit(5);  // the child did not have the terminal
        }
      }
      if (tcgetpgrp(STDIN_FILENO) != getpgrp()) _exit(6);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kit
