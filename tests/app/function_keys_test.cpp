/*
 * Exercises the editor's global keys and the child processes behind them, using a scripted screen
 * backend and real shells. For F5, or for F1 with an accepted help program, HandleGlobalKey clears
 * the screen, releases the backend, runs the child, reclaims the backend and puts cells and cursor
 * back. RunInterpreter is also called directly for its choice of shell, its arguments and its
 * signal handling, and IsTrustedProgramFile for the files it accepts. Children report through
 * small files in the working directory, so loops that reuse such a file remove it between runs.
 */
#include "app/function_keys.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/child_programs.h"
#include "app/help_program.h"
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

// Appends instead of overwriting, so a missing file shows that the script never ran and a second
// run would show as a second line.
constexpr char kHelpScript[] = "#!/bin/sh\necho ran >> help-ran.txt\n";

// The tests use bare names such as started.txt, so they depend on dir making its directory the
// current one. Members are built in the order they are declared, and console needs backend to
// exist first.
class FunctionKeysTest : public ::testing::Test {
 protected:
  // A recognisable screen with the cursor somewhere in the middle, hidden, in a custom shape.
  void DrawSomething() {
    console.FillRect(1, 1, 25, 80, 30, 'x');
    console.PutText("Board name", 3, 5, 31);
    console.SetCursorShape(6 | kit::kCursorHideBit, 7);
    console.SetCursorPosition(7, 13);
  }

  ScratchDir dir;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  Session session;
};

// Cleared means a blank with attribute 7 in each cell and the cursor at 1,1. The cursor's shape is
// left out, since the F5 test expects its start line to stay as it was.
bool ScreenIsCleared(const kit::Screen& screen) {
  for (const kit::Cell& cell : screen.cells)
    if (!(cell == kit::Cell{' ', 7})) return false;
  return screen.cursor.row == 1 && screen.cursor.col == 1;
}

TEST_F(FunctionKeysTest, InterpreterGetsNoArgumentsForTheShellAndDashCForACommand) {
  WriteFile("fake-shell", kRecordingShell, 0755);
  // The first of the two SHELL entries has to win: /bin/false would write no started.txt at all.
  session.environment = {"PLV_MARK=copied", "SHELL=" + dir.Path("fake-shell"), "SHELL=/bin/false"};
  // The same variable gets another value in the test's own environment, so mark=copied can only
  // come from the list passed to RunInterpreter.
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

TEST_F(FunctionKeysTest, InterpreterIsBinShWithoutAUsableShellEntry) {
  // In the second list the empty entry comes first and settles the matter: the search does not go
  // on to /bin/false, which would leave no out.txt.
  for (const auto& environment : {std::vector<std::string>{"PATH=/usr/bin:/bin"},
                                  std::vector<std::string>{"SHELL=", "SHELL=/bin/false"}}) {
    std::remove("out.txt");
    session.environment = environment;
    RunInterpreter(session.environment, "echo ran > out.txt");
    EXPECT_EQ(ReadFile("out.txt"), "ran\n") << environment.front();
  }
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
    // Ignored means discarded. A signal that was only blocked would stay pending and reach
    // CountSignal once unblocked, giving 1.
    EXPECT_EQ(signalsSeen, 0) << "signal " << name;
    // ...the child gets the default action and ends...
    RunInterpreter(session.environment, "kill -" + name + " $$; echo survived > child.txt");
    // $$ is the shell itself. An ignored signal stays ignored across exec, so the child needs the
    // default action set again before the shell starts; otherwise the echo would run and leave
    // child.txt.
    EXPECT_FALSE(Exists("child.txt")) << "signal " << name;
    // ...and the editor's own handling is back afterwards.
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &CountSignal) << "signal " << name;

    sigaction(signal, &previous, nullptr);
    std::remove("parent.txt");
  }
}

