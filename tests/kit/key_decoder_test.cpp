/*
 * Feeds terminal bytes to a KeyDecoder one at a time and compares the key codes that come out with
 * the expected ones. Most tests are tables run by ExpectDecoded, which gives each row a fresh
 * decoder, drains it once after the last byte and again after Timeout, so a key that is certain at
 * once is told apart from one that had to wait. The remaining tests drive the decoder directly, to
 * check added sequences, the pending state and the length of the wait.
 */
#include "kit/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

using Keys = std::vector<KeyCode>;

// Empties the decoder's queue, so a second call returns only what was decoded since the first;
// ExpectDecoded relies on that to keep the two key lists of a case apart.
Keys Drain(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

struct Case {
  const char* name;
  // A literal with a NUL in it needs an explicit length, or the string ends before that byte.
  std::string bytes;
  Keys now;             // decoded as soon as the bytes are in
  // Left empty by most rows, which then assert that the timeout adds no key.
  Keys afterWait = {};  // decoded once the wait for more bytes runs out
};

void ExpectDecoded(const std::vector<Case>& cases, bool utf8) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(utf8);
    // Where char is signed, a byte such as 0xc3 is negative; the cast makes it 195 before Push
    // gets it.
    for (char b : c.bytes) decoder.Push(static_cast<unsigned char>(b));
    EXPECT_EQ(Drain(decoder), c.now);
    decoder.Timeout();
    EXPECT_EQ(Drain(decoder), c.afterWait);
    // Whatever the case held back, the timeout either turned it into a key or dropped it.
    EXPECT_FALSE(decoder.Pending());
  }
}

TEST(KeyDecoder, CharactersAndControlKeys) {
  // UTF-8 input ends up as a code page 437 number: c3 a9 is U+00E9, which is 130 there. In the
  // broken row the lead byte c3 is dropped but the 'a' that interrupts it is kept, and the stray
  // 80 vanishes. Some literals are split because a hex escape swallows every hex digit after it,
  // so "\xc3a" would not be two characters.
  ExpectDecoded(
      {
          {"letters", "aZ", {'a', 'Z'}},
          {"Enter is 13, Ctrl-J stays 10", "\r\n", {13, 10}},
          {"Backspace as DEL or ^H", "\x7f\x08", {8, 8}},
          {"Tab, Ctrl-A, Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z",
           "\t\x01\x03\x13\x11\x1a",
           {9, 1, 3, 19, 17, 26}},
          {"NUL is no key", std::string("\0a", 2), {'a'}},
          {"UTF-8 maps to code page 437", "\xc3\xa9\xc3\x9f\xe2\x96\x88", {130, 225, 219}},
          {"characters it lacks are ignored",
           "\xe2\x82\xac"
           "x\xe4\xb8\x80",
           {'x'}},
          {"pictures of control codes are not typed as controls", "\xe2\x98\xba", {}},
          {"broken UTF-8 is dropped",
           "\xc3"
           "a\x80"
           "b",
           {'a', 'b'}},
          {"cut-off UTF-8 is dropped after the wait", "\xe2\x96", {}, {}},
      },
      true);
}

TEST(KeyDecoder, EscAloneArrivesAfterTheWait) {
  // The second Esc settles the first one and then waits itself, hence one key in each list. Alt
  // with a letter gives one negative code for both cases of the letter, -45 for x and X. Only
  // capital O has to wait, as ESC O may go on; the timeout then makes it Alt-O, -24.
  ExpectDecoded(
      {
          {"Esc", "\x1b", {}, {key::kEsc}},
          {"Esc Esc", "\x1b\x1b", {key::kEsc}, {key::kEsc}},
          {"Esc then Enter", "\x1b\r", {key::kEsc, 13}},
          {"Alt-X", "\x1bx", {-45}},
          {"Alt-Shift-X", "\x1bX", {-45}},
          {"Alt-Q and Alt-M", "\x1bq\x1bm", {-16, -50}},
          {"Alt-O waits: it starts SS3 sequences", "\x1bo\x1bO", {-24}, {-24}},
          {"Alt-1 and Alt-0",
           "\x1b"
           "1\x1b"
           "0",
           {-120, -129}},
          {"Alt with other characters is dropped", "\x1b;", {}},
          {"a cut-off sequence is dropped", "\x1b[1", {}, {}},
      },
      true);
}

