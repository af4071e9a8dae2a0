#include "app/program_flow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/directory_file.h"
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

TEST_F(ProgramFlowTest, TheHelpProbeRunsOnlyATrustedHelpProgram) {
  struct Case {
    mode_t mode;
    bool runs;
  } cases[] = {{0755, true}, {0775, false}, {0757, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    WriteFile(kHelpProgramName, "#!/bin/sh\necho ran >> help-ran.txt\n", c.mode);
    std::remove("help-ran.txt");
    session.helpAvailable = false;

    RunHelpProbe(session);

    EXPECT_EQ(ReadFile("help-ran.txt"), c.runs ? "ran\n" : "");
    EXPECT_EQ(session.helpAvailable, c.runs);
  }
}

TEST_F(ProgramFlowTest, AnsweringNEndsOnAClearedScreenWithTheCursorShown) {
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
  EXPECT_GT(message.size(), std::string("plv-edit: cannot write no-such-dir/mybbs.dir: \n").size());
  EXPECT_EQ(message.back(), '\n');
  EXPECT_EQ(backend.closes, 1);
}

}  // namespace
}  // namespace app