TEST_F(FunctionKeysTest, KeysOtherThanF1AndF5PassUntouched) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  for (kit::KeyCode k : {kit::KeyCode{'a'}, kit::key::kEnter, kit::key::kEsc, kit::key::kF2,
                         kit::key::kF10, kit::key::kNone, kit::key::kUp, kit::KeyCode{-58}}) {
    EXPECT_EQ(HandleGlobalKey(session, console, k), k);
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
    // Runs inside HandleGlobalKey when the backend is released. By then the blank screen must have
    // been presented as well as drawn in the console, and nothing may have been written to
    // standard output yet.
    backend.onRelease = [&] {
      EXPECT_TRUE(ScreenIsCleared(console.screen()));
      EXPECT_TRUE(ScreenIsCleared(backend.presented.back()));
      EXPECT_EQ(console.screen().cursor.startLine, before.cursor.startLine);
      messageAtRelease = out.Text();
    };

    const kit::KeyCode key = HandleGlobalKey(session, console, kit::key::kF5);

    // F5 is used up: the caller gets kNone back, whereas F1 is returned as it came.
    EXPECT_EQ(key, kit::key::kNone) << shell;
    EXPECT_EQ(messageAtRelease, "") << "the message must follow the hand-over";
    EXPECT_EQ(out.Text(), "Type 'exit' to return to PLV-EDIT\r\n");
    EXPECT_EQ(backend.releases, 1);
    EXPECT_EQ(backend.reclaims, 1);
    EXPECT_TRUE(console.screen().cells == before.cells) << shell;
    EXPECT_EQ(console.screen().cursor, before.cursor) << shell;
  }
}

TEST_F(FunctionKeysTest, F1RunsATrustedHelpProgramWithTheScreenRestored) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  session.environment = {"SHELL=/bin/sh"};
  DrawSomething();
  const kit::Screen before = console.screen();
  bool clearedForChild = false;
  backend.onRelease = [&] { clearedForChild = ScreenIsCleared(console.screen()); };

  const kit::KeyCode key = HandleGlobalKey(session, console, kit::key::kF1);

  EXPECT_EQ(key, kit::key::kF1);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n");
  EXPECT_TRUE(session.helpAvailable);
  EXPECT_TRUE(clearedForChild);
  EXPECT_EQ(backend.reclaims, 1);
  EXPECT_TRUE(console.screen().cells == before.cells);
  EXPECT_EQ(console.screen().cursor, before.cursor);
}

TEST_F(FunctionKeysTest, HelpIsAvailableOnceItsFileIsThereEvenWhenItCannotRun) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  // A shell that cannot be started keeps the script from running, which shows that F1 goes through
  // the session's SHELL entry. The flag is set all the same, and the screen is still taken back.
  session.environment = {"SHELL=/nonexistent/shell"};
  HandleGlobalKey(session, console, kit::key::kF1);
  EXPECT_TRUE(session.helpAvailable);
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_EQ(backend.reclaims, 1);
}

TEST_F(FunctionKeysTest, F1DoesNothingWithoutATrustedHelpProgram) {
  session.environment = {"SHELL=/bin/sh"};
  WriteFile(kHelpProgramName, kHelpScript, 0775);  // group-writable
  kit::KeyCode key = HandleGlobalKey(session, console, kit::key::kF1);
  std::remove(kHelpProgramName);
  key = HandleGlobalKey(session, console, key);  // and none at all

  EXPECT_EQ(key, kit::key::kF1);
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_FALSE(session.helpAvailable);
  EXPECT_EQ(backend.releases, 0);
  EXPECT_TRUE(backend.presented.empty());
}

TEST_F(FunctionKeysTest, OnlyAPrivateRegularFileIsTrusted) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    mode_t mode;
    bool trusted;
  } cases[] = {
      {"owner-writable only", 0755, true}, {"read-only", 0555, true},
      {"group-writable", 0775, false},     {"others-writable", 0757, false},
      {"writable by all", 0777, false},
  };
  for (const Case& c : cases) {
    // 0775 and 0757 differ from the accepted 0755 by one write bit each, 020 for the group and 002
    // for others.
    WriteFile("prog", kHelpScript, c.mode);
    EXPECT_EQ(IsTrustedProgramFile("prog"), c.trusted) << c.what;
  }

  WriteFile("target", kHelpScript, 0755);
  // The target would pass on its own, so the refusal is due to the link.
  ASSERT_EQ(symlink("target", "link"), 0);
  EXPECT_FALSE(IsTrustedProgramFile("link")) << "symbolic link";
  ASSERT_EQ(mkdir("dir", 0755), 0);
  EXPECT_FALSE(IsTrustedProgramFile("dir")) << "directory";
  EXPECT_FALSE(IsTrustedProgramFile("missing"));

  if (root) {
    WriteFile("foreign", kHelpScript, 0755);
    ASSERT_EQ(chown("foreign", 65534, 65534), 0);  // nobody
    EXPECT_FALSE(IsTrustedProgramFile("foreign")) << "owned by another user";
  } else {
    // Files of root are trusted; one of them is always at hand.
    EXPECT_TRUE(IsTrustedProgramFile("/bin/sh") || IsTrustedProgramFile("/usr/bin/env"));
  }
}

}  // namespace
}  // namespace app
