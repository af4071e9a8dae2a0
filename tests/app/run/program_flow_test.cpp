#include "app/run/program_flow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/cli/print_and_set.h"
#include "app/formats/catalogue_places.h"
#include "app/formats/directory_file.h"
#include "app/help/help_approvals.h"
#include "app/help/help_program.h"
#include "app/screens/flags_screen.h"
#include "support/borrowed_backend.h"
#include "support/memory_limit.h"
#include "support/screen_text.h"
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
  // No catalogue is found unless a test puts one beside the program.
  ProgramFlowTest() {
    session.environment = {"SHELL=/bin/sh", "XDG_CONFIG_HOME=" + dir.Path("config"),
                           "XDG_CONFIG_DIRS=" + dir.Path("system")};
    session.programDir = dir.Path("bin") + "/";
  }

  // Loads session.dirFileName as the run would and runs the session on it.
  int Run() {
    LoadResult loaded = LoadDirectoryFile(session.dirFileName);
    EXPECT_TRUE(loaded.file.has_value()) << loaded.refusal;
    if (!loaded.file) return -1;
    file = *loaded.file;
    return RunEditingSession(session, console, file);
  }

  // A help program that writes "ran" to help-ran.txt, approved beforehand: an unapproved one
  // would be asked about on the test's own terminal.
  void ApproveHelpProgram() {
    session.environment.push_back("XDG_STATE_HOME=" + dir.Path("state"));
    WriteFile(kHelpProgramName, "#!/bin/sh\necho ran >> help-ran.txt\n", 0755);
    const HelpProgram program = HelpProgram::Open(kHelpProgramName);
    ASSERT_TRUE(RecordApproval(ApprovalsFile(session.environment), program.path(), program.digest())
                    .Saved());
  }

  struct Ended {
    int status = -1;
    std::string message;  // what went to stderr
    int terminalsOpened = 0;
  };
  // The whole program, up to the point where it would take the terminal.
  Ended RunUpToTheTerminal() {
    Ended ended;
    CaptureFd err(STDERR_FILENO);
    ended.status = RunProgram(session, [&](std::string&) {
      ++ended.terminalsOpened;
      return std::unique_ptr<kit::Backend>();
    });
    ended.message = err.Text();
    return ended;
  }

  // Whether some screen shown during the run had text at row, col.
  bool Showed(int row, int col, const std::string& text) const {
    return ShowedOn(backend, row, col, text);
  }
  static bool ShowedOn(const kit::ScriptedBackend& shown, int row, int col,
                       const std::string& text) {
    for (const kit::Screen& screen : shown.presented) {
      std::string cells;
      for (int c = col; c < col + static_cast<int>(text.size()) && c <= kit::kColumns; ++c)
        cells += static_cast<char>(screen.At(row, c).ch);
      if (cells == text) return true;
    }
    return false;
  }

  ScratchDir dir;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  Session session;
  LoadedFile file;
};

