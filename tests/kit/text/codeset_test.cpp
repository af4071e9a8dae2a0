/*
 * Checks the conversion between one Unicode character and its bytes in a named codeset, and the
 * test for names that mean UTF-8. A table takes a fresh Codeset per row through Encode and then
 * Decode, so a mistake in either direction shows. Byte strings that are not exactly one character
 * are tried separately.
 */
#include "kit/text/codeset.h"

#include <gtest/gtest.h>

#include <string>

namespace kit {
namespace {

using Outcome = Codeset::Decoded::Outcome;

TEST(Codeset, NamesOfUtf8) {
  for (const char* name : {"UTF-8", "utf8", "utf-8", "UTF_8"})
    EXPECT_TRUE(IsUtf8Codeset(name)) << name;
  for (const char* name : {"ISO-8859-1", "UTF-16", "ANSI_X3.4-1968", ""})
    EXPECT_FALSE(IsUtf8Codeset(name)) << name;
}

// Each codeset both ways: the bytes of a character, and the character of those bytes.
TEST(Codeset, EncodesAndDecodesItsOwnCharacters) {
  const struct {
    const char* codeset;
    char32_t c;
    std::string bytes;  // empty: the codeset lacks it
  } cases[] = {
      {"UTF-8", U'\u00e9', "\xc3\xa9"},
      {"ISO-8859-1", U'\u00e9', "\xe9"},
      {"ISO-8859-1", U'\u2500', ""},
      {"ISO-8859-15", U'\u20ac', "\xa4"},
      {"KOI8-R", U'\u2500', "\x80"},
      {"GB18030", U'\u00bd', "\x81\x30\x86\x35"},
      {"ANSI_X3.4-1968", U'A', "A"},
      {"ANSI_X3.4-1968", U'\u00e9', ""},
      // A codeset iconv does not know has ASCII only.
      {"NO-SUCH-CODESET", U'A', "A"},
      {"NO-SUCH-CODESET", U'\u00e9', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " U+" + std::to_string(static_cast<unsigned>(c.c)));
    Codeset codeset(c.codeset);
    EXPECT_EQ(codeset.Encode(c.c), c.bytes);
    // With no bytes there is nothing to decode back, so the row ends here.
    if (c.bytes.empty()) continue;
    const Codeset::Decoded decoded = codeset.Decode(c.bytes);
    EXPECT_EQ(decoded.outcome, Outcome::kCharacter);
    EXPECT_EQ(decoded.c, c.c);
    // The first byte alone of a longer character must ask for more rather than fail: \xc3 of
    // \xc3\xa9, or \x81 of the four GB18030 bytes.
    if (c.bytes.size() > 1) {
      EXPECT_EQ(codeset.Decode(c.bytes.substr(0, 1)).outcome, Outcome::kIncomplete);
    }
  }
}

TEST(Codeset, BytesThatAreNoCharacter) {
  Codeset gb18030("GB18030");
  // \xa8 can open a GB18030 character but \x1b cannot continue it, so no further byte would help:
  // invalid, not incomplete.
  EXPECT_EQ(gb18030.Decode("\xa8\x1b").outcome, Outcome::kInvalid);
  EXPECT_EQ(gb18030.Decode("ab").outcome, Outcome::kInvalid);  // two characters
  Codeset unknown("NO-SUCH-CODESET");
  EXPECT_EQ(unknown.Decode("\xe9").outcome, Outcome::kInvalid);
  EXPECT_EQ(unknown.Decode("a").c, U'a');
}

}  // namespace
}  // namespace kit
