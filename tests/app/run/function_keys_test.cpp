#include "app/run/function_keys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "app/help/help_approvals.h"
#include "app/help/help_program.h"
#include "app/system/child_programs.h"
#include "support/scripted_backend.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::CaptureFd;
using test_support::Exists;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

// Records how it was started: argument count, each argument, and one environment variable.
constexpr char kRecordingShell[] =
    "#!/bin/sh\n"
    "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; echo \"mark=$PLV_MARK\"; } > "
    "started.txt\n";

constexpr char kHelpScript[] = "#!/bin/sh\necho ran >> help-ran.txt\n";

class FunctionKeysTest : public ::testing::Test {
 protected:
  // A recognisable screen with the cursor somewhere in the middle, hidden, in a custom shape.
  void DrawSomething() {
    console.FillRect(1, 1, 25, 80, 30, 'x');
    console.PutText("Board name", 3, 5, 31);
    console.SetCursorShape(6 | kit::kCursorHideBit, 7);
    console.SetCursorPosition(7, 13);
  }

  // Puts the help program in place and records it as approved by the user.
  void PutApprovedHelpProgram() {
    WriteFile(kHelpProgramName, kHelpScript, 0755);
    const HelpProgram program = HelpProgram::Open(kHelpProgramName);
    ASSERT_TRUE(program.IsOpen());
    ASSERT_TRUE(
        RecordApproval(ApprovalsFile(session.environment), program.path(), program.digest()).ok);
  }

  ScratchDir dir;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  Session session;
  FunctionKeys keys{session};
};

bool ScreenIsCleared(const kit::Screen& screen) {
  for (const kit::Cell& cell : screen.cells)
    if (!(cell == kit::Cell{' ', 7})) return false;
  return screen.cursor.row == 1 && screen.cursor.col == 1;
}

TEST_F(FunctionKeysTest, InterpreterGetsNoArgumentsForTheShellAndDashCForACommand) {
  WriteFile("fake-shell", kRecordingShell, 0755);
  session.environment = {"PLV_MARK=copied", "SHELL=" + dir.Path("fake-shell"), "SHELL=/bin/false"};
  setenv("PLV_MARK", "not the program's own environment", 1);
  struct Case {
    kit::Text command;
    std::string started;
  } cases[] = {
      {"", "0\nmark=copied\n"},
      {"./PLV-BBS.EXE", "2\n[-c]\n[./PLV-BBS.EXE]\nmark=copied\n"},
      {"two words", "2\n[-c]\n[two words]\nmark=copied\n"},
  };
  for (const Case& c : cases) {
    std::remove("started.txt");
    RunInterpreter(session.environment, c.command);
    EXPECT_EQ(ReadFile("started.txt"), c.started) << "command: " << c.command;
  }
  unsetenv("PLV_MARK");
}

TEST_F(FunctionKeysTest, InterpreterIsBinShUnlessShellIsAnAbsolutePathToAnExecutableFile) {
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
    RunInterpreter({"SHELL=" + shell, "SHELL=" + dir.Path("fake-shell")}, "echo ran > out.txt");
    EXPECT_EQ(ReadFile("out.txt"), "ran\n");
    EXPECT_FALSE(Exists("started.txt"));
  }
  std::remove("out.txt");
  RunInterpreter({"PATH=/usr/bin:/bin"}, "echo ran > out.txt");
  EXPECT_EQ(ReadFile("out.txt"), "ran\n") << "without SHELL";
  EXPECT_EQ(InterpreterPath({"SHELL=" + dir.Path("fake-shell")}), dir.Path("fake-shell"));
  EXPECT_EQ(InterpreterPath({"SHELL=fake-shell"}), "/bin/sh");
}

int signalsSeen = 0;
void CountSignal(int) { ++signalsSeen; }