TEST(KeyDecoder, XtermForms) {
  // An unknown sequence has to be consumed up to its final byte: in "\x1b[200~x\x1b[E" only the x
  // between the two sequences is typed. The modifier parameter 2 is disregarded for Up, Home and
  // Del, yet it makes the F1 form unknown.
  ExpectDecoded(
      {
          {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {-72, -80, -77, -75}},
          {"arrows in application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {-72, -80, -77, -75}},
          {"Home and End", "\x1b[H\x1b[F\x1bOH\x1bOF", {-71, -79, -71, -79}},
          {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {-82, -83, -73, -81}},
          {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {-59, -60, -61, -62}},
          {"F5-F10",
           "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
           {-63, -64, -65, -66, -67, -68}},
          {"F11 F12", "\x1b[23~\x1b[24~", {-133, -134}},
          {"Shift-Up and Shift-Home are Up and Home",
           "\x1b[1;2A\x1b[1;2H\x1b[3;2~",
           {-72, -71, -83}},
          {"Ctrl-Up and Shift-F1 are dropped", "\x1b[1;5A\x1b[1;2P", {}},
          {"unknown sequences are not typed as text", "\x1b[200~x\x1b[E", {'x'}},
          {"keypad Enter and digits", "\x1bOM\x1bOq", {13, '1'}},
      },
      true);
}

TEST(KeyDecoder, LinuxConsoleVt100AndRxvtForms) {
  // After "\x1b[[" one more byte belongs to the sequence, so the Z of the unknown form must not
  // come out as text. F1 is -59 in all three spellings here: "\x1b[[A", "\x1b[11~" and "\x1bOP".
  ExpectDecoded(
      {
          {"linux F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {-59, -60, -61, -62, -63}},
          {"linux and tmux Home End", "\x1b[1~\x1b[4~", {-71, -79}},
          {"rxvt F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {-59, -60, -61, -62, -63}},
          {"rxvt Home End", "\x1b[7~\x1b[8~", {-71, -79}},
          {"vt100 PF1", "\x1bOP", {-59}},
          {"unknown linux form dropped", "\x1b[[Z", {}},
      },
      true);
}

TEST(KeyDecoder, SequencesFromTheTerminalDescription) {
  KeyDecoder decoder(true);
  decoder.AddSequence("\x1b[M", key::kF1);  // SCO console F1
  decoder.AddSequence("\x7f", key::kDel);   // a single byte is never taken from terminfo
  // This one decodes without being added too, as the table above shows.
  decoder.AddSequence("\x1b[1~", key::kHome);
  for (char b : std::string("\x1b[M\x7f\x1b[1~")) decoder.Push(static_cast<unsigned char>(b));
  EXPECT_EQ(Drain(decoder), (Keys{key::kF1, key::kBackspace, key::kHome}));
}

TEST(KeyDecoder, EightBitLocaleReadsLatin1) {
  // With utf8 false a byte is a whole character: e9 alone gives 130, the key that takes c3 a9 in
  // UTF-8.
  ExpectDecoded(
      {
          {"e acute", "\xe9", {130}},
          {"C1 controls are ignored",
           "\x85"
           "a",
           {'a'}},
          {"sequences still work", "\x1b[A", {-72}},
      },
      false);
}

TEST(KeyDecoder, PendingTellsAPartialSequenceFromNothing) {
  KeyDecoder decoder(true);
  EXPECT_FALSE(decoder.Pending());
  decoder.Push(0x1b);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.HasKey());
  decoder.Push('[');
  decoder.Push('A');
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Drain(decoder), Keys{key::kUp});
  // Leaves a finished key in the queue and an Esc half read, so Clear has to discard both.
  decoder.Push('a');
  decoder.Push(0x1b);
  decoder.Clear();
  EXPECT_FALSE(decoder.Pending());
  EXPECT_FALSE(decoder.HasKey());
}

// A lone Esc is waited on briefly; once more of a sequence is in, the full wait applies, so a
// sequence the terminal sent in pieces still decodes.
TEST(KeyDecoder, WaitIsShortOnlyForALoneEsc) {
  struct WaitCase {
    const char* name;
    std::string held;
    int waitMs;
  };
  const WaitCase cases[] = {
      {"Esc alone", "\x1b", kLoneEscapeWaitMs},
      {"CSI begun", "\x1b[", kEscapeWaitMs},
      {"SS3 begun", "\x1bO", kEscapeWaitMs},
      {"parameters begun", "\x1b[1;", kEscapeWaitMs},
      {"UTF-8 begun", "\xe2\x96", kEscapeWaitMs},
      {"a key decoded, then Esc", "a\x1b", kLoneEscapeWaitMs},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(true);
    // In the last row the finished 'a' stays in the queue and must not lengthen the wait for the
    // Esc behind it.
    for (char b : c.held) decoder.Push(static_cast<unsigned char>(b));
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.WaitMs(), c.waitMs);
  }
}

}  // namespace
}  // namespace kit