TEST_F(ProgramFlowTest, TheHelpProbeRunsAnApprovedHelpProgramWithoutAsking) {
  ApproveHelpProgram();
  struct Case {
    mode_t mode;
    bool runs;
  } cases[] = {{0755, true}, {0775, false}, {0757, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(chmod(kHelpProgramName, c.mode), 0);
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
  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(backend.closes, 1);
  const kit::Screen& last = backend.presented.back();
  for (const kit::Cell& cell : last.cells) ASSERT_EQ(cell, (kit::Cell{' ', 7}));
  EXPECT_EQ(last.cursor.row, 1);
  EXPECT_EQ(last.cursor.col, 1);
  EXPECT_FALSE(last.cursor.Hidden());
  EXPECT_FALSE(Exists("PLV.DIR"));
}

// The title row says whether the file is new, read-only to this user, or neither. A file without
// any write bit is read-only even to root.
TEST_F(ProgramFlowTest, TheTitleSaysWhetherTheFileIsNewOrReadOnly) {
  struct Case {
    int mode;  // -1: no file
    std::string shown;
  } cases[] = {{-1, "x.dir (new)"}, {0644, "x.dir"}, {0444, "x.dir (read-only)"}};
  session.dirFileName = "x.dir";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::remove("x.dir");
    if (c.mode >= 0) WriteFile("x.dir", "2.00\r\n", static_cast<mode_t>(c.mode));
    backend = kit::ScriptedBackend();
    backend.Type({kit::key::kEsc, 'n'});
    EXPECT_EQ(Run(), 0);
    const std::string blank(1, '\0');  // the bar's empty cells
    EXPECT_TRUE(Showed(1, 79 - static_cast<int>(c.shown.size()), blank + c.shown + blank));
  }
}

// Row 24 is named as the spare row, so it must stay blank on every screen of the run: the entry
// screen, the flags screen and the save question.
TEST_F(ProgramFlowTest, TheSpareRowIsBlankOnEveryScreen) {
  WriteFile(kCatalogueName, "Number,Flag,Level,Description\r\n1,1,0,\"Fast\"\r\n");
  session.programDir = "./";
  session.helpAvailable = true;
  backend.Type({kit::key::kF1, kit::key::kEsc, kit::key::kEsc, 'n'});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(backend.spareRow, kSpareRow);
  ASSERT_GE(backend.presented.size(), 4u);
  EXPECT_EQ(backend.presented[2].At(2, 2).ch, 'P');  // the flags screen was shown
  for (const kit::Screen& shown : backend.presented)
    for (int col = 1; col <= kit::kColumns; ++col) {
      const int ch = shown.At(kSpareRow, col).ch;
      ASSERT_TRUE(ch == 0 || ch == ' ' || ch == 255) << "column " << col;
    }
}

TEST_F(ProgramFlowTest, ALoadedFileIsWrittenBackOnY) {
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Loaded Board");
  FlagSet flags;
  flags.Set(3);
  const std::string bytes = CanonicalBytes(record, {}, flags);
  // Lines ending in LF alone: the save writes the canonical CR LF.
  std::string unixLines = bytes;
  for (size_t at; (at = unixLines.find('\r')) != std::string::npos;) unixLines.erase(at, 1);
  WriteFile("mybbs.dir", unixLines);
  session.dirFileName = "mybbs.dir";

  backend.Type({kit::key::kEsc, 'y'});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile("mybbs.dir"), bytes);
  EXPECT_FALSE(Showed(25, 2, "mybbs.dir was changed"));
  // The loaded record was on the form, and "Creating" was on the bottom row while saving.
  const kit::Screen& creating = backend.presented[backend.presented.size() - 2];
  EXPECT_EQ(creating.At(3, 27).ch, 'L');
  EXPECT_EQ(creating.At(25, 1).ch, 'C');
  EXPECT_EQ(creating.At(25, 1).attr, 112);
}

// Y on a file that already holds what would be written ends as a save does, and the file is
// not touched: the same inode and modification time, nothing shown as being written.
TEST_F(ProgramFlowTest, YWithNothingChangedLeavesTheFileAlone) {
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Loaded Board");
  const std::string bytes = CanonicalBytes(record, {}, FlagSet());
  WriteFile("mybbs.dir", bytes);
  const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "mybbs.dir", past, 0), 0);
  struct stat before {
  }, after{};
  ASSERT_EQ(stat("mybbs.dir", &before), 0);
  session.dirFileName = "mybbs.dir";

  backend.Type({kit::key::kEsc, 'y'});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(stat("mybbs.dir", &after), 0);
  EXPECT_EQ(ReadFile("mybbs.dir"), bytes);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
  for (const kit::Screen& shown : backend.presented) EXPECT_NE(shown.At(25, 1).ch, 'C');
}