TEST_F(FunctionKeysTest, SignalsFromTheTerminalReachTheChildButNotTheEditor) {
  session.environment = {"SHELL=/bin/sh"};
  for (int signal : {SIGINT, SIGQUIT}) {
    struct sigaction counting {
    }, previous{};
    counting.sa_handler = CountSignal;
    sigemptyset(&counting.sa_mask);
    sigaction(signal, &counting, &previous);
    signalsSeen = 0;
    const std::string name = std::to_string(signal);

    // The editor ignores the signal while it waits...
    RunInterpreter(session.environment, "kill -" + name + " $PPID; echo survived > parent.txt");
    EXPECT_EQ(ReadFile("parent.txt"), "survived\n");
    EXPECT_EQ(signalsSeen, 0) << "signal " << name;
    // ...the child gets the default action and ends...
    RunInterpreter(session.environment, "kill -" + name + " $$; echo survived > child.txt");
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
TEST_F(FunctionKeysTest, AnEndingSignalEndsTheChildBeforeTheEditor) {
  static constexpr char kScript[] = "echo $$ > child.txt; kill -TERM $PPID; sleep 30\n";
  WriteFile("program", kScript, 0755);
  const std::vector<std::function<void()>> runs = {
      [] { RunInterpreter({"SHELL=/bin/sh"}, kScript); },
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

TEST_F(FunctionKeysTest, KeysOtherThanF1AndF5PassUntouched) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  PutApprovedHelpProgram();
  for (kit::KeyCode k : {kit::KeyCode{'a'}, kit::key::kEnter, kit::key::kEsc, kit::key::kF2,
                         kit::key::kF10, kit::key::kNone, kit::key::kUp, kit::KeyCode{-58}}) {
    EXPECT_EQ(keys.Unused(console, k), k);
  }
  EXPECT_EQ(backend.releases, 0);
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_FALSE(session.helpAvailable);
}

TEST_F(FunctionKeysTest, F5ShowsTheMessageOnTheClearedScreenAndRestoresScreenAndCursor) {
  // With a missing interpreter the cleared screen only flashes up; the restore is the same.
  for (const std::string shell : {"/bin/true", "/nonexistent/shell"}) {
    kit::ScriptedBackend backend;
    kit::Console console(backend);
    session.environment = {"SHELL=" + shell};
    DrawSomething();
    const kit::Screen before = console.screen();
    std::string messageAtRelease = "not released";
    CaptureFd out(STDOUT_FILENO);
    backend.onRelease = [&] {
      EXPECT_TRUE(ScreenIsCleared(console.screen()));
      EXPECT_TRUE(ScreenIsCleared(backend.presented.back()));
      EXPECT_EQ(console.screen().cursor.startLine, before.cursor.startLine);
      messageAtRelease = out.Text();
    };

    const kit::KeyCode key = keys.Unused(console, kit::key::kF5);

    EXPECT_EQ(key, kit::key::kNone) << shell;
    EXPECT_EQ(messageAtRelease, "") << "the message must follow the hand-over";
    EXPECT_EQ(out.Text(), "Type 'exit' to return to PLV-EDIT\r\n");
    EXPECT_EQ(backend.releases, 1);
    EXPECT_EQ(backend.reclaims, 1);
    EXPECT_TRUE(console.screen().cells == before.cells) << shell;
    EXPECT_EQ(console.screen().cursor, before.cursor) << shell;
  }
}

TEST_F(FunctionKeysTest, F1RunsAnApprovedHelpProgramWithTheScreenRestored) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  PutApprovedHelpProgram();
  DrawSomething();
  const kit::Screen before = console.screen();
  bool clearedForChild = false;
  backend.onRelease = [&] { clearedForChild = ScreenIsCleared(console.screen()); };

  const kit::KeyCode key = keys.Unused(console, kit::key::kF1);

  EXPECT_EQ(key, kit::key::kF1);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n");
  EXPECT_TRUE(keys.HelpHint());
  EXPECT_TRUE(clearedForChild);
  EXPECT_EQ(backend.reclaims, 1);
  EXPECT_TRUE(console.screen().cells == before.cells);
  EXPECT_EQ(console.screen().cursor, before.cursor);
}

TEST_F(FunctionKeysTest, F1RunsTheHeldFileNotOneSwappedInUnderItsName) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  PutApprovedHelpProgram();
  keys.Unused(console, kit::key::kF1);
  WriteFile("other", "#!/bin/sh\necho swapped >> help-ran.txt\n", 0755);
  ASSERT_EQ(rename("other", kHelpProgramName), 0);
  keys.Unused(console, kit::key::kF1);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\nran\n");
}

TEST_F(FunctionKeysTest, HelpIsAvailableOnceItsFileIsThereEvenWhenItCannotRun) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  WriteFile(kHelpProgramName, "#!/nonexistent/interpreter\n", 0755);
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(
      RecordApproval(ApprovalsFile(session.environment), program.path(), program.digest()).ok);
  keys.Unused(console, kit::key::kF1);
  EXPECT_TRUE(session.helpAvailable);
  EXPECT_EQ(backend.reclaims, 1);
}

TEST_F(FunctionKeysTest, F1DoesNothingWithoutAnApprovedHelpProgram) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  WriteFile(kHelpProgramName, kHelpScript, 0755);  // acceptable, but never approved
  kit::KeyCode key = keys.Unused(console, kit::key::kF1);
  PutApprovedHelpProgram();
  ASSERT_EQ(chmod(kHelpProgramName, 0775), 0);  // approved, but now group-writable
  key = keys.Unused(console, key);
  std::remove(kHelpProgramName);
  key = keys.Unused(console, key);  // and none at all

  EXPECT_EQ(key, kit::key::kF1);
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_FALSE(session.helpAvailable);
  EXPECT_EQ(backend.releases, 0);
  EXPECT_TRUE(backend.presented.empty());
}

}  // namespace
}  // namespace app
