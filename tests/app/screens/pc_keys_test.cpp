// The PC keys without a character that terminals send as modified sequences, from the bytes
// of the terminal to the entry screen: each ends the field editor, and the screen starts the
// same field again at its first cell, as for any other extended key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/entry_editor.h"
#include "kit/terminal/input/key_decoder.h"
#include "kit/text/text.h"
#include "support/scripted_backend.h"
#include "support/test_keys.h"

namespace app {
namespace {

using kit::KeyCode;
namespace key = kit::key;

// The keys the terminal's bytes decode to.
std::vector<KeyCode> Decode(const std::string& bytes) {
  kit::KeyDecoder decoder(true);
  for (char b : bytes) decoder.Add(static_cast<unsigned char>(b));
  decoder.Timeout();
  std::vector<KeyCode> keys;
  while (decoder.HasEvent()) keys.push_back(decoder.TakeEvent().key);
  return keys;
}

TEST(PcKeys, EndTheFieldAndTheEntryScreenStartsItAgain) {
  const struct {
    const char* name;
    std::string bytes;
    KeyCode code;
  } cases[] = {
      {"Shift-Tab", "\x1b[Z", key::kShiftTab},
      {"Ctrl-Left", "\x1b[1;5D", key::kCtrlLeft},
      {"Ctrl-Right", "\x1b[1;5C", key::kCtrlRight},
      {"Ctrl-Home", "\x1b[1;5H", key::kCtrlHome},
      {"Ctrl-End", "\x1b[1;5F", key::kCtrlEnd},
      {"Ctrl-PgUp", "\x1b[5;5~", key::kCtrlPgUp},
      {"Ctrl-PgDn", "\x1b[6;5~", key::kCtrlPgDn},
      {"Shift-F1", "\x1b[1;2P", key::kShiftF1},
      {"Ctrl-F5", "\x1b[15;5~", key::kCtrlF1 - 4},
      {"Alt-F10", "\x1b[21;3~", key::kAltF1 - 9},
      {"F11", "\x1b[23~", key::kF11},
      {"F12", "\x1b[24~", key::kF12},
      {"rxvt Ctrl-Home", "\x1b[7^", key::kCtrlHome},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<KeyCode> decoded = Decode(c.bytes);
    ASSERT_EQ(decoded, std::vector<KeyCode>{c.code});

    test_support::TestKeys runKeys;
    EntryRecord record;
    kit::ScriptedBackend backend;
    kit::Console console{backend};
    console.ClearScreen();
    kit::SetFixed(record.Field(1), "Hello");
    // Two cells in, the key, then a letter: it lands on the first cell of the same field.
    backend.Type({key::kRight, key::kRight, decoded[0], 'X', key::kEsc});
    RunEntryEditor(console, record, {"board.dir"}, runKeys);
    EXPECT_EQ(backend.KeysLeft(), 0u);
    EXPECT_EQ(kit::TrimRight(record.Field(1)), "Xello");
    for (const kit::Screen& shown : backend.presented) {
      if (!shown.cursor.Hidden()) {
        EXPECT_EQ(shown.cursor.row, 3);  // field 1 throughout
      }
    }
  }
}

}  // namespace
}  // namespace app
