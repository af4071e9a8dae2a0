/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the events it queues with expected lists,
 * for keys, character sets, pastes, mouse reports and waits. Bytes go in one at a time through
 * Add, Drain empties the event queue, and Timeout plays the part of the wait running out, so no
 * test here sleeps. Most tables go through ExpectDecoded, which drains once before Timeout and
 * once after it, so a case tells what is decided at once from what needs the wait. Expected codes
 * are positive for characters and control codes, negative for Alt combinations and keys without a
 * character. Tests of state that outlasts one wait, such as an unfinished paste, drive a decoder
 * by hand.
 */
#include "kit/terminal/input/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace kit {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in namespace kit, outside
// the unnamed namespace. The kind's numeric value indexes kKinds: the names must keep the order of
// the enumerators, and a new kind needs a name here, or the index runs past the array.
void PrintTo(const InputEvent& e, std::ostream* os) {
  static const char* const kKinds[] = {"key",     "paste-begin", "paste-end", "press",
                                       "release", "wheel-up",    "wheel-down"};
  *os << kKinds[static_cast<int>(e.kind)];
  if (e.kind == InputEvent::Kind::kKey) *os << (e.pasted ? " pasted " : " ") << e.key;
  // Mouse cells count from 1, so an event with 0 for both row and column carries no position and
  // prints none.
  if (e.row != 0 || e.col != 0)
    *os << " button " << static_cast<int>(e.button) << " at " << e.row << "," << e.col;
}

namespace {

using Kind = InputEvent::Kind;
using Button = InputEvent::Button;
using Events = std::vector<InputEvent>;

Events Keys(std::initializer_list<KeyCode> keys) {
  Events events;
  for (KeyCode k : keys) events.push_back(InputEvent::Key(k));
  return events;
}

const InputEvent kPasteBegin{Kind::kPasteBegin};
const InputEvent kPasteEnd{Kind::kPasteEnd};
InputEvent Press(Button b, int row, int col) {
  return InputEvent::Mouse(Kind::kMousePress, b, row, col);
}
InputEvent Release(Button b, int row, int col) {
  return InputEvent::Mouse(Kind::kMouseRelease, b, row, col);
}
InputEvent Wheel(Kind k, int row, int col) { return InputEvent::Mouse(k, Button::kNone, row, col); }

// Taking the events removes them, so a second call returns just what was decoded since the first.
// The checks before and after Timeout rely on that.
Events Drain(KeyDecoder& decoder) {
  Events events;
  while (decoder.HasEvent()) events.push_back(decoder.TakeEvent());
  return events;
}

void AddAll(KeyDecoder& decoder, const std::string& bytes) {
  // Where char is signed, a byte such as 0xe9 is negative; the cast brings it back into 128 to 255
  // before it is passed on.
  for (char b : bytes) decoder.Add(static_cast<unsigned char>(b));
}

struct Case {
  const char* name;
  // A string literal converts only up to its first NUL, so a case with a NUL in it must give its
  // length, as std::string("\0a", 2) does.
  std::string bytes;
  Events now;             // decoded as soon as the bytes are in
  Events afterWait = {};  // decoded once the wait for more bytes runs out
};

// Runs each case on a decoder of its own, so nothing held or queued leaks into the next one. A
// case without afterWait also claims that Timeout adds nothing. Pending and HeldBytes speak of
// bytes not yet decoded, not of an open paste: the paste case that ends in a lone Esc passes here
// although its end marker never came.
void ExpectDecoded(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(utf8 ? "UTF-8" : "ISO-8859-1");
    AddAll(decoder, c.bytes);
    EXPECT_EQ(Drain(decoder), c.now);
    decoder.Timeout();
    EXPECT_EQ(Drain(decoder), c.afterWait);
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(decoder.HeldBytes(), 0u);
  }
}

