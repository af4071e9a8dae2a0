/*
 * Runs RunSaveQuestion against a scripted backend and checks the screens presented, the keys used
 * up and the file on disk. Keys are queued on the backend before each call, because the question
 * reads its answer from them. A written file is compared with Saved(), built from the same state;
 * an untouched one is recognised by FileIsOld() after OldFile() has planted it.
 */
#include "app/save_question.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kit/scripted_backend.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::Exists;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

constexpr char kOldBytes[] = "2.00\r\nOld Board\r\n";

// The characters of row 25 from column `col` on, as text.
std::string BottomRow(const kit::Screen& screen, int col = 1) {
  std::string text;
  for (int c = col; c <= kit::kColumns; ++c) text += static_cast<char>(screen.At(25, c).ch);
  return text;
}

// Cells after the text are expected to hold character 0, not a space: "Creating mybbs.dir" padded
// to 80 is 18 characters and 62 NULs. Longer text is cut to width.
std::string Padded(const std::string& text, size_t width) {
  std::string row = text.substr(0, width);
  row.resize(width, '\0');
  return row;
}

struct timespec ModificationTime(const std::string& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return info.st_mtim;
}

class SaveQuestionTest : public ::testing::Test {
 protected:
  SaveQuestionTest() {
    state.dirFileName = "mybbs.dir";
    kit::SetFixed(state.record.Field(1), "New Board");
    // F5 hands the screen to a shell; this one exits at once, so no test waits for input.
    state.environment = {"SHELL=/bin/true"};
  }

  // An existing file with bytes that no save would write, dated long ago.
  void OldFile() {
    WriteFile(state.dirFileName, kOldBytes);
    // Set after the write, which would otherwise stamp the file with the current time.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, state.dirFileName.c_str(), times, 0);
  }
  // The date catches a save that happens to write identical bytes, which a comparison of contents
  // alone would miss.
  bool FileIsOld() {
    return ReadFile(state.dirFileName) == kOldBytes &&
           ModificationTime(state.dirFileName).tv_sec == 1000000000;
  }
  std::string Saved() { return CanonicalBytes(state.record, state.flagList, state.flags); }

  ScratchDir dir;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  AppState state;
};

TEST_F(SaveQuestionTest, AsksOnTheBottomRowInItsColoursWithOneBeep) {
  // Leftover x's in attribute 31 show that the question overwrites the whole row yet keeps the
  // colours already there.
  console.FillRect(25, 1, 25, 80, 31, 'x');
  backend.Type({'n'});
  RunSaveQuestion(state, console);

  const kit::Screen& asked = backend.presented.back();
  EXPECT_EQ(BottomRow(asked),
            Padded(std::string(1, '\0') + "Save these changes to mybbs.dir (Y/N)?", 80));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(asked.At(25, c).attr, 31) << "column " << c;
  EXPECT_EQ(backend.tones, (std::vector<kit::ScriptedBackend::ToneCall>{{4000, 3}}));
}

TEST_F(SaveQuestionTest, YesShowsTheCreatingLineAndWrites) {
  backend.Type({'y'});
  EXPECT_TRUE(RunSaveQuestion(state, console).ok);

  EXPECT_EQ(BottomRow(backend.presented.back()), Padded("Creating mybbs.dir", 80));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(backend.presented.back().At(25, c).attr, 112);
  EXPECT_EQ(ReadFile("mybbs.dir"), Saved());
}

TEST_F(SaveQuestionTest, LongNamesAreCutAtTheLastColumn) {
  // The name has 100 characters. The question starts in column 2, so 79 of its characters fit and
  // 57 belong to the name; the creating line starts in column 1 and shows 71 of them.
  state.dirFileName = std::string(60, 'a') + std::string(40, 'b');
  console.PutText("top row", 1, 1, 7);
  const kit::Screen before = console.screen();
  backend.Type({'y'});
  RunSaveQuestion(state, console);

  const std::string question = "Save these changes to " + state.dirFileName;
  EXPECT_EQ(BottomRow(backend.presented.front(), 2), question.substr(0, 79));
  EXPECT_EQ(BottomRow(backend.presented.back()), ("Creating " + state.dirFileName).substr(0, 80));
  for (int row = 1; row <= 24; ++row)
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(console.screen().At(row, c), before.At(row, c));
  // Only the display is cut; the file is written under the full name.
  EXPECT_EQ(ReadFile(state.dirFileName), Saved());
}

