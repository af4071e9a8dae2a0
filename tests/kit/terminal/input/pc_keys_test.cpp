// The PC keys without a character that terminals send as modified sequences, from the bytes
// of the terminal to the codes the PC gives them.
#include "kit/terminal/input/pc_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/terminal/input/key_decoder.h"

namespace kit {
namespace {

// The keys the terminal's bytes decode to.
std::vector<KeyCode> Decode(const std::string& bytes) {
  KeyDecoder decoder("UTF-8");
  for (char b : bytes) decoder.Add(static_cast<unsigned char>(b));
  decoder.Timeout();
  std::vector<KeyCode> keys;
  while (decoder.HasEvent()) keys.push_back(decoder.TakeEvent().key);
  return keys;
}

TEST(PcKeys, ModifiedSequencesGiveThePcCodes) {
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
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), std::vector<KeyCode>{c.code}) << c.name;
}

}  // namespace
}  // namespace kit