// Some literals are split because a hex escape takes in all hex digits after it: "\xc3" followed
// by a in one literal would read as a single, too large escape. In the case of the lead byte, e2
// 96 is given up when c3 arrives, and c3 a9 then decodes as e acute, code 130.
TEST(KeyDecoder, CharactersAndControlKeys) {
  ExpectDecoded({
      {"letters", "aZ", Keys({'a', 'Z'})},
      {"Enter is 13, Ctrl-J stays 10", "\r\n", Keys({13, 10})},
      {"Backspace as DEL or ^H", "\x7f\x08", Keys({8, 8})},
      {"Tab, Ctrl-A, Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z", "\t\x01\x03\x13\x11\x1a",
       Keys({9, 1, 3, 19, 17, 26})},
      {"NUL is no key", std::string("\0a", 2), Keys({'a'})},
      {"UTF-8 maps to code page 437", "\xc3\xa9\xc3\x9f\xe2\x96\x88", Keys({130, 225, 219})},
      {"characters it lacks are ignored",
       "\xe2\x82\xac"
       "x\xe4\xb8\x80",
       Keys({'x'})},
      {"pictures of control codes are not typed as controls", "\xe2\x98\xba", {}},
      {"broken UTF-8 is dropped",
       "\xc3"
       "a\x80"
       "b",
       Keys({'a', 'b'})},
      {"a lead byte that cuts a character short starts the next", "\xe2\x96\xc3\xa9", Keys({130})},
      {"cut-off UTF-8 is dropped after the wait", "\xe2\x96", {}, {}},
  });
}

