#include "kit/text/cp437.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

namespace kit {
namespace {

TEST(Cp437, GlyphsOfTheCodesTheProgramDraws) {
  const std::pair<int, char32_t> cases[] = {
      {0, U' '},        {255, U' '},      {32, U' '},       {'A', U'A'},      {'~', U'~'},
      {1, U'\u263A'},   {13, U'\u266A'},  {127, U'\u2302'}, {130, U'\u00E9'}, {218, U'\u250C'},
      {191, U'\u2510'}, {192, U'\u2514'}, {217, U'\u2518'}, {196, U'\u2500'}, {179, U'\u2502'},
      {201, U'\u2554'}, {188, U'\u255D'}, {213, U'\u2552'}, {189, U'\u255C'}, {219, U'\u2588'},
      {220, U'\u2584'}, {223, U'\u2580'}, {251, U'\u221A'}, {176, U'\u2591'}, {225, U'\u00DF'},
  };
  for (const auto& [code, glyph] : cases)
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(code)), glyph) << code;
}

TEST(Cp437, EveryGlyphMapsBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = code == 255 ? U'\u00A0' : Cp437Glyph(static_cast<std::uint8_t>(code));
    EXPECT_EQ(Cp437FromUnicode(glyph), code) << code;
  }
  EXPECT_EQ(Cp437FromUnicode(U'\u4E00'), -1);
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), -1);  // the euro sign came after code page 437
}

// A UTF-8 name shows as the PC codes of its characters; what the code page lacks is '?', and
// bytes that are no UTF-8 (a name in another charset) stay the codes they are.
TEST(Cp437, Utf8TextAsTheCodesThatShowIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.dir", "plain.dir"},
      {"caf\xC3\xA9.dir", "caf\x82.dir"},              // é
      {"\xE2\x95\x94\xC2\xA0", "\xC9\xFF"},            // a box corner, a no-break space
      {"\xE6\x97\xA5\xF0\x9F\x98\x80.dir", "??.dir"},  // none in the code page
      {"\xE9t\xE9\xFF", "\xE9t\xE9\xFF"},              // Latin-1, not UTF-8
      {"\xC3", "\xC3"},                                // cut short
      {"a\x1B\x7F", "a\x1B\x7F"},
  };
  for (const auto& [utf8, codes] : cases) EXPECT_EQ(Cp437FromUtf8(utf8), codes) << utf8;
}

TEST(Cp437, LinePiecesStandForEveryBoxCharacter) {
  const std::pair<int, LinePiece> cases[] = {
      {196, LinePiece::kHorizontal}, {205, LinePiece::kHorizontal}, {179, LinePiece::kVertical},
      {186, LinePiece::kVertical},   {218, LinePiece::kUpperLeft},  {201, LinePiece::kUpperLeft},
      {213, LinePiece::kUpperLeft},  {214, LinePiece::kUpperLeft},  {191, LinePiece::kUpperRight},
      {184, LinePiece::kUpperRight}, {192, LinePiece::kLowerLeft},  {211, LinePiece::kLowerLeft},
      {217, LinePiece::kLowerRight}, {190, LinePiece::kLowerRight}, {195, LinePiece::kLeftTee},
      {185, LinePiece::kRightTee},   {203, LinePiece::kTopTee},     {193, LinePiece::kBottomTee},
      {206, LinePiece::kCross},      {219, LinePiece::kBlock},      {177, LinePiece::kShade},
      {220, LinePiece::kNone},       {'A', LinePiece::kNone},       {251, LinePiece::kNone},
  };
  for (const auto& [code, piece] : cases)
    EXPECT_EQ(Cp437LinePiece(static_cast<std::uint8_t>(code)), piece) << code;
  // Every code of the box-drawing block has a piece.
  for (int code = 179; code <= 218; ++code)
    EXPECT_NE(Cp437LinePiece(static_cast<std::uint8_t>(code)), LinePiece::kNone) << code;
}

TEST(Cp437, AsciiLookAlikesArePrintableAndKeepAscii) {
  for (int code = 0; code < 256; ++code) {
    const char c = Cp437Ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(c))) << code;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(c, code);
    }
  }
  const std::pair<int, char> cases[] = {{0, ' '},   {255, ' '}, {251, 'v'}, {220, '_'},
                                        {223, '^'}, {130, 'e'}, {154, 'U'}, {196, '-'}};
  for (const auto& [code, c] : cases)
    EXPECT_EQ(Cp437Ascii(static_cast<std::uint8_t>(code)), c) << code;
}

}  // namespace
}  // namespace kit
