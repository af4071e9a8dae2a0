/*
 * Checks UTF-8 one character at a time: encoding appended to a string, and decoding that moves a
 * position forward. Good characters go both ways, at the edges of each encoded length; bad bytes
 * are only decoded.
 */
#include "kit/text/utf8.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(Utf8Test, EncodesAndDecodesEachLength) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'\0', std::string(1, '\0')},
      {U'A', "A"},
      {U'\u007f', "\x7f"},
      {U'\u0080', "\xc2\x80"},
      {U'\u00e9', "\xc3\xa9"},
      {U'\u07ff', "\xdf\xbf"},
      {U'\u0800', "\xe0\xa0\x80"},
      {U'\u2554', "\xe2\x95\x94"},
      {U'\uffff', "\xef\xbf\xbf"},
      {U'\U00010000', "\xf0\x90\x80\x80"},
      {U'\U0010ffff', "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& [c, bytes] : cases) {
    std::string encoded;
    AppendUtf8(encoded, c);
    EXPECT_EQ(encoded, bytes) << static_cast<unsigned>(c);
    size_t pos = 0;
    // The added z shows that decoding stops after one character: pos must land on it.
    EXPECT_EQ(DecodeUtf8(bytes + "z", pos), c) << static_cast<unsigned>(c);
    EXPECT_EQ(pos, bytes.size());
  }
}

TEST(Utf8Test, DecodingRefusesWhatIsNoCharacterAndMovesOnByOneByte) {
  for (const char* bad : {"\x80", "\xbf", "\xc0\x80", "\xc1\xbf", "\xe0\x9f\xbf", "\xed\xa0\x80",
                          "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff",
                          "\xc3", "\xe2\x95", "\xe2(\x94", "\xc3\xc3"}) {
    // Even when several bytes were looked at, pos moves by one, so after \xe2 the '(' is still
    // read.
    size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(bad, pos), kNotUtf8) << bad;
    EXPECT_EQ(pos, 1u) << bad;
  }
}

}  // namespace
}  // namespace kit
