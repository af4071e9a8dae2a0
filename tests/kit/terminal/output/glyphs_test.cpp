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
  const GlyphTable table(true, kVt100Lines);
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
  const GlyphTable lines(false, kVt100Lines);
  EXPECT_EQ(Bytes(lines[196]), "q");
  EXPECT_TRUE(lines[196].lineSet);
  EXPECT_EQ(lines.Id(205), lines.Id(196));  // double lines drawn single
  EXPECT_EQ(Bytes(lines[219]), "#");        // no block in this acsc: a look-alike
  EXPECT_FALSE(lines[219].lineSet);
  EXPECT_EQ(Bytes(lines[220]), "_");
  EXPECT_EQ(Bytes(lines[130]), "e");
  const GlyphTable plain(false, "");
  EXPECT_EQ(Bytes(plain[196]), "-");
  EXPECT_FALSE(plain[196].lineSet);
  EXPECT_NE(plain.Id(196), plain.Id(179));
}

}  // namespace
}  // namespace kit
