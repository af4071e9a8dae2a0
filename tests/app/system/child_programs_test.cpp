#include "app/system/child_programs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::Exists;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

// Records how it was started: argument count, each argument, and one environment variable.
constexpr char kRecordingShell[] =
    "#!/bin/sh\n"
    "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; echo \"mark=$PLV_MARK\"; } > "
    "started.txt\n";

// The shell as the editor starts it, reading its commands from standard input: the script.
void RunInterpreterOn(const std::vector<std::string>& environment, const std::string& script) {
  WriteFile("commands.sh", script);
  const int saved = dup(STDIN_FILENO);
  const int commands = open("commands.sh", O_RDONLY | O_CLOEXEC);
  dup2(commands, STDIN_FILENO);
  close(commands);
  RunInterpreter(environment);
  dup2(saved, STDIN_FILENO);
  close(saved);
}

class ChildProgramsTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::vector<std::string> environment;
};

TEST_F(ChildProgramsTest, TheInterpreterGetsNoArgumentsAndTheGivenEnvironment) {
  WriteFile("fake-shell", kRecordingShell, 0755);
  environment = {"PLV_MARK=copied", "SHELL=" + dir.Path("fake-shell"), "SHELL=/bin/false"};
  setenv("PLV_MARK", "not the program's own environment", 1);
  RunInterpreter(environment);
  EXPECT_EQ(ReadFile("started.txt"), "0\nmark=copied\n");
  unsetenv("PLV_MARK");
}

TEST_F(ChildProgramsTest, InterpreterIsBinShUnlessShellIsAnAbsolutePathToAnExecutableFile) {
  WriteFile("fake-shell", kRecordingShell, 0755);
  WriteFile("not-executable", kRecordingShell, 0644);
  WriteFile("bad-interpreter", "#!/nonexistent/interpreter\n", 0755);
  ASSERT_EQ(mkdir("a-directory", 0755), 0);
  // A relative SHELL that names a program in the working directory must never run it.
  const std::vector<std::string> refused = {
      "fake-shell",
      "./fake-shell",
      "",
      dir.Path("not-executable"),
      dir.Path("a-directory"),
      dir.Path("missing"),
      dir.Path("bad-interpreter"),  // passes the checks but cannot start
  };
  for (const std::string& shell : refused) {
    SCOPED_TRACE("SHELL=" + shell);
    std::remove("out.txt");
    RunInterpreterOn({"SHELL=" + shell, "SHELL=" + dir.Path("fake-shell")}, "echo ran > out.txt");
    EXPECT_EQ(ReadFile("out.txt"), "ran\n");
    EXPECT_FALSE(Exists("started.txt"));
  }
  std::remove("out.txt");
  RunInterpreterOn({"PATH=/usr/bin:/bin"}, "echo ran > out.txt");
  EXPECT_EQ(ReadFile("out.txt"), "ran\n") << "without SHELL";
  EXPECT_EQ(InterpreterPath({"SHELL=" + dir.Path("fake-shell")}), dir.Path("fake-shell"));
  EXPECT_EQ(InterpreterPath({"SHELL=fake-shell"}), "/bin/sh");
}

int signalsSeen = 0;
void CountSignal(int) { ++signalsSeen; }

TEST_F(ChildProgramsTest, SignalsFromTheTerminalReachTheChildButNotTheEditor) {
  environment = {"SHELL=/bin/sh"};
  for (int signal : {SIGINT, SIGQUIT}) {
    struct sigaction counting {
    }, previous{};
    counting.sa_handler = CountSignal;
    sigemptyset(&counting.sa_mask);
    sigaction(signal, &counting, &previous);
    signalsSeen = 0;
    const std::string name = std::to_string(signal);

    // The editor ignores the signal while it waits...
    RunInterpreterOn(environment, "kill -" + name + " $PPID; echo survived > parent.txt");
    EXPECT_EQ(ReadFile("parent.txt"), "survived\n");
    EXPECT_EQ(signalsSeen, 0) << "signal " << name;
    // ...the child gets the default action and ends...
    RunInterpreterOn(environment, "kill -" + name + " $$; echo survived > child.txt");
    EXPECT_FALSE(Exists("child.txt")) << "signal " << name;
    // ...and the editor's own handling is back afterwards.
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &CountSignal) << "signal " << name;

    sigaction(signal, &previous, nullptr);
    std::remove("parent.txt");
  }
}

// SIGTERM to the editor while its shell or help program runs: the child ends first (it was
// the editor's to reap), then the editor dies of the signal.
TEST_F(ChildProgramsTest, AnEndingSignalEndsTheChildBeforeTheEditor) {
  static constexpr char kScript[] = "echo $$ > child.txt; kill -TERM $PPID; sleep 30\n";
  WriteFile("program", kScript, 0755);
  const std::vector<std::function<void()>> runs = {
      [] { RunInterpreterOn({"SHELL=/bin/sh"}, kScript); },
      [] {
        const int fd = open("program", O_RDONLY | O_CLOEXEC);
        RunProgramFile({}, fd, "./program");
      },
  };
  for (const auto& run : runs) {
    std::remove("child.txt");
    const pid_t editor = fork();
    if (editor == 0) {
      setpgid(0, 0);
      run();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(editor, &status, 0), editor);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const pid_t child = std::atoi(ReadFile("child.txt").c_str());
    ASSERT_GT(child, 0);
    EXPECT_NE(kill(child, 0), 0) << "the child is gone";
    kill(-editor, SIGKILL);  // whatever is left of the test's own processes
    kill(-child, SIGKILL);
  }
}

}  // namespace
}  // namespace app
