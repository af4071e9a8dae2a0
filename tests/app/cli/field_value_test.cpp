/*
 * Covers the conversion between a field's code page 437 bytes and the UTF-8 text that is shown or
 * typed. PrintedValue and JsonValue go outwards and differ in quoting and escapes; CodesFromValue
 * goes back and gives either the bytes or a reason in its error argument. The last test joins
 * PrintedValue and CodesFromValue over nearly the whole range of codes.
 */
#include "app/cli/field_value.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace std::string_literals;

TEST(PrintedValueTest, WritesUtf8AndEscapesControlCodesAndTheBackslash) {
  // The s suffix is needed where a literal holds a NUL: without it the string would be built from
  // a pointer and end at the first NUL. The backslash is doubled so that the four characters \x41
  // in a field stay distinct from an escape.
  const std::pair<std::string, std::string> cases[] = {
      {"My BBS          ", "My BBS"},
      {"  indented  ", "  indented"},
      {"a \0 \0"s, "a"},  // the filling at the right, spaces and NULs
      {"a\0b"s, "a\\x00b"},
      {"\x01\x1f\x7f\x1b[2J", "\\x01\\x1f\\x7f\\x1b[2J"},
      {"\x0a\x0d\x09", "\\x0a\\x0d\\x09"},
      {"C:\\BBS\\", "C:\\\\BBS\\\\"},
      {"\\x41", "\\\\x41"},
      {"caf\x82", "caf\u00e9"},
      {"\xc9\xcd\xbb", "\u2554\u2550\u2557"},
      {"\xe1\xfb", "\u00df\u221a"},
      {"\xff", "\u00a0"},
      {"", ""},
  };
  for (const auto& [field, printed] : cases) EXPECT_EQ(PrintedValue(field), printed) << printed;
}

TEST(JsonValueTest, IsAQuotedStringWithJsonsEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"My BBS   ", R"("My BBS")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\BBS", R"("C:\\BBS")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"\x01\x1b\x7f", R"("\u0001\u001b\u007f")"},
      {"\0x"s, R"("\u0000x")"},
      {"caf\x82 \xb0", "\"caf\u00e9 \u2591\""},
      {"", R"("")"},
  };
  for (const auto& [field, json] : cases) EXPECT_EQ(JsonValue(field), json) << json;
}

TEST(CodesFromValueTest, ReadsUtf8AndTheEscapesIntoPcCodes) {
  // A code can be reached in more than one way: code 1 as \x01 or as its picture U+263A. The hex
  // digits may be small or capital, and blanks at both ends are kept.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"  My BBS  ", "  My BBS  "},
      {"caf\u00e9", "caf\x82"},
      {"\u2554\u2550\u2557", "\xc9\xcd\xbb"},
      {"\u00a0", "\xff"},
      {"\u263a\u2302", "\x01\x7f"},  // the PC's pictures of codes 1 and 127
      {"\\x00\\x1f\\x7F\\x41", "\0\x1f\x7f\x41"s},
      {"\\\\", "\\"},
      {"\\\\x41", "\\x41"},
      {"a\tb\nc", "a\tb\nc"},  // control characters as themselves
  };
  for (const auto& [value, codes] : cases) {
    std::string error;
    const std::optional<kit::Text> got = CodesFromValue(value, error);
    ASSERT_TRUE(got) << value << ": " << error;
    EXPECT_EQ(*got, codes) << value;
  }
}

TEST(CodesFromValueTest, RefusesWhatTheFileCannotHoldAndSaysWhy) {
  // Accents are not composed: in the third case the é passes and the combining accent after it is
  // what the message names. An escape and the raw character are refused alike, as the two Ctrl-Z
  // cases show.
  const std::pair<std::string, std::string> cases[] = {
      {"\u20ac", "U+20AC has no code page 437 form"},
      {"\U0001F600", "U+1F600 has no code page 437 form"},
      {"\u00e9\u0301", "U+0301 has no code page 437 form"},
      {"\xe9t\xe9", "byte 0xe9 is not UTF-8"},
      {"\xc0\xaf", "byte 0xc0 is not UTF-8"},      // an overlong slash
      {"\xed\xa0\x80", "byte 0xed is not UTF-8"},  // a surrogate
      {"\\x1a", "code 26 (Ctrl-Z) would end the file's text"},
      {"\x1a", "code 26 (Ctrl-Z) would end the file's text"},
      {"a\\x0d", "code 13 (CR) would end the field's line in the file"},
      {"a\rb", "code 13 (CR) would end the field's line in the file"},
      {"\\x82", "\\x82 is beyond \\x7f; write the character itself"},
      {"\\", "a backslash starts"},
      {"\\n", "a backslash starts"},
      {"\\x4", "a backslash starts"},
      {"\\xg0", "a backslash starts"},
  };
  for (const auto& [value, why] : cases) {
    std::string error;
    EXPECT_FALSE(CodesFromValue(value, error)) << value;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the message may go on after the expected words.
    EXPECT_EQ(error.rfind(why, 0), 0u) << value << ": " << error;
  }
}

// Whatever a field holds, its printed value reads back as the same text (but for the filling
// at the right, which the file never keeps).
TEST(CodesFromValueTest, EveryPrintedValueReadsBack) {
  for (int code = 0; code < 256; ++code) {
    if (code == 13 || code == 26) continue;  // never inside a loaded field
    // The code stands first and again behind a backslash, so its escape is tried beside a doubled
    // one. The closing 127 is not filling, so a blank or NUL before it is not trimmed. For code 92
    // the field begins with a backslash and an x, which must not be read back as an escape.
    const kit::Text field =
        std::string(1, static_cast<char>(code)) + "x\\" + static_cast<char>(code) + "\x7f";
    std::string error;
    const std::optional<kit::Text> back = CodesFromValue(PrintedValue(field), error);
    ASSERT_TRUE(back) << code << ": " << error;
    EXPECT_EQ(*back, field) << code;
  }
}

}  // namespace
}  // namespace app
