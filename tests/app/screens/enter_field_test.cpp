/*
 * Feeds key sequences to EnterField on a scripted backend and checks the value, length and ending
 * key it returns, along with the attributes and cursor it leaves on the console. Run() queues the
 * keys first and then makes the call, which returns once a key ends the field. Console and backend
 * live for a whole test, so loops over cases put back the cursor or the row's attributes between
 * runs.
 */
#include "app/screens/enter_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/scripted_backend.h"
#include "support/test_keys.h"

namespace app {
namespace {

using kit::KeyCode;
using kit::Text;
namespace key = kit::key;

constexpr int kRow = 7;
constexpr int kCol = 27;
constexpr int kFieldAttr = 31;
// Differs from kFieldAttr, so cells left in the editing colours would fail the attribute checks.
constexpr int kEdit = 112;

class EnterFieldTest : public ::testing::Test {
 protected:
  EnterFieldTest() {
    console.ClearScreen();
    console.FillRect(kRow, kCol, kRow, 79, kFieldAttr, ' ');
  }

  FieldResult Run(const Text& text, const std::vector<KeyCode>& typed, bool capitals = false,
                  std::optional<std::uint8_t> normalAttr = std::nullopt) {
    backend.Type(typed);
    return EnterField(console, text,
                      {.row = kRow,
                       .col = kCol,
                       .capitals = capitals,
                       .normalAttr = normalAttr,
                       .editAttr = kEdit},
                      runKeys);
  }

  test_support::TestKeys runKeys;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
};

struct FieldCase {
  const char* name;
  Text text;
  std::vector<KeyCode> keys;
  // Value and length can differ: Esc on "ab", a NUL and two spaces drops the spaces, giving length
  // 3, and the value then loses the NUL as well, giving "ab".
  Text expectValue;
  int expectLength;
  // The key reported to the caller, which may not be one that was typed: x then y in a two-cell
  // field puts y in the last cell and reports Enter.
  KeyCode expectKey;
};

TEST_F(EnterFieldTest, EndingKeys) {
  const std::vector<FieldCase> cases = {
      {"letter into the last cell is Enter", "ab", {'x', 'y'}, "xy", 2, key::kEnter},
      {"space into the last cell is Enter", "abc", {key::kEnd, ' '}, "ab", 2, key::kEnter},
      {"space after a NUL passes through", Text("a\0 ", 3), {key::kEnd, ' '}, "a", 2, key::kSpace},
      {"control code into the last cell stays", "ab", {key::kRight, 10}, "a\n", 2, 10},
      {"Tab", "ab", {key::kTab}, "ab", 2, key::kTab},
      {"Esc trims trailing spaces and NULs", Text("ab\0  ", 5), {key::kEsc}, "ab", 3, key::kEsc},
      {"Up", "ab", {key::kUp}, "ab", 2, key::kUp},
      {"PgDn", "ab", {key::kPgDn}, "ab", 2, key::kPgDn},
      // F1 without a help program comes back as F1 for the screen to act on.
      {"F1", "ab", {'X', key::kF1}, "Xb", 2, key::kF1},
      {"Left on the first cell starts the field again",
       "abc",
       {key::kLeft, 'X', key::kEsc},
       "Xbc",
       3,
       key::kEsc},
      {"Backspace on the first cell starts the field again",
       "abc",
       {key::kBackspace, 'X', key::kEsc},
       "Xbc",
       3,
       key::kEsc},
      // The cursor column carries over: the next character lands in the last cell.
      {"Right on the last cell starts the field again",
       "abc",
       {key::kEnd, key::kRight, 'Z'},
       "abZ",
       3,
       key::kEnter},
      {"F5 continues with the cursor where it was",
       "abcd",
       {key::kRight, key::kRight, key::kF5, 'X', key::kEsc},
       "abXd",
       4,
       key::kEsc},
      {"key 0 continues the field", "abcd", {key::kRight, 0, 'X', key::kEsc}, "aXcd", 4, key::kEsc},
      // Code 26 would end the file's text on the next load; even in the last cell it does nothing.
      {"Ctrl-Z is never typed", "abc", {'x', key::kCtrlZ, 'y', key::kEsc}, "xyc", 3, key::kEsc},
      {"Ctrl-Z in the last cell neither types nor ends",
       "ab",
       {key::kRight, key::kCtrlZ, 'z'},
       "az",
       2,
       key::kEnter},
      // A restart puts the entry cursor back, so insert mode falls back to overwrite.
      {"toggled insert mode falls back on a restart",
       "abc",
       {key::kIns, key::kLeft, 'X', key::kEsc},
       "Xbc",
       3,
       key::kEsc},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one console, so each starts from the same hidden cursor, whatever shape the
    // one before left.
    console.SetCursorShape(6 | kit::kCursorHideBit, 7);
    const FieldResult out = Run(c.text, c.keys);
    EXPECT_EQ(out.value, c.expectValue);
    EXPECT_EQ(out.length, c.expectLength);
    EXPECT_EQ(out.key, c.expectKey);
    // A field that ended too early would leave keys queued for the next case.
    EXPECT_EQ(backend.KeysLeft(), 0u);
  }
}

TEST_F(EnterFieldTest, TakesTheScreenAttributeWithoutAGivenOne) {
  struct {
    // Attribute 0 is a given value, distinct from nullopt, which takes the 31 already on the
    // screen.
    std::optional<std::uint8_t> normalAttr;
    int expect;
  } cases[] = {{std::nullopt, kFieldAttr}, {0, 0}, {1, 1}, {78, 78}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    Run("abc", {'x', key::kEsc}, false, c.normalAttr);
    for (int col = kCol; col < kCol + 3; ++col) EXPECT_EQ(console.At(kRow, col).attr, c.expect);
    // Restores attribute 31, since the run has just left its own on the cells.
    console.FillRect(kRow, kCol, kRow, 79, kFieldAttr, ' ');
  }
}

TEST_F(EnterFieldTest, CursorShownWhileEditingHiddenAfterwards) {
  console.HideCursor();
  const FieldResult out = Run("abc", {'q', key::kEsc}, true);
  // Capitals applies to the text already in the field as well as to the typed q.
  EXPECT_EQ(out.value, "QBC");
  // One screen for each key read, q and Esc; the first shows the field before any typing.
  ASSERT_EQ(backend.presented.size(), 2u);
  EXPECT_FALSE(backend.presented[0].cursor.Hidden());
  EXPECT_EQ(backend.presented[0].cursor.row, kRow);
  EXPECT_EQ(backend.presented[0].cursor.col, kCol);
  EXPECT_TRUE(console.SaveCursor().Hidden());
}

}  // namespace
}  // namespace app