// A hangup or SIGTERM while the form waits ends the run through its way out: the edits, when
// there are any, go to the first free of x.dir.save, x.dir.save.1, ..., never over anything, and
// one line says where; the file itself is not written, and the status is 128 plus the signal.
TEST_F(ProgramFlowTest, AHangupKeepsTheEditsBesideTheFile) {
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Loaded Board");
  const std::string loaded = CanonicalBytes(record, {}, FlagSet());
  kit::SetFixed(record.Field(1), "Xoaded Board");
  const std::string edited = CanonicalBytes(record, {}, FlagSet());
  struct Case {
    const char* what;
    int signal;
    std::vector<kit::KeyCode> keys;
    bool taken;  // x.dir.save is there already
    const char* keptIn;
  } cases[] = {
      {"an edit, SIGHUP", SIGHUP, {'X'}, false, "x.dir.save"},
      {"an edit, SIGTERM, the first name taken", SIGTERM, {'X'}, true, "x.dir.save.1"},
      {"an edit undone: nothing to keep", SIGHUP, {'X', kit::key::kLeft, 'L'}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"x.dir.save", "x.dir.save.1"}) std::remove(name);
    WriteFile("x.dir", loaded);
    if (c.taken) WriteFile("x.dir.save", "someone's");
    session.dirFileName = "x.dir";
    session.endSignal = 0;
    backend.Type(c.keys);
    backend.EndBySignal(c.signal);
    CaptureFd err(STDERR_FILENO);
    EXPECT_EQ(Run(), 128 + c.signal);
    const std::string said = err.Text();
    EXPECT_EQ(session.endSignal, c.signal);
    EXPECT_EQ(ReadFile("x.dir"), loaded);
    if (c.taken) {
      EXPECT_EQ(ReadFile("x.dir.save"), "someone's");
    }
    if (c.keptIn) {
      EXPECT_EQ(ReadFile(c.keptIn), edited);
      EXPECT_EQ(said, std::string("plv-edit: the edits to x.dir are kept in ") + c.keptIn + "\n");
    } else {
      EXPECT_FALSE(Exists("x.dir.save"));
      EXPECT_EQ(said, "");
    }
  }
}

TEST_F(ProgramFlowTest, AFailedSaveEndsWithAMessageAndStatus1OnN) {
  session.dirFileName = "no-such-dir/mybbs.dir";
  backend.Type({kit::key::kEsc, 'y', 'n'});
  int status = -1;
  std::string message;
  {
    CaptureFd err(STDERR_FILENO);
    status = Run();
    message = err.Text();
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message.rfind("plv-edit: cannot write no-such-dir/mybbs.dir: ", 0), 0u) << message;
  EXPECT_GT(message.size(), std::string("plv-edit: cannot write no-such-dir/mybbs.dir: \n").size());
  EXPECT_EQ(message.back(), '\n');
  EXPECT_EQ(backend.closes, 1);
}

// A failed save keeps the edits: asked to try again, Y tries again (and fails again), F5 runs
// a shell that mends the cause, and Y then saves.
TEST_F(ProgramFlowTest, AFailedSaveAsksAgainAndSavesOnceMended) {
  WriteFile("mend.sh", "#!/bin/sh\nchmod u+w x.dir\n", 0755);
  session.environment[0] = "SHELL=" + dir.Path("mend.sh");
  const std::string old = "2.00\r\nOld\r\n";
  WriteFile("x.dir", old, 0444);
  session.dirFileName = "x.dir";
  backend.TypeText("Edited");
  backend.Type({kit::key::kEsc, 'y', 'y', kit::key::kF5, 'y'});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Showed(25, 2, "Not saved: Permission denied. Try again (Y/N)?"));
  EXPECT_EQ(backend.tones.size(), 3u);  // the save question, then the retry question twice
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Edited");
  EXPECT_EQ(ReadFile("x.dir"), CanonicalBytes(record, {}, FlagSet()));
}

