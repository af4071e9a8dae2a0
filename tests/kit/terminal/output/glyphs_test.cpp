#include "kit/terminal/output/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace kit {
namespace {

std::string Bytes(const TerminalGlyph& g) { return std::string(g.bytes, g.length); }

constexpr char kVt100Lines[] = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TEST(TerminalGlyphs, Utf8GlyphsWhereTheLocaleHasThem) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  Codeset utf8("UTF-8");
  const GlyphTable table(utf8, kVt100Lines);
  EXPECT_EQ(Bytes(table[196]), "\u2500");
  EXPECT_EQ(Bytes(table[205]), "\u2550");  // double lines stay double
  EXPECT_EQ(Bytes(table[251]), "\u221a");
  EXPECT_EQ(Bytes(table['A']), "A");
  EXPECT_FALSE(table[196].lineSet);
  // Every blank shows alike, and different glyphs never do.
  EXPECT_EQ(table.Id(0), 0);
  EXPECT_EQ(table.Id(' '), 0);
  EXPECT_EQ(table.Id(255), 0);
  EXPECT_TRUE(table[255].blank);
  EXPECT_NE(table.Id(196), table.Id(205));
}

TEST(TerminalGlyphs, LineSetOrLookAlikesWithoutUtf8) {
  std::setlocale(LC_CTYPE, "C");
  Codeset ascii("ANSI_X3.4-1968");
  const GlyphTable lines(ascii, kVt100Lines);
  EXPECT_EQ(Bytes(lines[196]), "q");
  EXPECT_TRUE(lines[196].lineSet);
  EXPECT_EQ(lines.Id(205), lines.Id(196));  // double lines drawn single
  EXPECT_EQ(Bytes(lines[219]), "#");        // no block in this acsc: a look-alike
  EXPECT_FALSE(lines[219].lineSet);
  EXPECT_EQ(Bytes(lines[220]), "_");
  EXPECT_EQ(Bytes(lines[130]), "e");
  const GlyphTable plain(ascii, "");
  EXPECT_EQ(Bytes(plain[196]), "-");
  EXPECT_FALSE(plain[196].lineSet);
  EXPECT_NE(plain.Id(196), plain.Id(179));
}

// Another codeset shows each glyph it has (one byte each in Latin-1 and KOI8-R), the line
// pieces it lacks through the line-drawing set, the rest as look-alikes.
TEST(TerminalGlyphs, EveryGlyphTheCodesetHas) {
  std::setlocale(LC_CTYPE, "C.UTF-8");  // the widths of the characters
  const struct {
    const char* codeset;
    std::uint8_t code;
    std::string bytes;
    bool lineSet;
  } cases[] = {
      {"ISO-8859-1", 130, "\xe9", false},  // e acute
      {"ISO-8859-1", 129, "\xfc", false},  // u umlaut
      {"ISO-8859-1", 171, "\xbd", false},  // one half
      {"ISO-8859-1", 248, "\xb0", false},  // degree
      {"ISO-8859-1", 196, "q", true},      // a line the codeset lacks
      {"ISO-8859-1", 205, "q", true},      // a double one, drawn single
      {"ISO-8859-1", 223, "^", false},     // the upper half block: neither
      {"ISO-8859-1", 1, "o", false},       // a picture of a control code
      {"ISO-8859-1", 'A', "A", false},
      {"ISO-8859-15", 171, "%", false},  // no one half in Latin-9: a look-alike
      {"KOI8-R", 196, "\x80", false},    // its own line pieces, double ones too
      {"KOI8-R", 205, "\xa0", false},
      {"GB18030", 171, "\x81\x30\x86\x35", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " code " + std::to_string(c.code));
    Codeset codeset(c.codeset);
    const GlyphTable table(codeset, kVt100Lines);
    EXPECT_EQ(Bytes(table[c.code]), c.bytes);
    EXPECT_EQ(table[c.code].lineSet, c.lineSet);
  }
}

}  // namespace
}  // namespace kit
