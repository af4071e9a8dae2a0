#include "app/run/board_list_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "app/formats/directory_file.h"
#include "support/borrowed_backend.h"
#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::CaptureFd;
using test_support::ReadableRow;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;
namespace key = kit::key;
constexpr kit::KeyCode kCtrlC = 3;

std::string Board(const std::string& name) { return "2.00\r\n" + name + "\r\n"; }

// The canonical bytes of a board that holds only a name.
std::string Saved(const std::string& name) {
  EntryRecord record;
  kit::SetFixed(record.Field(1), name);
  return CanonicalBytes(record, {}, FlagSet());
}

// A folder of three boards, a file that is no board, an empty file and a subfolder.
class BoardListRunTest : public ::testing::Test {
 protected:
  BoardListRunTest() {
    session.environment = {"SHELL=/bin/sh", "XDG_CONFIG_HOME=" + dir.Path("config"),
                           "XDG_CONFIG_DIRS=" + dir.Path("system")};
    session.programDir = dir.Path("bin") + "/";
    mkdir("f", 0755);
    mkdir("f/sub", 0755);
    WriteFile("f/b.dir", Board("Bravo"));
    WriteFile("f/A.DIR", Board("Alpha"));
    WriteFile("f/c.dir", Board("Charlie"));
    WriteFile("f/notes.txt", "just notes\r\n");
    WriteFile("f/empty.dir", "");
    WriteFile("f/sub/d.dir", Board("Deep"));
  }

  struct Ended {
    int status = -1;
    std::string message;
  };
  Ended Run(const std::vector<kit::KeyCode>& keys, const std::vector<std::string>& words = {"f"}) {
    backend.Type(keys);
    Ended ended;
    CaptureFd err(STDERR_FILENO);
    ended.status = RunBoardListProgram(session, words, [&](std::string&) {
      return std::make_unique<test_support::BorrowedBackend>(backend);
    });
    ended.message = err.Text();
    EXPECT_EQ(backend.KeysLeft(), 0u);
    return ended;
  }

  // The rows of the last list shown before screen n (the whole run when n is 0).
  std::vector<std::string> ListRows(size_t before = 0) const {
    for (size_t i = before == 0 ? backend.presented.size() : before; i-- > 0;) {
      const kit::Screen& shown = backend.presented[i];
      if (ReadableRow(shown, 1).rfind(" Parlavine 2.00 board list", 0) != 0) continue;
      std::vector<std::string> rows;
      for (int row = 3; row <= 23; ++row) {
        std::string text = ReadableRow(shown, row);
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) rows.push_back(text);
      }
      return rows;
    }
    return {};
  }
  std::string ListTitle() const {
    for (size_t i = backend.presented.size(); i-- > 0;)
      if (ReadableRow(backend.presented[i], 1).rfind(" Parlavine 2.00 board list", 0) == 0)
        return ReadableRow(backend.presented[i], 1);
    return {};
  }
  // The board under the bar on the last list shown, by its file name.
  std::string BarBoard() const {
    for (size_t i = backend.presented.size(); i-- > 0;) {
      const kit::Screen& shown = backend.presented[i];
      if (ReadableRow(shown, 1).rfind(" Parlavine 2.00 board list", 0) != 0) continue;
      return ReadableRow(shown, shown.cursor.row).substr(1, 12);
    }
    return {};
  }

  ScratchDir dir;
  kit::ScriptedBackend backend;
  Session session;
};

TEST_F(BoardListRunTest, ShowsTheFoldersBoardsInOrderWithTheOthersCounted) {
  const Ended ended = Run({key::kEsc});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.message, "");
  // Name in columns 2-13, BBS name from 15, no flags: "0" in column 79.
  auto row = [](const std::string& name, const std::string& bbs) {
    return " " + name + std::string(13 - name.size(), ' ') + bbs +
           std::string(64 - bbs.size(), ' ') + "0";
  };
  EXPECT_EQ(ListRows(), (std::vector<std::string>{row("A.DIR", "Alpha"), row("b.dir", "Bravo"),
                                                  row("c.dir", "Charlie")}));
  EXPECT_TRUE(ListTitle().ends_with("  f  3 boards (2 left out) ")) << ListTitle();
  EXPECT_EQ(backend.closes, 1);
}

// Enter opens the board in the form; after Y the folder is read again: the edited row as the
// file now is, a board added meanwhile there too, the bar on the same file.
TEST_F(BoardListRunTest, EnterEditsTheBoardAndTheListComesBackReadAfresh) {
  // F5 in the form runs a "shell" that adds a board, as another program might meanwhile.
  WriteFile("adds-a-board.sh", "#!/bin/sh\nprintf '2.00\\r\\nAdded\\r\\n' > f/a0.dir\n", 0755);
  session.environment[0] = "SHELL=" + dir.Path("adds-a-board.sh");
  backend.Type({key::kDown, key::kEnter, key::kF5, key::kEnd});
  backend.TypeText(" II");
  backend.Type({key::kEsc});
  const Ended ended = Run({'y', key::kEsc});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ReadFile("f/b.dir"), Saved("Bravo II"));
  const std::vector<std::string> rows = ListRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].substr(0, 19), " a0.dir       Added");
  EXPECT_EQ(rows[2].substr(0, 22), " b.dir        Bravo II");
  EXPECT_EQ(BarBoard(), "b.dir       ");
}