// A refused file ends the run before the terminal is taken: one line on stderr, status 1, the
// file as it was. The help probe still comes first, as it always does.
TEST_F(ProgramFlowTest, ARefusedFileEndsTheRunBeforeTheTerminalIsTaken) {
  ApproveHelpProgram();
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  const struct {
    std::string name, bytes, message;
  } cases[] = {
      {"notes.txt", "Shopping list\r\n",
       "plv-edit: notes.txt is not a directory file of version 2.00\n"},
      {"fifo", "", "plv-edit: fifo is not a regular file\n"},
      {"/proc/self/mem", "", "plv-edit: cannot read /proc/self/mem: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) WriteFile(c.name, c.bytes);
    std::remove("help-ran.txt");
    session.dirFileName = c.name;
    const Ended ended = RunUpToTheTerminal();
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.message, c.message);
    EXPECT_EQ(ended.terminalsOpened, 0);
    EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n");
    if (!c.bytes.empty()) {
      EXPECT_EQ(ReadFile(c.name), c.bytes);
    }
  }
}

TEST_F(ProgramFlowTest, AnAcceptedFileTakesTheTerminalOnceAndIsEdited) {
  session.dirFileName = "new.dir";
  int opened = 0;
  const int status = RunProgram(session, [&](std::string&) {
    ++opened;
    auto terminal = std::make_unique<kit::ScriptedBackend>();
    terminal->TypeText("Board");
    terminal->Type({kit::key::kEsc, 'y'});
    return terminal;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(opened, 1);
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Board");
  EXPECT_EQ(ReadFile("new.dir"), CanonicalBytes(record, {}, FlagSet()));
}

// Another program wrote the file (or created it) after it was loaded: Y to the save question
// asks again, and only Y to that replaces it; N goes back to the form, and N to the save
// question then ends without writing.
TEST_F(ProgramFlowTest, AFileChangedOnDiskIsReplacedOnlyWhenTheUserSaysSo) {
  using kit::key::kEsc;
  const std::string ours = "2.00\r\nOurs\r\n";
  const std::string theirs = "2.00\r\nTheirs, a longer text\r\n";
  const struct {
    const char* what;
    bool existed;
    std::vector<kit::KeyCode> keys;
    bool replaced;
    size_t questions;  // each beeps
  } cases[] = {
      {"changed, then N", true, {kEsc, 'y', 'x', kit::key::kEnter, 'n', kEsc, 'n'}, false, 3},
      {"changed, then Y", true, {kEsc, 'Y', 'y'}, true, 2},
      {"created meanwhile, then N", false, {kEsc, 'y', 'N', kEsc, 'n'}, false, 3},
      {"created meanwhile, then Y", false, {kEsc, 'y', 'Y'}, true, 2},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "case" + std::to_string(++n) + ".dir";
    if (c.existed) WriteFile(name, ours);
    session.dirFileName = name;
    LoadedFile loaded = LoadDirectoryFile(name).file.value();
    WriteFile(name, theirs);
    kit::ScriptedBackend shown;
    kit::Console screen(shown);
    shown.Type(c.keys);
    EXPECT_EQ(RunEditingSession(session, screen, loaded), 0);
    EXPECT_EQ(shown.KeysLeft(), 0u);
    EXPECT_TRUE(
        ShowedOn(shown, 25, 2, name + " was changed by another program. Replace it (Y/N)?"));
    EXPECT_EQ(shown.tones.size(), c.questions);
    EXPECT_EQ(ReadFile(name),
              c.replaced ? CanonicalBytes(loaded.document.record, {}, FlagSet()) : theirs);
  }
}

// The name becomes a link (F5's shell makes it one) while the form, the save question or the
// changed-on-disk question shows: Y does not write through it but asks to try again, saying
// why, and N ends with the message saying it too; the link's target is untouched. A link of
// the user's own is refused as one the name became; another user's (which needs root to make)
// as a link that is not followed.
TEST_F(ProgramFlowTest, ANameThatBecameALinkIsNotWrittenThrough) {
  using namespace kit::key;
  const std::string secret = "2.00\r\nSecret\r\n", ours = "2.00\r\nOurs\r\n";
  WriteFile("victim", secret, 0600);
  WriteFile("make-link.sh", "#!/bin/sh\nrm -f x.dir && ln -s victim x.dir\n", 0755);
  WriteFile("make-their-link.sh",
            "#!/bin/sh\nrm -f x.dir && ln -s victim x.dir && chown -h 65534 x.dir\n", 0755);
  const std::string became = "x.dir became a symbolic link since it was loaded";
  const std::string theirs =
      "the symbolic link x.dir belongs to another user, so it is not followed";
  const struct {
    const char* what;
    bool existed, changed;
    std::vector<kit::KeyCode> keys;
    const char* shell;
    std::string reason, named;  // the reason, and the file as the message names it
  } cases[] = {
      {"a new name, while the form shows",
       false,
       false,
       {kF5, kEsc, 'y', 'n'},
       "make-link.sh",
       became,
       "x.dir (a link to victim)"},
      {"at the save question",
       true,
       false,
       {kEsc, kF5, 'y', 'n'},
       "make-link.sh",
       became,
       "x.dir (a link to victim)"},
      {"at the changed-on-disk question",
       true,
       true,
       {kEsc, 'y', kF5, 'y', 'n'},
       "make-link.sh",
       became,
       "x.dir (a link to victim)"},
      {"another user's link, at the save question",
       true,
       false,
       {kEsc, kF5, 'y', 'n'},
       "make-their-link.sh",
       theirs,
       "x.dir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reason == theirs && geteuid() != 0) continue;  // only root gives a link away
    std::remove("x.dir");
    if (c.existed) WriteFile("x.dir", ours);
    session.environment[0] = "SHELL=" + dir.Path(c.shell);
    session.dirFileName = "x.dir";
    LoadedFile loaded = LoadDirectoryFile("x.dir").file.value();
    if (c.changed) WriteFile("x.dir", "2.00\r\nTheirs\r\n");
    kit::ScriptedBackend shown;
    kit::Console screen(shown);
    shown.Type(c.keys);
    std::string message;
    {
      CaptureFd err(STDERR_FILENO);
      EXPECT_EQ(RunEditingSession(session, screen, loaded), 1);
      message = err.Text();
    }
    EXPECT_EQ(shown.KeysLeft(), 0u);
    EXPECT_EQ(ShowedOn(shown, 25, 2, "x.dir was changed by another program. Replace it (Y/N)?"),
              c.changed);
    EXPECT_TRUE(ShowedOn(shown, 25, 2, "Not saved: " + c.reason.substr(0, 20)));
    EXPECT_EQ(message, "plv-edit: cannot write " + c.named + ": " + c.reason + "\n");
    EXPECT_EQ(ReadFile("victim"), secret);
  }
}

// N and Esc at the changed-on-disk question go back to the form with every edit kept, as Esc at
// the save question does: the edits are still there, a second Y asks again while the file is
// still changed, and Y to that writes them.
TEST_F(ProgramFlowTest, TheChangedOnDiskQuestionsNAndEscGoBackToTheForm) {
  ASSERT_EQ(mkdir("bin", 0755), 0);
  WriteFile("bin/BBSFLAGS", "H\r\n1,1,0,One\r\n2,2,0,Two\r\n");
  WriteFile("x.dir", "2.00\r\nOurs\r\n");
  session.dirFileName = "x.dir";
  LoadedFile loaded = LoadDirectoryFile("x.dir").file.value();
  WriteFile("x.dir", "2.00\r\nTheirs\r\n");
  using namespace kit::key;
  backend.TypeText("Edited");
  backend.Type({kEsc, kDown, kSpace, kEsc, 'y', 'n'});  // flag 2 on; the question; N
  backend.Type({kEsc, kEsc, 'y', kEsc});                // back, asked again; Esc
  backend.Type({kEsc, kEsc, 'y', 'y'});                 // back, asked again; Y
  EXPECT_EQ(RunEditingSession(session, console, loaded), 0);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Edited");
  EXPECT_EQ(ReadFile("x.dir"), CanonicalBytes(record, {}, FlagSet()) + "2 \r\n");
  // Each time back, the form showed the edit and the flags screen the flag.
  int formsWithTheEdit = 0, checkedFlags = 0;
  for (const kit::Screen& screen : backend.presented) {
    if (test_support::RowText(screen, 3).substr(26, 6) == "Edited") ++formsWithTheEdit;
    if (screen.At(2, 2).ch == 'P' && screen.At(5, 2).ch == kCheckMark) ++checkedFlags;
  }
  EXPECT_GE(formsWithTheEdit, 3);
  EXPECT_GE(checkedFlags, 3);
  EXPECT_EQ(backend.tones.size(), 6u);  // three save questions, three changed-file questions
}

// The file's flags that the catalogue does not list come back after the list's own.
// Esc at the save question goes back to the form with every edit and flag kept: the entry
// screen from field 1 at its first cell, the flags screen, then the question again.
TEST_F(ProgramFlowTest, EscAtTheSaveQuestionGoesBackToTheFormWithEverythingKept) {
  ASSERT_EQ(mkdir("bin", 0755), 0);
  WriteFile("bin/BBSFLAGS", "H\r\n1,1,0,One\r\n2,2,0,Two\r\n3,3,0,Three\r\n");
  session.dirFileName = "x.dir";
  using namespace kit::key;
  backend.Type({'O', 'l', 'd', kDown, '5', '5', '5', kEsc, kDown, kSpace, kEsc});  // flag 2 on
  backend.Type({kEsc});                                        // at the question: back
  backend.Type({'N', kEsc, kDown, kDown, kSpace, kEsc, 'y'});  // flag 3 on
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Nld");  // typed over the first cell
  kit::SetFixed(record.Field(2), "555");
  EXPECT_EQ(ReadFile("x.dir"), CanonicalBytes(record, {}, FlagSet()) + "2 \r\n3 \r\n");
}

constexpr kit::KeyCode kCtrlC = 3;

// Ctrl-C asks to quit on every screen; N puts everything back as it was: the screen, the field,
// the cursor's cell and the insert mode, the flags screen's bar. Ctrl-C is never typed.
TEST_F(ProgramFlowTest, CtrlCThenNCarriesOnExactlyWhereItWas) {
  ASSERT_EQ(mkdir("bin", 0755), 0);
  WriteFile("bin/BBSFLAGS", "H\r\n1,1,0,One\r\n2,2,0,Two\r\n3,3,0,Three\r\n");
  session.dirFileName = "x.dir";
  using namespace kit::key;
  // Entry screen: "Ab", back one cell, insert mode, Ctrl-C, N, then "X" is inserted there.
  backend.Type({'A', 'b', kLeft, kIns, kCtrlC, 'n', 'X', kEsc});
  // Flags screen: the bar on flag 3, Ctrl-C, N, Space switches flag 3.
  backend.Type({kDown, kDown, kCtrlC, 'n', kSpace, kEsc});
  // The save question, asked again after N; then Y.
  backend.Type({kCtrlC, 'n', 'y'});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EntryRecord record;
  kit::SetFixed(record.Field(1), "AXb");
  EXPECT_EQ(ReadFile("x.dir"), CanonicalBytes(record, {}, FlagSet()) + "3 \r\n");

  // Each question stood alone on the bottom line, and N brought back the very screen before it.
  int asked = 0;
  const std::string question = std::string(1, '\0') + "Quit without saving (Y/N)?";
  auto asks = [&](const kit::Screen& shown) {
    return test_support::RowText(shown, 25).substr(0, question.size()) == question;
  };
  const std::vector<kit::Screen>& shown = backend.presented;
  for (size_t i = 1; i < shown.size(); ++i) {
    if (!asks(shown[i]) || asks(shown[i - 1])) continue;
    ++asked;
    EXPECT_EQ(test_support::RowText(shown[i], 25).find_first_not_of('\0', question.size()),
              std::string::npos);
    EXPECT_TRUE(shown[i].cursor.Hidden());
    size_t next = i;
    while (next < shown.size() && asks(shown[next])) ++next;
    ASSERT_LT(next, shown.size());
    EXPECT_TRUE(shown[next].cells == shown[i - 1].cells) << "question " << asked;
    EXPECT_EQ(shown[next].cursor, shown[i - 1].cursor) << "question " << asked;
  }
  EXPECT_EQ(asked, 3);
}

// Y ends the run through its usual last steps, from inside any key read: the file untouched,
// the terminal given back, the note for the end of the run written, status 130.
TEST_F(ProgramFlowTest, CtrlCThenYEndsThroughTheRunsLastSteps) {
  const std::string original = "2.00\r\nOld\r\n";
  WriteFile("x.dir", original);
  session.dirFileName = "x.dir";
  session.exitNote = "approvals are not kept here";
  struct Case {
    const char* where;
    std::vector<kit::KeyCode> keys;
  } cases[] = {
      {"entry screen", {'N', 'e', 'w', kCtrlC, 'y'}},
      {"save question", {'N', 'e', 'w', kit::key::kEsc, kCtrlC, 'y'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    backend.Type(c.keys);
    CaptureFd err(STDERR_FILENO);
    const int status = RunProgram(session, [&](std::string&) {
      return std::make_unique<test_support::BorrowedBackend>(backend);
    });
    EXPECT_EQ(status, kQuitStatus);
    EXPECT_EQ(err.Text(), "plv-edit: approvals are not kept here\n");
    EXPECT_EQ(backend.KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("x.dir"), original);
  }
  EXPECT_EQ(backend.closes, 2);
  EXPECT_FALSE(backend.presented.back().cursor.Hidden());
}

// Ctrl-C is no key to type any more, but a file that holds its code loads and saves it.
TEST_F(ProgramFlowTest, AFileHoldingCode3KeepsIt) {
  const std::string bytes =
      "2.00\r\nA\x03"
      "B\r\n";
  WriteFile("x.dir", bytes);
  session.dirFileName = "x.dir";
  backend.Type({kit::key::kEsc, 'y'});
  EXPECT_EQ(Run(), 0);
  EntryRecord record;
  kit::SetFixed(record.Field(1),
                "A\x03"
                "B");
  EXPECT_EQ(ReadFile("x.dir"), CanonicalBytes(record, {}, FlagSet()));
}

TEST_F(ProgramFlowTest, FlagsTheCatalogueDoesNotListAreWrittenBack) {
  ASSERT_EQ(mkdir("bin", 0755), 0);
  WriteFile("bin/BBSFLAGS", "H\r\n1,1,0,One\r\n2,2,0,Two\r\n3,3,0,Three\r\n4,4,0,Four\r\n");
  FlagSet flags;
  for (int f : {33, 2, 17}) flags.Set(f);
  WriteFile("x.dir", CanonicalBytes(EntryRecord(), {}, flags));
  session.dirFileName = "x.dir";
  using namespace kit::key;
  backend.Type({kEsc, kDown, kDown, kDown, kSpace, kEsc, 'y'});  // switches flag 4 on
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(Showed(2, 2, "Parlavine BBS Flags"));
  const std::string written = ReadFile("x.dir");
  const std::string flagLines = "2 \r\n4 \r\n17 \r\n33 \r\n";
  EXPECT_EQ(written, CanonicalBytes(EntryRecord(), {}, FlagSet()) + flagLines);
}

// The form and --set write one byte form for one content: the flags in the catalogue's
// order, then the unlisted ones ascending, whichever of them saved last.
TEST_F(ProgramFlowTest, TheFormAndSetWriteTheSameBytesForTheSameContent) {
  ASSERT_EQ(mkdir("bin", 0755), 0);
  WriteFile("bin/BBSFLAGS", "H\r\n1,9,0,Nine\r\n2,3,0,Three\r\n3,12,0,Twelve\r\n");
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Board");
  FlagSet flags;
  for (int f : {40, 3}) flags.Set(f);
  const std::string original = CanonicalBytes(record, {}, flags);
  WriteFile("form.dir", original);
  WriteFile("set.dir", original);
  session.dirFileName = "form.dir";
  using namespace kit::key;
  backend.Type({kEsc, kSpace, kEsc, 'y'});  // flag 9, the first row, switched on
  ASSERT_EQ(Run(), 0);
  const std::string formBytes = ReadFile("form.dir");
  EXPECT_EQ(formBytes, CanonicalBytes(record, {}, FlagSet()) + "9 \r\n3 \r\n40 \r\n");

  const std::vector<std::string> places = CataloguePlaces(session.programDir, session.environment);
  std::string error;
  const auto settings = [&](const std::string& argument) {
    return ParseSettings({argument}, error).value();
  };
  EXPECT_EQ(SetFile("set.dir", settings("flags=+9"), places, {}).status, 0);
  EXPECT_EQ(ReadFile("set.dir"), formBytes);
  // Saved again by --set with nothing changed, the form's file keeps its bytes.
  EXPECT_EQ(SetFile("form.dir", settings("name=Board"), places, {}).status, 0);
  EXPECT_EQ(ReadFile("form.dir"), formBytes);
}

// A catalogue too large for the memory left is no catalogue: the flags screen is skipped, the
// file's flags are kept, and the form reaches the disk.
TEST_F(ProgramFlowTest, ACatalogueTooLargeToHoldSkipsTheFlagsScreen) {
  if (test_support::kAddressSanitizer)
    GTEST_SKIP() << "an address-space limit breaks the sanitizer";
  ASSERT_EQ(mkdir("bin", 0755), 0);
  {
    std::ofstream catalogue("bin/BBSFLAGS", std::ios::binary);
    catalogue << "Header\r\n";
    for (int i = 1; i <= 2000000; ++i) catalogue << i << "," << (i % 40 + 1) << ",0,\"Flag\"\r\n";
  }
  FlagSet flags;
  for (int f : {3, 17}) flags.Set(f);
  WriteFile("x.dir", CanonicalBytes(EntryRecord(), {}, flags));
  session.dirFileName = "x.dir";
  backend.TypeText("Kept");
  backend.Type({kit::key::kEsc, 'y'});
  EntryRecord record;
  kit::SetFixed(record.Field(1), "Kept");
  // In a process of its own, started afresh: memory that earlier tests left to the allocator
  // (an arena of a thread that has ended) would let the catalogue fit after all.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!test_support::LimitAddressSpace(8 << 20)) std::exit(2);
        const bool ok = Run() == 0 && !Showed(2, 2, "Parlavine BBS Flags") &&
                        ReadFile("x.dir") == CanonicalBytes(record, {}, flags);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// As root the link can be given to another user; as anyone else the case cannot be built.
TEST_F(ProgramFlowTest, AnotherUsersLinkIsNotLoaded) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  WriteFile("victim", "2.00\r\nSecret\r\n", 0600);
  // The other user's own directory: its owner's link is refused all the same.
  ASSERT_EQ(mkdir("theirs", 0755), 0);
  ASSERT_EQ(symlink(dir.Path("victim").c_str(), "theirs/PLV.DIR"), 0);
  ASSERT_EQ(lchown("theirs/PLV.DIR", 65534, 65534), 0);
  ASSERT_EQ(chown("theirs", 65534, 65534), 0);
  session.dirFileName = "theirs/PLV.DIR";
  const Ended ended = RunUpToTheTerminal();
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.terminalsOpened, 0) << "the terminal was not taken";
  EXPECT_EQ(ended.message,
            "plv-edit: cannot read theirs/PLV.DIR: the symbolic link theirs/PLV.DIR belongs to "
            "another user, so it is not followed\n");
  EXPECT_EQ(ReadFile("victim"), "2.00\r\nSecret\r\n");
}

}  // namespace
}  // namespace app
