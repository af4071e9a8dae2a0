/*
 * Checks what F1 and F5 do to the terminal, the screen and the session, and that other keys come
 * straight back. The fixture wires a console to a scripted backend, which counts releases and
 * reclaims and lets a test look at the screen at the moment of hand-over. F1 depends on a help
 * program whose approval is recorded under the session's environment, so a test sets that
 * environment before approving. Proof that the program ran is a file it appends to.
 */
#include "app/run/function_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/help/help_approvals.h"
#include "app/help/help_program.h"
#include "support/scripted_backend.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::CaptureFd;
using test_support::Exists;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

// Appends rather than overwrites, so the file counts the runs: two runs leave two lines.
constexpr char kHelpScript[] = "#!/bin/sh\necho ran >> help-ran.txt\n";

class FunctionKeysTest : public ::testing::Test {
 protected:
  // A recognisable screen with the cursor somewhere in the middle, hidden, in a custom shape.
  static void DrawSomething(kit::Console& on) {
    // No cell is left blank, so a clear or a restore that misses part of the screen shows up in
    // the comparisons.
    on.FillRect(1, 1, 25, 80, 30, 'x');
    on.PutText("Board name", 3, 5, 31);
    on.SetCursorShape(6 | kit::kCursorHideBit, 7);
    on.SetCursorPosition(7, 13);
  }

  // Puts the help program in place and records it as approved by the user.
  void PutApprovedHelpProgram() {
    // The file must be written before it is opened, because the approval covers the digest of its
    // contents. session.environment must be set by now, as it decides where the approval is
    // stored.
    WriteFile(kHelpProgramName, kHelpScript, 0755);
    const HelpProgram program = HelpProgram::Open(kHelpProgramName);
    ASSERT_TRUE(program.IsOpen());
    ASSERT_TRUE(RecordApproval(ApprovalsFile(session.environment), program.path(), program.digest())
                    .Saved());
  }

  // Declaration order matters: console is built on backend and keys on session, so each must come
  // after what it uses.
  ScratchDir dir;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  Session session;
  FunctionKeys keys{session};
};

// Cleared means blanks in attribute 7 with the cursor at row 1, column 1. The cursor's shape and
// visibility are not compared.
bool ScreenIsCleared(const kit::Screen& screen) {
  for (const kit::Cell& cell : screen.cells)
    if (!(cell == kit::Cell{' ', 7})) return false;
  return screen.cursor.row == 1 && screen.cursor.col == 1;
}

TEST_F(FunctionKeysTest, KeysOtherThanF1AndF5PassUntouched) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  // With a runnable program in place, a key wrongly taken for F1 would leave help-ran.txt behind.
  PutApprovedHelpProgram();
  for (kit::KeyCode k : {kit::KeyCode{'a'}, kit::key::kEnter, kit::key::kEsc, kit::key::kF2,
                         kit::key::kF10, kit::key::kNone, kit::key::kUp, kit::KeyCode{-58}}) {
    EXPECT_EQ(keys.RunFunctionKey(console, k), k);
  }
  EXPECT_EQ(backend.releases, 0);
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_FALSE(session.helpAvailable);
}