// N at the save question, and Ctrl-C and Y inside a board, come back to the list with the board
// unsaved; at the list Esc ends with 0.
TEST_F(BoardListRunTest, NAndCtrlCInsideABoardComeBackWithItUnsaved) {
  backend.Type({key::kEnter, 'X', key::kEsc, 'n'});
  backend.Type({key::kEnter, 'Y', kCtrlC, 'y'});
  const Ended ended = Run({key::kEsc});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ReadFile("f/A.DIR"), Board("Alpha"));
}

TEST_F(BoardListRunTest, CtrlCAtTheListEndsAtOnce) {
  const Ended ended = Run({key::kDown, kCtrlC});
  EXPECT_EQ(ended.status, kQuitStatus);
  EXPECT_EQ(backend.closes, 1);
}

// Ins: a name that is there (a board or not) beeps and stays; a new one opens the form for that
// file in the folder, and the list comes back with its row under the bar.
TEST_F(BoardListRunTest, InsMakesANewBoardInTheFolder) {
  backend.Type({key::kIns});
  backend.TypeText("notes.txt");
  backend.Type({key::kEnter});
  for (int i = 0; i < 9; ++i) backend.Type({key::kBackspace});
  backend.TypeText("New.dir");
  backend.Type({key::kEnter});
  backend.TypeText("Newest");
  const Ended ended = Run({key::kEsc, 'y', key::kEsc});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(backend.tones.size(), 2u);  // the refused name, then the save question
  EXPECT_EQ(ReadFile("f/New.dir"), Saved("Newest"));
  EXPECT_EQ(BarBoard(), "New.dir     ");
  EXPECT_TRUE(ListTitle().ends_with("  4 boards (2 left out) "));
}

// A save that failed (N at the retry question) comes back to the list; at the end its line is
// written and the status is 1.
TEST_F(BoardListRunTest, AFailedSaveEndsWithItsLineAndStatus1) {
  ASSERT_EQ(chmod("f/c.dir", 0444), 0);
  backend.Type({key::kEnd, key::kEnter, 'Z', key::kEsc, 'y', 'n'});
  const Ended ended = Run({key::kEsc});
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.message, "plv-edit: cannot write f/c.dir: Permission denied\n");
  EXPECT_EQ(ReadFile("f/c.dir"), Board("Charlie"));
}

// A hangup or SIGTERM at the list ends the run through its way out too: the failed save's line
// is written before the program dies of the signal.
TEST_F(BoardListRunTest, AHangupAtTheListStillWritesTheFailedSavesLine) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    session.endSignal = 0;
    ASSERT_EQ(chmod("f/c.dir", 0444), 0);
    backend.Type({key::kEnd, key::kEnter, 'Z', key::kEsc, 'y', 'n'});
    backend.EndBySignal(signal);
    const Ended ended = Run({});
    EXPECT_EQ(ended.status, 128 + signal);
    EXPECT_EQ(session.endSignal, signal);
    EXPECT_EQ(ended.message, "plv-edit: cannot write f/c.dir: Permission denied\n");
    EXPECT_EQ(ReadFile("f/c.dir"), Board("Charlie"));
  }
}

// A board with a recovery copy left by a save that did not finish: opening it from the list
// says where the copy is, once, in the lines written at the end; the file and copy stay.
TEST_F(BoardListRunTest, OpeningABoardWithARecoveryCopyNamesTheCopyAtTheEnd) {
  session.environment.push_back("XDG_STATE_HOME=" + dir.Path("state"));
  WriteFile("f/b.dir~plv", "the old text\r\n");  // no board: not listed
  const Ended ended =
      Run({key::kDown, key::kEnter, key::kEsc, 'n', key::kEnter, key::kEsc, 'n', key::kEsc});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.message,
            "plv-edit: f/b.dir~plv holds f/b.dir as it was before a save that "
            "did not finish\n");
  EXPECT_EQ(ReadFile("f/b.dir"), Board("Bravo"));
  EXPECT_EQ(ReadFile("f/b.dir~plv"), "the old text\r\n");
}

// Several words: those files and the boards of the folders among them, in file-name order.
TEST_F(BoardListRunTest, SeveralWordsListTheirFilesAndFolders) {
  const Ended ended =
      Run({key::kEnd, key::kEnter, key::kEsc, 'n', key::kEsc}, {"f/c.dir", "f/notes.txt", "f/sub"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ListRows().size(), 2u);
  EXPECT_EQ(ListRows()[0].substr(0, 20), " c.dir        Charli");
  EXPECT_EQ(ListRows()[1].substr(0, 18), " d.dir        Deep");
  EXPECT_TRUE(ListTitle().ends_with("  3 files  2 boards (1 left out) "));
  bool openedByPath = false;
  for (const kit::Screen& shown : backend.presented)
    openedByPath = openedByPath || ReadableRow(shown, 1).ends_with(" f/sub/d.dir ");
  EXPECT_TRUE(openedByPath);
}

}  // namespace
}  // namespace app
