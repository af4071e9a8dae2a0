/*
 * Runs whole editing sessions without a terminal: a test queues key presses on a scripted backend,
 * runs the session, then checks its status, the screens presented, standard error and the files
 * left behind. The keys go in first, because the call returns only when the session has ended.
 * Smaller tests cover the program folder taken from a path and the help probe.
 */
#include "app/program_flow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/directory_file.h"
#include "app/help_approvals.h"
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

// The result can be put straight before a file name: all up to the last slash is kept, so
// "build/plv-edit" gives "build/", while a bare name gives "".
TEST(ProgramDirFromPathTest, KeepsTheDirectoryWithItsSlashAndItsCase) {
  struct Case {
    std::string path, dir;
  } cases[] = {
      {"/usr/local/bin/plv-edit", "/usr/local/bin/"},
      {"/Opt/Tools/PLV-EDIT", "/Opt/Tools/"},
      {"/plv-edit", "/"},
      {"build/plv-edit", "build/"},
      {"plv-edit", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDirFromPath(c.path), c.dir) << c.path;
}

class ProgramFlowTest : public ::testing::Test {
 protected:
  ProgramFlowTest() { session.environment = {"SHELL=/bin/sh"}; }

  ScratchDir dir;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  Session session;
};

TEST_F(ProgramFlowTest, TheHelpProbeRunsAnApprovedHelpProgramWithoutAsking) {
  // Only approved or refused programs here: an unapproved one would be asked about on the
  // test's own terminal.
  session.environment.push_back("XDG_STATE_HOME=" + dir.Path("state"));
  // The script appends, so a second run in the same round would leave "ran" twice and fail the
  // check.
  WriteFile(kHelpProgramName, "#!/bin/sh\necho ran >> help-ran.txt\n", 0755);
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(
      RecordApproval(ApprovalsFile(session.environment), program.path(), program.digest()).ok);
  // Each refused mode adds one write bit to 0755: the group's in 0775, everyone else's in 0757.
  // The approval is on record for all three rounds and does not outweigh that bit.
  struct Case {
    mode_t mode;
    bool runs;
  } cases[] = {{0755, true}, {0775, false}, {0757, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(chmod(kHelpProgramName, c.mode), 0);
    // Without this and the reset below, the run at 0755 would make the refused 0775 look as if it
    // had run too.
    std::remove("help-ran.txt");
    session.helpAvailable = false;

    RunHelpProbe(session);

    EXPECT_EQ(ReadFile("help-ran.txt"), c.runs ? "ran\n" : "");
    EXPECT_EQ(session.helpAvailable, c.runs);
  }
}

TEST_F(ProgramFlowTest, AnsweringNEndsOnAClearedScreenWithTheCursorShown) {
  // Hidden beforehand, so that a visible cursor at the end must be the session's doing.
  console.HideCursor();
  backend.Type({kit::key::kEsc, 'n'});  // leave the entry screen, then answer
  EXPECT_EQ(RunEditingSession(session, console), 0);

  EXPECT_EQ(backend.closes, 1);
  const kit::Screen& last = backend.presented.back();
  for (const kit::Cell& cell : last.cells) ASSERT_EQ(cell, (kit::Cell{' ', 7}));
  EXPECT_EQ(last.cursor.row, 1);
  EXPECT_EQ(last.cursor.col, 1);
  EXPECT_FALSE(last.cursor.Hidden());
  EXPECT_FALSE(Exists("PLV.DIR"));
}

TEST_F(ProgramFlowTest, ALoadedFileIsWrittenBackOnY) {
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Loaded Board");
  FlagSet flags;
  flags.Set(3);
  // Canonical bytes can be expected back unchanged. Being equal, they cannot show that a save took
  // place, which is why the "Creating" row is checked as well.
  const std::string bytes = CanonicalBytes(record, {}, flags);
  WriteFile("mybbs.dir", bytes);
  session.dirFileName = "mybbs.dir";

  backend.Type({kit::key::kEsc, 'y'});
  EXPECT_EQ(RunEditingSession(session, console), 0);
  EXPECT_EQ(ReadFile("mybbs.dir"), bytes);
  // The loaded record was on the form, and "Creating" was on the bottom row while saving.
  const kit::Screen& creating = backend.presented[backend.presented.size() - 2];
  EXPECT_EQ(creating.At(3, 27).ch, 'L');
  EXPECT_EQ(creating.At(25, 1).ch, 'C');
  EXPECT_EQ(creating.At(25, 1).attr, 112);
}

TEST_F(ProgramFlowTest, AFailedSaveEndsWithAMessageAndStatus1) {
  session.dirFileName = "no-such-dir/mybbs.dir";
  backend.Type({kit::key::kEsc, 'y'});
  int status = -1;
  std::string message;
  {
    CaptureFd err(STDERR_FILENO);
    status = RunEditingSession(session, console);
    message = err.Text();
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message.rfind("plv-edit: cannot write no-such-dir/mybbs.dir: ", 0), 0u) << message;
  // The bound is the prefix plus a newline, so a message that gives no cause after the colon
  // fails.
  EXPECT_GT(message.size(), std::string("plv-edit: cannot write no-such-dir/mybbs.dir: \n").size());
  EXPECT_EQ(message.back(), '\n');
  EXPECT_EQ(backend.closes, 1);
}

TEST_F(ProgramFlowTest, SaveMessagesNameTheFileAndTheRealCauseWithNamesEscaped) {
  ASSERT_EQ(symlink("gone/real.dir", "link.dir"), 0);
  struct Case {
    std::string name, message;
  } cases[] = {
      {"no-such-dir/\033]2;owned\a\n.dir",
       "plv-edit: cannot write no-such-dir/\\033]2;owned\\a\\n.dir: cannot create a file in "
       "no-such-dir: No such file or directory\n"},
      {"link.dir",
       "plv-edit: cannot write link.dir (a link to ./gone/real.dir): cannot create a file in "
       "./gone: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    // These hide the fixture's pair: each session closes its backend, so each case gets a new one.
    kit::ScriptedBackend backend;
    kit::Console console(backend);
    session.dirFileName = c.name;
    backend.Type({kit::key::kEsc, 'y'});
    std::string message;
    {
      CaptureFd err(STDERR_FILENO);
      EXPECT_EQ(RunEditingSession(session, console), 1);
      message = err.Text();
    }
    EXPECT_EQ(message, c.message);
  }
}

// As root the link can be given to another user; as anyone else the case cannot be built.
TEST_F(ProgramFlowTest, AnotherUsersLinkInASharedDirectoryIsNotLoaded) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  WriteFile("victim", "2.00\r\nSecret\r\n", 0600);
  ASSERT_EQ(mkdir("shared", 01777), 0);
  // The umask cuts mkdir's mode: with 022, 01777 becomes 01755, which is not world-writable, and
  // the link would not be refused for the reason tested.
  ASSERT_EQ(chmod("shared", 01777), 0);
  ASSERT_EQ(symlink(dir.Path("victim").c_str(), "shared/PLV.DIR"), 0);
  // chown would follow the link and change the owner of victim instead.
  ASSERT_EQ(lchown("shared/PLV.DIR", 65534, 65534), 0);
  session.dirFileName = "shared/PLV.DIR";
  std::string message;
  int status = -1;
  {
    CaptureFd err(STDERR_FILENO);
    status = RunEditingSession(session, console);
    message = err.Text();
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message,
            "plv-edit: cannot read shared/PLV.DIR: the symbolic link shared/PLV.DIR belongs to "
            "another user in a sticky world-writable directory, so it is not followed\n");
  EXPECT_TRUE(backend.presented.empty()) << "nothing was shown";
  EXPECT_EQ(ReadFile("victim"), "2.00\r\nSecret\r\n");
}

}  // namespace
}  // namespace app