// In a locale of another codeset the bytes are that codeset's characters: each is typed as its
// code page 437 code, or ignored when the code page lacks it; characters of several bytes
// wait for their last byte.
TEST(KeyDecoder, OtherCodesetsMapToCodePage437) {
  // The codeset changes from case to case, so this table has a loop of its own in place of
  // ExpectDecoded. In GB18030 the second byte may be an ASCII digit: 81 30 86 35 is one character,
  // code 171. When Enter cuts 81 30 short, the 30 must go with its lead byte and not be typed as
  // the digit 0. An Esc after a lead byte is held like any lone Esc, so it arrives only after
  // Timeout.
  const struct {
    const char* name;
    const char* codeset;
    std::string bytes;
    Events now;
    Events afterWait = {};
  } cases[] = {
      {"Latin-1: e acute, u umlaut, one half", "ISO-8859-1", "\xe9\xfc\xbd", Keys({130, 129, 171})},
      {"Latin-1: what the code page lacks is ignored", "ISO-8859-1",
       "\xfe"
       "a\xa4",
       Keys({'a'})},
      {"Latin-9: the euro and oe are ignored, e acute is not", "ISO-8859-15", "\xa4\xbd\xe9",
       Keys({130})},
      {"KOI8-R: its line pieces", "KOI8-R", "\x80\x81", Keys({196, 179})},
      {"GB18030: two and four bytes", "GB18030", "\xa8\xa6\x81\x30\x86\x35", Keys({130, 171})},
      {"GB18030: a character cut short by Enter gives Enter", "GB18030", "\x81\x30\r",
       Keys({key::kEnter})},
      {"GB18030: cut off, dropped after the wait", "GB18030", "\x81\x30\x86", {}, {}},
      {"GB18030: an Esc after a lead byte is Esc", "GB18030", "\xa8\x1b", {}, Keys({key::kEsc})},
      {"ASCII: bytes above 127 are no characters", "ANSI_X3.4-1968", "\xe9z", Keys({'z'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(c.codeset);
    AddAll(decoder, c.bytes);
    EXPECT_EQ(Drain(decoder), c.now);
    decoder.Timeout();
    EXPECT_EQ(Drain(decoder), c.afterWait);
    EXPECT_FALSE(decoder.Pending());
  }
  // Pasted, the same characters arrive marked.
  KeyDecoder latin1("ISO-8859-1");
  AddAll(latin1, "\x1b[200~\xe9\x1b[201~");
  EXPECT_EQ(Drain(latin1), (Events{{InputEvent::Kind::kPasteBegin},
                                   InputEvent::Pasted(130),
                                   {InputEvent::Kind::kPasteEnd}}));
}

// ESCDELAY lengthens the lone-Esc wait for slow links; a sequence already under way waits at
// least as long. Values that are no number of milliseconds leave the usual 10 ms.
TEST(KeyDecoder, EscDelaySetsTheLoneEscWait) {
  // The accepted range is 0 to 10000, both included, and the whole text has to be the number: a
  // sign, a unit or a leading blank sends it back to the default.
  const struct {
    const char* value;
    int wait;
  } values[] = {
      {nullptr, kLoneEscapeWaitMs},
      {"", kLoneEscapeWaitMs},
      {"250", 250},
      {"0", 0},
      {"10000", 10000},
      {"10001", kLoneEscapeWaitMs},
      {"-5", kLoneEscapeWaitMs},
      {"50ms", kLoneEscapeWaitMs},
      {" 50", kLoneEscapeWaitMs},
  };
  for (const auto& v : values)
    EXPECT_EQ(LoneEscapeWaitFrom(v.value), v.wait) << (v.value ? v.value : "unset");
  // After Esc alone the wait is the configured one; after the bracket it is the larger of that and
  // kEscapeWaitMs. So 300 stays 300 for both, while 0 gives 0 and then kEscapeWaitMs.
  const struct {
    int loneWait;
    int afterEsc, afterBracket;
  } waits[] = {{kLoneEscapeWaitMs, kLoneEscapeWaitMs, kEscapeWaitMs},
               {300, 300, 300},
               {0, 0, kEscapeWaitMs}};
  for (const auto& w : waits) {
    KeyDecoder decoder("UTF-8", w.loneWait);
    decoder.Add(0x1b);
    EXPECT_EQ(decoder.WaitMs(), w.afterEsc);
    decoder.Add('[');
    EXPECT_EQ(decoder.WaitMs(), w.afterBracket);
  }
}

// Only the shortest form of a character in the Unicode range counts; each byte of a rejected
// form is dropped on its own, and what follows decodes as usual.
TEST(KeyDecoder, Utf8IsStrict) {
  // The z at the end shows that the decoder is back in step after the rejected bytes. For instance
  // e0 83 a9 carries the bits of U+00E9, which fits in two bytes, ed a0 80 would be U+D800, and f4
  // 90 80 80 would be U+110000, one past the last character.
  ExpectDecoded({
      {"é in three bytes", "\xe0\x83\xa9z", Keys({'z'})},
      {"é in four bytes", "\xf0\x80\x83\xa9z", Keys({'z'})},
      {"é in two bytes with C1", "\xc1\xa9\xc0\xa9z", Keys({'z'})},
      {"a surrogate", "\xed\xa0\x80z", Keys({'z'})},
      {"above U+10FFFF", "\xf4\x90\x80\x80\xf5\x80\x80\x80z", Keys({'z'})},
  });
  // The second byte decides: inside the allowed range the character goes on.
  const struct {
    // The entries sit on both sides of each limit: e0 a0 starts U+0800, the first character that
    // needs three bytes, and f0 90 starts U+10000, the first that needs four. ed 9f stops short of
    // the surrogates, and f4 8f reaches up to U+10FFFF. Pending tells the sides apart, since a
    // rejected form leaves nothing held.
    std::string bytes;
    bool goesOn;
  } edges[] = {
      {"\xc2", true},     {"\xc1", false},     {"\xe0\xa0", true}, {"\xe0\x9f", false},
      {"\xed\x9f", true}, {"\xed\xa0", false}, {"\xf0\x90", true}, {"\xf0\x8f", false},
      {"\xf4\x8f", true}, {"\xf4\x90", false}, {"\xf5", false},
  };
  for (const auto& e : edges) {
    KeyDecoder decoder("UTF-8");
    AddAll(decoder, e.bytes);
    EXPECT_EQ(decoder.Pending(), e.goesOn) << testing::PrintToString(e.bytes);
  }
}

// An Esc followed by a byte that starts no sequence is decided at once, as with Alt-X. After an
// introducer such as [ or O the decoder has to wait, and Timeout then turns the pair into the Alt
// key. With one more byte in, as in Esc [ 1, it counts as a broken sequence and Timeout drops it.
// A second Esc settles the first one but is itself held.
TEST(KeyDecoder, EscAloneArrivesAfterTheWait) {
  ExpectDecoded({
      {"Esc", "\x1b", {}, Keys({key::kEsc})},
      {"Esc Esc", "\x1b\x1b", Keys({key::kEsc}), Keys({key::kEsc})},
      {"Esc then Enter", "\x1b\r", Keys({key::kEsc, 13})},
      {"Alt-X", "\x1bx", Keys({-45})},
      {"Alt-Q and Alt-M", "\x1bq\x1bm", Keys({-16, -50})},
      {"Alt-O waits: it starts SS3 sequences", "\x1bo\x1bO", Keys({-24}), Keys({-24})},
      {"Alt-[ waits: it starts control sequences", "\x1b[", {}, Keys({-26})},
      {"Alt-P and Alt-] wait: they start strings", "\x1bP", {}, Keys({-25})},
      {"Alt-]", "\x1b]", {}, Keys({-27})},
      {"Alt-Shift-X, Alt-_ and Alt-^ wait as well", "\x1bX", {}, Keys({-45})},
      {"Alt-_", "\x1b_", {}, Keys({-130})},
      {"Alt-^", "\x1b^", {}, Keys({-125})},
      {"Alt-1, Alt-0 and Alt-!",
       "\x1b"
       "1\x1b"
       "0\x1b!",
       Keys({-120, -129, -120})},
      {"Alt with punctuation", "\x1b;\x1b/\x1b`", Keys({-39, -53, -41})},
      {"Alt with Space is dropped", "\x1b ", {}},
      {"a cut-off sequence is dropped", "\x1b[1", {}, {}},
  });
}

// The keys of the PC without a character, in the forms xterm and tmux send them: modifiers as
// a parameter, 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8, taken as Alt).
TEST(KeyDecoder, XtermForms) {
  // Worked modifiers: 5 is 1 + 4, Ctrl. 7 is 1 + 2 + 4, Alt and Ctrl, and gives the Alt code -163
  // for Del. 6 is 1 + 1 + 4, Shift and Ctrl, and gives Ctrl-F1, -94. 69 is 1 + 4 + 64, where 64 is
  // a lock bit, so Ctrl-Left remains, -115. Shift with a cursor or editing key has no code of its
  // own here and gives the plain key, unlike Shift with a function key.
  ExpectDecoded({
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", Keys({-72, -80, -77, -75})},
      {"arrows in application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", Keys({-72, -80, -77, -75})},
      {"Home and End", "\x1b[H\x1b[F\x1bOH\x1bOF", Keys({-71, -79, -71, -79})},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", Keys({-82, -83, -73, -81})},
      {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", Keys({-59, -60, -61, -62})},
      {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       Keys({-63, -64, -65, -66, -67, -68})},
      {"F11 F12", "\x1b[23~\x1b[24~", Keys({-133, -134})},
      {"Shift-Tab", "\x1b[Z", Keys({-15})},
      {"Shift with cursor and editing keys gives the keys", "\x1b[1;2A\x1b[1;2H\x1b[3;2~",
       Keys({-72, -71, -83})},
      {"Ctrl-Left Right Home End PgUp PgDn",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
       Keys({-115, -116, -119, -117, -132, -118})},
      {"Ctrl-Up Down Ins Del", "\x1b[1;5A\x1b[1;5B\x1b[2;5~\x1b[3;5~",
       Keys({-141, -145, -146, -147})},
      {"Alt-Home Up PgUp Left", "\x1b[1;3H\x1b[1;3A\x1b[5;3~\x1b[1;3D",
       Keys({-151, -152, -153, -155})},
      {"Alt-Right End Down PgDn Ins Del", "\x1b[1;3C\x1b[1;3F\x1b[1;3B\x1b[6;3~\x1b[2;3~\x1b[3;3~",
       Keys({-157, -159, -160, -161, -162, -163})},
      {"Shift, Ctrl, Alt with F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", Keys({-84, -94, -104})},
      {"Shift, Ctrl, Alt with F4", "\x1b[1;2S\x1b[1;5S\x1b[1;3S", Keys({-87, -97, -107})},
      {"Shift, Ctrl, Alt with F5", "\x1b[15;2~\x1b[15;5~\x1b[15;3~", Keys({-88, -98, -108})},
      {"Shift, Ctrl, Alt with F10", "\x1b[21;2~\x1b[21;5~\x1b[21;3~", Keys({-93, -103, -113})},
      {"Shift, Ctrl, Alt with F11 and F12",
       "\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
       Keys({-135, -136, -137, -138, -139, -140})},
      {"Alt wins over Ctrl, Ctrl over Shift", "\x1b[3;7~\x1b[1;6P\x1b[1;8D",
       Keys({-163, -94, -155})},
      {"Meta counts as Alt; lock bits are ignored", "\x1b[1;9A\x1b[1;69D", Keys({-152, -115})},
      {"the modifier first, as xterm sends it by an older setting", "\x1b[5D\x1bO5D\x1bO2P",
       Keys({-115, -115, -84})},
      {"keypad Enter and digits", "\x1bOM\x1bOq", Keys({13, '1'})},
      {"keys the PC lacks are dropped", "\x1b[1;5E\x1b[9;5~\x1b[1;5Z\x1bO5j", {}},
  });
}

// Two forms bend the usual grammar of control sequences. The second bracket of Esc [ [ A would
// normally be a final byte, yet one more byte belongs to the key. In the rxvt forms the final
// character carries the modifier: ^ for Ctrl, $ for Shift, @ for both. The $ ends the sequence
// there, while in the answer Esc [ ? 1 ; 2 $ y of the next test a final byte still follows it.
TEST(KeyDecoder, LinuxConsoleVt100AndRxvtForms) {
  ExpectDecoded({
      {"linux F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", Keys({-59, -60, -61, -62, -63})},
      {"linux and tmux Home End", "\x1b[1~\x1b[4~", Keys({-71, -79})},
      {"unknown linux form dropped", "\x1b[[Z", {}},
      {"vt100 PF1", "\x1bOP", Keys({-59})},
      {"rxvt F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", Keys({-59, -60, -61, -62, -63})},
      {"rxvt Home End", "\x1b[7~\x1b[8~", Keys({-71, -79})},
      {"rxvt and linux Shift-F3 to Shift-F10",
       "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       Keys({-86, -87, -88, -89, -90, -91, -92, -93})},
      {"rxvt Ctrl with numbered keys", "\x1b[7^\x1b[8^\x1b[5^\x1b[6^\x1b[11^\x1b[21^",
       Keys({-119, -117, -132, -118, -94, -103})},
      {"rxvt Shift with numbered keys", "\x1b[7$\x1b[3$\x1b[23$\x1b[24$",
       Keys({-71, -83, -135, -136})},
      {"rxvt Ctrl-Shift-F1 is Ctrl-F1", "\x1b[11@", Keys({-94})},
      {"rxvt Shift and Ctrl with arrows", "\x1b[a\x1b[d\x1bOa\x1bOb\x1bOc\x1bOd",
       Keys({-72, -75, -141, -145, -116, -115})},
  });
}

// Mouse reports, paste markers, focus reports, answers to queries and strings are taken
// whole: none of their bytes is ever typed, and what follows decodes as usual.
TEST(KeyDecoder, SequencesThatAreNoKeysAreConsumedWhole) {
  // X10 reports send button, column and row as one byte each, 32 added: in "!*%" they are 33, 42
  // and 37, so button 1 at column 10, row 5. Press takes the row first, the reverse of the wire
  // order. The largest byte, 255, gives 223, which is why a column of 300 needs the SGR form with
  // its decimal numbers. Three bytes are taken after Esc [ M even when they make no valid report,
  // or the [A after the Esc would be typed. In strings, BEL ends an OSC but is plain content in
  // the other kinds.
  ExpectDecoded({
      {"X10 press, then a key", "\x1b[M !!x", {Press(Button::kLeft, 1, 1), InputEvent::Key('x')}},
      {"X10 middle and right at row 5, column 10",
       "\x1b[M!*%\x1b[M\"*%",
       {Press(Button::kMiddle, 5, 10), Press(Button::kRight, 5, 10)}},
      {"X10 release names no button", "\x1b[M#!!", {Release(Button::kNone, 1, 1)}},
      {"X10 wheel",
       "\x1b[M`!!\x1b[Ma\"!",
       {Wheel(Kind::kWheelUp, 1, 1), Wheel(Kind::kWheelDown, 1, 2)}},
      {"X10 far corner", "\x1b[M \xff\xff", {Press(Button::kLeft, 223, 223)}},
      {"X10 bytes that look like keys are not keys",
       "\x1b[M\x1b[A\x1b[M\r\r\r\x1b[M\x1b\x1b\x1b",
       {}},
      {"SGR press and release",
       "\x1b[<0;10;5M\x1b[<0;10;5m",
       {Press(Button::kLeft, 5, 10), Release(Button::kLeft, 5, 10)}},
      {"SGR right button beyond column 223", "\x1b[<2;300;1M", {Press(Button::kRight, 1, 300)}},
      {"SGR wheel",
       "\x1b[<64;3;4M\x1b[<65;3;4M",
       {Wheel(Kind::kWheelUp, 4, 3), Wheel(Kind::kWheelDown, 4, 3)}},
      {"SGR with Shift or Ctrl held",
       "\x1b[<4;1;2M\x1b[<16;1;2M",
       {Press(Button::kLeft, 2, 1), Press(Button::kLeft, 2, 1)}},
      {"SGR motion, sideways wheel and malformed reports give nothing",
       "\x1b[<32;3;4M\x1b[<66;1;1M\x1b[<0;3M\x1b[<0;0;4M\x1b[<0;1;1;1M\x1b[<;1;1M",
       {}},
      {"focus in and out", "\x1b[I\x1b[Ox", Keys({'x'})},
      {"answers to queries", "\x1b[?64;1;2c\x1b[12;40R\x1b[?1;2$yx", Keys({'x'})},
      {"a sequence with intermediates", "\x1b[1 qx", Keys({'x'})},
      {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\ax", Keys({'x'})},
      {"OSC ended by ST", "\x1b]0;Esc [ A\x1b\\x", Keys({'x'})},
      {"DCS ended by ST, with a BEL inside", "\x1bP1$r0;1m\a\x1b\\x", Keys({'x'})},
      {"APC, PM and SOS ended by ST; a BEL does not end them",
       "\x1b_Gi=1;OK\a\x1b\\\x1b^private\x1b\\\x1bXsos\ax\x1b\\x", Keys({'x'})},
      {"a string cut short by a new sequence", "\x1b]0;title\x1b[B", Keys({-80})},
      {"an APC cut short by a new sequence", "\x1b_abc\x1bOP", Keys({-59})},
      {"a string cut off by the wait", "\x1b]0;tit", {}, {}},
      {"a control character breaks a sequence off", "\x1b[1;\r\x1bO\t", Keys({13, 9})},
  });
}

// Wraps the keys in the two markers. It fits pastes that are closed; the cases of a paste left
// open spell out their events instead.
Events Pasted(std::initializer_list<KeyCode> keys) {
  Events events{kPasteBegin};
  for (KeyCode k : keys) events.push_back(InputEvent::Pasted(k));
  events.push_back(kPasteEnd);
  return events;
}

// Inside a paste only text comes out: characters as typing gives them, line breaks as Enter.
// No control character, key sequence, Esc or mouse report in it acts as anything.
TEST(KeyDecoder, APasteGivesTextOnly) {
  // These are std::string rather than literals so that + joins them with the text, and so that no
  // hex escape runs on into the piece that follows.
  const std::string kBegin = "\x1b[200~", kEnd = "\x1b[201~";
  // Of CR LF the CR gives the Enter and the LF adds none, even when a dropped report, key or
  // string stands between them. The end of the paste breaks that link, so an LF that opens the
  // next paste is a break again. Timeout works in steps: with an Esc held it drops just the Esc
  // and leaves the paste open, and with nothing held it ends the paste.
  ExpectDecoded({
      {"characters, marked as pasted", kBegin + "ab" + kEnd, Pasted({'a', 'b'})},
      {"CR, LF and CR LF are one Enter each", kBegin + "a\rb\nc\r\nd\r\r" + kEnd,
       Pasted({'a', 13, 'b', 13, 'c', 13, 'd', 13, 13})},
      {"UTF-8 to the PC's characters; none for characters it lacks or control pictures",
       kBegin + "\xc3\xa9\xe2\x82\xac\xe2\x98\xba\xe2\x96\x91" + kEnd, Pasted({130, 176})},
      {"control characters, DEL and NUL are dropped",
       kBegin + std::string("a\t\x03\x1a\x08\x7f\0b", 8) + kEnd, Pasted({'a', 'b'})},
      {"F5, cursor keys and Alt keys are dropped with their Esc",
       kBegin + "a\x1b[15~\x1b[A\x1bOP\x1bxb" + kEnd, Pasted({'a', 'b'})},
      {"an Esc before a line break is dropped, the break is not", kBegin + "a\x1b\rb" + kEnd,
       Pasted({'a', 13, 'b'})},
      {"mouse reports are dropped", kBegin + "\x1b[<0;5;5M\x1b[M !!a" + kEnd, Pasted({'a'})},
      {"a report, key or string between CR and LF leaves one break",
       kBegin + "a\r\x1b[M !!\nb\r\x1b[<0;5;5M\nc\r\x1b[A\nd\r\x1b_x\x1b\\\ne" + kEnd,
       Pasted({'a', 13, 'b', 13, 'c', 13, 'd', 13, 'e'})},
      {"a CR that ends one paste and an LF that starts the next are two breaks",
       kBegin + "a\r" + kEnd + kBegin + "\nb" + kEnd,
       {kPasteBegin, InputEvent::Pasted('a'), InputEvent::Pasted(13), kPasteEnd, kPasteBegin,
        InputEvent::Pasted(13), InputEvent::Pasted('b'), kPasteEnd}},
      {"an Esc at the end of what came is dropped",
       kBegin + "a\x1b",
       {kPasteBegin, InputEvent::Pasted('a')},
       {}},
      {"the wait ends a paste that has no end marker",
       kBegin + "a",
       {kPasteBegin, InputEvent::Pasted('a')},
       {kPasteEnd}},
      {"after the end marker keys act again",
       kBegin + "x" + kEnd + "\x1b[15~\n",
       {kPasteBegin, InputEvent::Pasted('x'), kPasteEnd, InputEvent::Key(key::kF5),
        InputEvent::Key(10)}},
  });
  // The byte 0x85 is a C1 control in Latin-1; it is dropped like other control characters and does
  // not count as a line break, so the single 13 comes from the CR.
  ExpectDecoded({{"Latin-1 locale", kBegin + "\xe9\x85\r" + kEnd, Pasted({130, 13})}}, false);

  // A CR at the end of one read and an LF at the start of the next are one break.
  KeyDecoder decoder("UTF-8");
  AddAll(decoder, kBegin + "a\r");
  AddAll(decoder, "\nb" + kEnd);
  EXPECT_EQ(Drain(decoder), Pasted({'a', 13, 'b'}));
  // Clear forgets a paste that never ended.
  AddAll(decoder, kBegin + "a");
  // The begin marker and the a are still queued at this point, so Clear has to drop events already
  // decoded as well as the open paste. The Up key that follows is then the one event, and it acts
  // as a key.
  decoder.Clear();
  AddAll(decoder, "\x1b[A");
  EXPECT_EQ(Drain(decoder), Keys({key::kUp}));
}

// A paste whose end marker never comes ends once nothing has come for kPasteIdleMs; a
// sequence cut off inside it is dropped after the usual short wait first. Afterwards keys act
// again. Outside a paste, with nothing held, the wait has no limit.
TEST(KeyDecoder, APasteThatGoesQuietEnds) {
  KeyDecoder decoder("UTF-8");
  EXPECT_EQ(decoder.WaitMs(), -1);
  // Two things are open after these bytes: the paste and the sequence Esc [ 1 inside it. The wait
  // follows the inner one first, which is why it takes two calls of Timeout to get out, the first
  // without an event.
  AddAll(decoder, "\x1b[200~a\x1b[1");
  EXPECT_EQ(Drain(decoder), (Events{kPasteBegin, InputEvent::Pasted('a')}));
  EXPECT_EQ(decoder.WaitMs(), kEscapeWaitMs);
  decoder.Timeout();
  EXPECT_EQ(Drain(decoder), Events{});
  EXPECT_EQ(decoder.WaitMs(), kPasteIdleMs);
  // A further byte keeps the paste going: it comes out marked as pasted, and the idle wait still
  // applies.
  AddAll(decoder, "b");
  EXPECT_EQ(Drain(decoder), Events{InputEvent::Pasted('b')});
  EXPECT_EQ(decoder.WaitMs(), kPasteIdleMs);
  decoder.Timeout();
  EXPECT_EQ(Drain(decoder), Events{kPasteEnd});
  EXPECT_EQ(decoder.WaitMs(), -1);
  // Esc, Ctrl-C, Ctrl-Z, F1 and F5 are keys again.
  AddAll(decoder, "\x1b");
  decoder.Timeout();
  AddAll(decoder, "\x03\x1a\x1bOP\x1b[15~");
  EXPECT_EQ(Drain(decoder), Keys({key::kEsc, 3, 26, key::kF1, key::kF5}));
  // A late end marker changes nothing.
  AddAll(decoder, "\x1b[201~x");
  // The stray marker is still reported as a paste end, so whoever reads the events must accept an
  // end without a begin. The x after it is an ordinary key.
  EXPECT_EQ(Drain(decoder), (Events{kPasteEnd, InputEvent::Key('x')}));
  EXPECT_EQ(decoder.WaitMs(), -1);
}

TEST(KeyDecoder, SequencesFromTheTerminalDescription) {
  KeyDecoder decoder("UTF-8");
  // Added sequences come before the built-in meaning: Esc [ M is complete as F1 at once, and the
  // 0x7f behind it is not swallowed as the first byte of a mouse report.
  decoder.AddSequence("\x1b[M", key::kF1);  // SCO console F1: no X10 mouse reports then
  decoder.AddSequence("\x7f", key::kDel);   // a single byte is never taken from terminfo
  decoder.AddSequence("\x1b[1~", key::kHome);
  // Esc with a letter otherwise has the form of an Alt key; the added entry makes it Up. The
  // literal is split because A is a hex digit and would join the escape.
  decoder.AddSequence(
      "\x1b"
      "A",
      key::kUp);  // vt52
  AddAll(decoder,
         "\x1b[M\x7f\x1b[1~\x1b"
         "A");
  EXPECT_EQ(Drain(decoder), Keys({key::kF1, key::kBackspace, key::kHome, key::kUp}));
}

TEST(KeyDecoder, EightBitLocaleReadsLatin1) {
  // The same byte e9 would be a lead byte in UTF-8 and wait for more; here it is a whole character
  // and comes out at once.
  ExpectDecoded(
      {
          {"e acute", "\xe9", Keys({130})},
          {"C1 controls are ignored",
           "\x85"
           "a",
           Keys({'a'})},
          {"sequences still work", "\x1b[A", Keys({-72})},
      },
      false);
}

// A sequence is kept up to kMaxSequenceBytes; a longer one is read to its end and dropped,
// however long it runs, and the decoder never holds more than the cap.
TEST(KeyDecoder, LongSequencesAreDroppedWhole) {
  // The length counts the whole sequence: 2 bytes for Esc [, then the zeros, then the 4 bytes of
  // the tail. A length of 10 gives four zeros, Esc [ 00001;5D, and the parameter is still 1. It
  // must be at least 6, as the unsigned subtraction would wrap below that.
  auto padded = [](size_t length) {  // Ctrl-Left with leading zeros up to the length
    const std::string tail = "1;5D";
    return "\x1b[" + std::string(length - 2 - tail.size(), '0') + tail;
  };
  ExpectDecoded({
      {"the longest kept sequence decodes", padded(kMaxSequenceBytes) + "x", Keys({-115, 'x'})},
      {"one byte longer is dropped", padded(kMaxSequenceBytes + 1) + "x", Keys({'x'})},
  });

  const std::string kLong(200 * 1024, ';');
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"control sequence", "\x1b[" + kLong + "A"},
      {"control sequence with intermediates", "\x1b[1" + kLong + " " + kLong + "q"},
      {"SS3 parameters", "\x1bO" + kLong + "A"},
      {"OSC", "\x1b]" + kLong + "\a"},
      {"DCS", "\x1bP" + kLong + "\x1b\\"},
      {"SGR mouse report", "\x1b[<" + kLong + "M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder("UTF-8");
    // The highest count is sampled after each byte, since checking at the end would miss a buffer
    // that grew and was then released.
    size_t mostHeld = 0;
    for (char b : c.bytes) {
      decoder.Add(static_cast<unsigned char>(b));
      mostHeld = std::max(mostHeld, decoder.HeldBytes());
    }
    EXPECT_LE(mostHeld, kMaxSequenceBytes);
    EXPECT_FALSE(decoder.HasEvent());
    EXPECT_FALSE(decoder.Pending());
    // Typing x directly afterwards shows that the end of the long sequence was recognised: had the
    // decoder still been inside it, the x would have been swallowed.
    decoder.Add('x');
    EXPECT_EQ(Drain(decoder), Keys({'x'}));
  }
  // Never ended: the wait ends it.
  KeyDecoder decoder("UTF-8");
  AddAll(decoder, "\x1b[" + kLong);
  EXPECT_LE(decoder.HeldBytes(), kMaxSequenceBytes);
  EXPECT_FALSE(decoder.HasEvent());
  // Without this call the x would be taken as the final byte of the control sequence and vanish
  // with it.
  decoder.Timeout();
  AddAll(decoder, "x");
  EXPECT_EQ(Drain(decoder), Keys({'x'}));
}

TEST(KeyDecoder, PendingTellsAPartialSequenceFromNothing) {
  KeyDecoder decoder("UTF-8");
  EXPECT_FALSE(decoder.Pending());
  decoder.Add(0x1b);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.HasEvent());
  decoder.Add('[');
  decoder.Add('A');
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Drain(decoder), Keys({key::kUp}));
  decoder.Add('a');
  decoder.Add(0x1b);
  // One event is queued and one Esc is held here, so both checks below have something to fail on.
  decoder.Clear();
  EXPECT_FALSE(decoder.Pending());
  EXPECT_FALSE(decoder.HasEvent());
}

// A lone Esc is waited on briefly; once more of a sequence is in, the full wait applies, so a
// sequence the terminal sent in pieces still decodes.
TEST(KeyDecoder, WaitIsShortOnlyForALoneEsc) {
  struct WaitCase {
    const char* name;
    std::string held;
    int waitMs;
  };
  // The wait depends on the bytes held, not on the queue: in the last case the decoded a is still
  // waiting to be taken, and the Esc behind it gets the short wait all the same. A partial UTF-8
  // character gets the full wait, like a partial sequence.
  const WaitCase cases[] = {
      {"Esc alone", "\x1b", kLoneEscapeWaitMs},
      {"CSI begun", "\x1b[", kEscapeWaitMs},
      {"SS3 begun", "\x1bO", kEscapeWaitMs},
      {"parameters begun", "\x1b[1;", kEscapeWaitMs},
      {"mouse report begun", "\x1b[M ", kEscapeWaitMs},
      {"string begun", "\x1b]0", kEscapeWaitMs},
      {"UTF-8 begun", "\xe2\x96", kEscapeWaitMs},
      {"a key decoded, then Esc", "a\x1b", kLoneEscapeWaitMs},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder("UTF-8");
    AddAll(decoder, c.held);
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.WaitMs(), c.waitMs);
  }
}

}  // namespace
}  // namespace kit
