#include "app/screens/save_question.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/test_keys.h"

namespace app {
namespace {

// The characters of row 25 from column `col` on, as text.
std::string BottomRow(const kit::Screen& screen, int col = 1) {
  return test_support::RowText(screen, 25, col);
}

std::string Padded(const std::string& text, size_t width) {
  std::string row = text.substr(0, width);
  row.resize(width, '\0');
  return row;
}

class SaveQuestionTest : public ::testing::Test {
 protected:
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  std::string fileName = "mybbs.dir";
  test_support::TestKeys keys;
};

TEST_F(SaveQuestionTest, AsksOnTheBottomRowInItsColoursWithOneBeep) {
  console.FillRect(25, 1, 25, 80, 31, 'x');
  backend.Type({'n'});
  RunSaveQuestion(console, fileName, keys);

  const kit::Screen& asked = backend.presented.back();
  EXPECT_EQ(BottomRow(asked),
            Padded(std::string(1, '\0') + "Save these changes to mybbs.dir (Y/N)?", 80));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(asked.At(25, c).attr, 31) << "column " << c;
  EXPECT_EQ(backend.tones, (std::vector<kit::ScriptedBackend::ToneCall>{{4000, 3}}));
}

// The retry question: the reason in full while the line fits 80 columns, else cut with "...";
// the bar's colours and a beep as at the save question, and only Y or N answers.
TEST_F(SaveQuestionTest, TheRetryQuestionFitsTheLineAndTakesOnlyYOrN) {
  const std::string longReason = "the symbolic link shared/new.dir belongs to another user";
  const struct {
    std::string reason, row;
  } cases[] = {
      {"Permission denied", " Not saved: Permission denied. Try again (Y/N)?"},
      {std::string(50, 'r'), " Not saved: " + std::string(50, 'r') + ". Try again (Y/N)?"},
      {longReason, " Not saved: " + longReason.substr(0, 47) + ".... Try again (Y/N)?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    kit::ScriptedBackend caseBackend;
    kit::Console caseConsole(caseBackend);
    caseConsole.FillRect(25, 1, 25, 80, 31, 'x');
    caseBackend.TypeAhead({'y'});
    caseBackend.Type({kit::key::kEsc, kit::key::kEnter, 'x', 'n'});
    EXPECT_FALSE(RunRetryQuestion(caseConsole, c.reason, keys));
    const kit::Screen& asked = caseBackend.presented.back();
    std::string row = BottomRow(asked);
    for (char& ch : row) ch = ch == '\0' ? ' ' : ch;
    EXPECT_EQ(row.substr(0, c.row.size()), c.row);
    EXPECT_LE(c.row.size(), 80u);
    EXPECT_EQ(asked.At(25, 80).attr, 31);
    EXPECT_EQ(caseBackend.tones.size(), 1u);
    EXPECT_EQ(caseBackend.KeysLeft(), 0u);
  }
}

TEST_F(SaveQuestionTest, TheCreatingLineIsShownAtOnceInTheBarColours) {
  ShowCreating(console, "mybbs.dir");
  ASSERT_EQ(backend.presented.size(), 1u);
  EXPECT_EQ(BottomRow(backend.presented.back()), Padded("Creating mybbs.dir", 80));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(backend.presented.back().At(25, c).attr, 112);
}

// A name that would push a line past the last column is shortened in its middle, so the line
// ends in the last column with its whole question; a name that fits is shown whole.
TEST_F(SaveQuestionTest, LongNamesAreShortenedInTheMiddleSoEveryQuestionShows) {
  const std::string longName = std::string(60, 'a') + std::string(40, 'b');
  struct Case {
    std::string what;
    std::function<void(const std::string&)> show;
    int column;
    std::string head, tail;
  } cases[] = {
      {"save question", [&](const std::string& name) { RunSaveQuestion(console, name, keys); }, 2,
       "Save these changes to ", " (Y/N)?"},
      {"changed on disk",
       [&](const std::string& name) { RunReplaceChangedQuestion(console, name, keys); }, 2, "",
       " was changed by another program. Replace it (Y/N)?"},
      {"creating", [&](const std::string& name) { ShowCreating(console, name); }, 1, "Creating ",
       ""},
  };
  console.PutText("top row", 1, 1, 7);
  const kit::Screen before = console.screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t room = static_cast<size_t>(81 - c.column) - c.head.size() - c.tail.size();
    for (const std::string& name : {longName, longName.substr(0, room)}) {
      backend.Type({'n'});
      c.show(name);
      const std::string shown = name.size() <= room ? name
                                                    : name.substr(0, (room - 2) / 2) + "..." +
                                                          name.substr(name.size() - (room - 3) / 2);
      EXPECT_EQ(BottomRow(backend.presented.back(), c.column), c.head + shown + c.tail);
      EXPECT_EQ(shown.size(), room) << "ends in the last column";
      backend = kit::ScriptedBackend();
    }
  }
  for (int row = 1; row <= 24; ++row)
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(console.screen().At(row, c), before.At(row, c));
}

// A UTF-8 name shows as its characters, as on the title row.
TEST_F(SaveQuestionTest, AUtf8NameShowsAsItsCharacters) {
  backend.Type({'n'});
  RunSaveQuestion(console, "caf\xC3\xA9.dir", keys);
  const std::string want = "Save these changes to caf\x82.dir (Y/N)?";
  EXPECT_EQ(BottomRow(backend.presented.back(), 2).substr(0, want.size()), want);
}

TEST_F(SaveQuestionTest, YAndNInEitherCaseAnswer) {
  for (const kit::KeyCode answer :
       {kit::KeyCode{'y'}, kit::KeyCode{'Y'}, kit::KeyCode{'n'}, kit::KeyCode{'N'}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(answer)));
    kit::ScriptedBackend caseBackend;
    kit::Console caseConsole(caseBackend);
    caseBackend.Type({answer});
    EXPECT_EQ(RunSaveQuestion(caseConsole, fileName, keys),
              answer == 'y' || answer == 'Y' ? SaveAnswer::kYes : SaveAnswer::kNo);
  }
}

TEST_F(SaveQuestionTest, EveryOtherKeyIsIgnored) {
  // Ctrl-N and Ctrl-Y, 'N' + 64, and the codes 32 above 'n' and 'y' must not answer.
  backend.Type({kit::key::kEnter, kit::key::kSpace, 'x', 'm', 'o', 14, 25, 142, 153, 0,
                kit::key::kF1, kit::key::kF2, kit::key::kUp, kit::key::kDel, -78, -89});
  backend.Type({'y'});
  EXPECT_EQ(RunSaveQuestion(console, fileName, keys), SaveAnswer::kYes);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(backend.tones.size(), 1u);
}

// Esc goes back to the form from the save question; at the changed-on-disk question Esc and N
// both go back, and only Y replaces the file.
TEST_F(SaveQuestionTest, EscAndTheChangedFilesNGoBack) {
  backend.Type({kit::key::kEnter, kit::key::kEsc});
  EXPECT_EQ(RunSaveQuestion(console, fileName, keys), SaveAnswer::kBack);
  for (const kit::KeyCode back :
       {kit::KeyCode{kit::key::kEsc}, kit::KeyCode{'n'}, kit::KeyCode{'N'}}) {
    backend.Type({kit::key::kEnter, back});
    EXPECT_EQ(RunReplaceChangedQuestion(console, fileName, keys), ReplaceAnswer::kBack) << back;
  }
  backend.Type({kit::key::kEnter, 'y'});
  EXPECT_EQ(RunReplaceChangedQuestion(console, fileName, keys), ReplaceAnswer::kReplace);
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

// "Save these changes to mybbs.dir (Y/N)?" from column 2: Y in column 35, N in column 37.
TEST_F(SaveQuestionTest, AClickOnTheYOrTheNAnswers) {
  for (const auto& [col, yes] : {std::pair{35, true}, {37, false}}) {
    SCOPED_TRACE(col);
    kit::ScriptedBackend caseBackend;
    kit::Console caseConsole(caseBackend);
    // Pastes, other cells of the question and of the screen, and other buttons do nothing.
    caseBackend.Paste("yn\n");
    for (int other : {34, 36, 38, 2}) caseBackend.Click(25, other);
    caseBackend.Click(24, col);
    caseBackend.Send({kit::InputEvent::Mouse(kit::InputEvent::Kind::kMousePress,
                                             kit::InputEvent::Button::kRight, 25, col)});
    caseBackend.Click(25, col);
    EXPECT_EQ(RunSaveQuestion(caseConsole, fileName, keys) == SaveAnswer::kYes, yes);
    EXPECT_EQ(caseBackend.KeysLeft(), 1u);  // the release of the answering click
  }
  // However long the name, it is shortened so that Y and N stand in columns 76 and 78.
  fileName = std::string(60, 'a');
  for (const auto& [col, yes] : {std::pair{76, true}, {78, false}}) {
    backend.Click(25, col);
    backend.Click(25, col);
    EXPECT_EQ(RunSaveQuestion(console, fileName, keys) == SaveAnswer::kYes, yes) << col;
    EXPECT_EQ(RunReplaceChangedQuestion(console, fileName, keys) == ReplaceAnswer::kReplace, yes)
        << col;
  }
}

TEST_F(SaveQuestionTest, KeysTypedAheadDoNotAnswer) {
  struct Case {
    kit::KeyCode ahead, answer;
    bool yes;
  } cases[] = {{'y', 'n', false}, {'n', 'y', true}};
  for (const Case& c : cases) {
    kit::ScriptedBackend caseBackend;
    kit::Console caseConsole(caseBackend);
    caseBackend.TypeAhead({c.ahead});
    caseBackend.Type({c.answer});
    EXPECT_EQ(RunSaveQuestion(caseConsole, fileName, keys) == SaveAnswer::kYes, c.yes)
        << "typed ahead " << char(c.ahead);
    EXPECT_EQ(caseBackend.KeysLeft(), 0u);
  }
}

TEST_F(SaveQuestionTest, F5ReturnsToTheSameQuestionWithoutASecondBeep) {
  backend.Type({kit::key::kF5, 'n'});
  EXPECT_EQ(RunSaveQuestion(console, fileName, keys), SaveAnswer::kNo);

  EXPECT_EQ(backend.releases, 1);
  // The question, the cleared screen handed to the shell, the question again.
  const auto& shown = backend.presented;
  ASSERT_GE(shown.size(), 3u);
  EXPECT_TRUE(shown.front().cells == shown.back().cells);
  EXPECT_EQ(shown.front().cursor, shown.back().cursor);
  EXPECT_EQ(shown[shown.size() - 2].At(25, 2).ch, ' ');
  EXPECT_EQ(backend.tones.size(), 1u);
}

}  // namespace
}  // namespace app