TEST_F(SaveQuestionTest, YAndNInEitherCaseAnswer) {
  for (kit::KeyCode answer : {'y', 'Y', 'n', 'N'}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(answer)));
    OldFile();
    // Shadows the fixture's backend so that each answer starts with an empty key queue and a new
    // screen.
    kit::ScriptedBackend backend;
    kit::Console console(backend);
    backend.Type({answer});
    EXPECT_TRUE(RunSaveQuestion(state, console).ok);
    if (answer == 'y' || answer == 'Y')
      EXPECT_EQ(ReadFile(state.dirFileName), Saved());
    else
      EXPECT_TRUE(FileIsOld());
  }
}

TEST_F(SaveQuestionTest, EveryOtherKeyIsIgnored) {
  OldFile();
  // Ctrl-N and Ctrl-Y, 'N' + 64, and the codes 32 above 'n' and 'y' must not answer.
  backend.Type({kit::key::kEsc, kit::key::kEnter, kit::key::kSpace, 'x', 'm', 'o', 14, 25, 142, 153,
                0, kit::key::kF1, kit::key::kF2, kit::key::kUp, kit::key::kDel, -78, -89});
  backend.Type({'n'});
  RunSaveQuestion(state, console);
  // Had one of the 17 other keys answered, the keys after it, with the final n, would still be
  // queued.
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_TRUE(FileIsOld());
  EXPECT_EQ(backend.tones.size(), 1u);
}

TEST_F(SaveQuestionTest, KeysTypedAheadDoNotAnswer) {
  struct Case {
    kit::KeyCode ahead, answer;
    bool written;
  } cases[] = {{'y', 'n', false}, {'n', 'y', true}};
  for (const Case& c : cases) {
    OldFile();
    kit::ScriptedBackend backend;
    kit::Console console(backend);
    backend.TypeAhead({c.ahead});
    backend.Type({c.answer});
    RunSaveQuestion(state, console);
    EXPECT_EQ(ReadFile(state.dirFileName) == Saved(), c.written) << "typed ahead " << char(c.ahead);
    // The key typed ahead is thrown away, not left for whatever reads next.
    EXPECT_EQ(backend.KeysLeft(), 0u);
  }
}

TEST_F(SaveQuestionTest, F5ReturnsToTheSameQuestionWithoutASecondBeep) {
  backend.Type({kit::key::kF5, 'n'});
  RunSaveQuestion(state, console);

  EXPECT_EQ(backend.releases, 1);
  // The question, the cleared screen handed to the shell, the question again.
  const auto& shown = backend.presented;
  ASSERT_GE(shown.size(), 3u);
  EXPECT_TRUE(shown.front().cells == shown.back().cells);
  EXPECT_EQ(shown.front().cursor, shown.back().cursor);
  // Column 2 held the S of the question, so a space there shows the cleared screen.
  EXPECT_EQ(shown[shown.size() - 2].At(25, 2).ch, ' ');
  EXPECT_EQ(backend.tones.size(), 1u);
  EXPECT_FALSE(Exists(state.dirFileName));
}

TEST_F(SaveQuestionTest, AFailedSaveIsReportedAndLeavesTheFileAlone) {
  OldFile();
  chmod(state.dirFileName.c_str(), 0444);
  backend.Type({'y'});
  const SaveResult result = RunSaveQuestion(state, console);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_TRUE(FileIsOld());

  // A second cause of failure: the directory in the name does not exist, so the file cannot be
  // created.
  state.dirFileName = "no-such-dir/mybbs.dir";
  backend.Type({'y'});
  EXPECT_FALSE(RunSaveQuestion(state, console).ok);
}

}  // namespace
}  // namespace app