TEST_F(FunctionKeysTest, F5ShowsTheMessageOnTheClearedScreenAndRestoresScreenAndCursor) {
  // With a missing interpreter the cleared screen only flashes up; the restore is the same.
  for (const std::string shell : {"/bin/true", "/nonexistent/shell"}) {
    // A fresh backend for each shell keeps the counts at one release and one reclaim per pass.
    kit::ScriptedBackend shellBackend;
    kit::Console shellConsole(shellBackend);
    session.environment = {"SHELL=" + shell};
    DrawSomething(shellConsole);
    const kit::Screen before = shellConsole.screen();
    // Differs from the expected empty text, so the check below also fails if the terminal is never
    // released.
    std::string messageAtRelease = "not released";
    CaptureFd out(STDOUT_FILENO);
    shellBackend.onRelease = [&] {
      EXPECT_TRUE(ScreenIsCleared(shellConsole.screen()));
      // The blank screen must have been presented too, not just drawn in memory, before the shell
      // gets the terminal.
      EXPECT_TRUE(ScreenIsCleared(shellBackend.presented.back()));
      EXPECT_EQ(shellConsole.screen().cursor.startLine, before.cursor.startLine);
      messageAtRelease = out.Text();
    };

    const kit::KeyCode key = keys.RunFunctionKey(shellConsole, kit::key::kF5);

    // F5 is used up and comes back as kNone, whereas F1 is returned to the caller as itself.
    EXPECT_EQ(key, kit::key::kNone) << shell;
    EXPECT_EQ(messageAtRelease, "") << "the message must follow the hand-over";
    EXPECT_EQ(out.Text(), "Type 'exit' to return to PLV-EDIT\r\n");
    EXPECT_EQ(shellBackend.releases, 1);
    EXPECT_EQ(shellBackend.reclaims, 1);
    EXPECT_TRUE(shellConsole.screen().cells == before.cells) << shell;
    EXPECT_EQ(shellConsole.screen().cursor, before.cursor) << shell;
  }
}

TEST_F(FunctionKeysTest, F1RunsAnApprovedHelpProgramWithTheScreenRestored) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  PutApprovedHelpProgram();
  DrawSomething(console);
  const kit::Screen before = console.screen();
  bool clearedForChild = false;
  // Starts false, so a run that never releases the terminal fails as well.
  backend.onRelease = [&] { clearedForChild = ScreenIsCleared(console.screen()); };

  const kit::KeyCode key = keys.RunFunctionKey(console, kit::key::kF1);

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
  keys.RunFunctionKey(console, kit::key::kF1);
  // The rename puts a different file under the name while the first stays open. Running by name
  // again could not add the second "ran" expected below.
  WriteFile("other", "#!/bin/sh\necho swapped >> help-ran.txt\n", 0755);
  ASSERT_EQ(rename("other", kHelpProgramName), 0);
  keys.RunFunctionKey(console, kit::key::kF1);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\nran\n");
}

TEST_F(FunctionKeysTest, HelpIsAvailableOnceItsFileIsThereEvenWhenItCannotRun) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  // The file opens and can be approved, but executing it fails for want of its interpreter; the
  // terminal must still be reclaimed.
  WriteFile(kHelpProgramName, "#!/nonexistent/interpreter\n", 0755);
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(
      RecordApproval(ApprovalsFile(session.environment), program.path(), program.digest()).Saved());
  keys.RunFunctionKey(console, kit::key::kF1);
  EXPECT_TRUE(session.helpAvailable);
  EXPECT_EQ(backend.reclaims, 1);
}

TEST_F(FunctionKeysTest, F1DoesNothingWithoutAnApprovedHelpProgram) {
  session.environment = {"XDG_STATE_HOME=" + dir.Path("state")};
  WriteFile(kHelpProgramName, kHelpScript, 0755);  // acceptable, but never approved
  // The returned key is fed into the next call, so the single check at the end covers all three.
  kit::KeyCode key = keys.RunFunctionKey(console, kit::key::kF1);
  PutApprovedHelpProgram();
  // The approval still matches path and contents, leaving the mode as the reason for refusal.
  ASSERT_EQ(chmod(kHelpProgramName, 0775), 0);  // approved, but now group-writable
  key = keys.RunFunctionKey(console, key);
  std::remove(kHelpProgramName);
  key = keys.RunFunctionKey(console, key);  // and none at all

  EXPECT_EQ(key, kit::key::kF1);
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_FALSE(session.helpAvailable);
  EXPECT_EQ(backend.releases, 0);
  // Nothing was presented, so the screen did not even flash blank.
  EXPECT_TRUE(backend.presented.empty());
}

}  // namespace
}  // namespace app
