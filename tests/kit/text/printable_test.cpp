#include "kit/text/printable.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(PrintableTest, EscapesEverythingThatCouldSteerATerminal) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"PLV.DIR", "PLV.DIR"},
      {"my bbs.dir", "my bbs.dir"},
      {"\033]0;owned\007.dir", "\\033]0;owned\\a.dir"},
      {"a\nb\rc\td\be\ff\vg", "a\\nb\\rc\\td\\be\\ff\\vg"},
      {std::string("nul\0x", 5), "nul\\000x"},
      {"\x01\x1f\x7f", "\\001\\037\\177"},
      {"back\\slash", "back\\\\slash"},
      {"\\033", "\\\\033"},  // a literal backslash sequence stays distinguishable
      {"caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x98\x80"},
      {"\xc2\x9b"
       "31m",
       "\\302\\23331m"},  // C1 CSI, encoded
      {"\x9b"
       "31m",
       "\\23331m"},                                             // C1 CSI, raw byte
      {"\xc2\xa0", "\xc2\xa0"},                                 // U+00A0 is printable
      {"\xc0\xaf \xe0\x80\xaf", "\\300\\257 \\340\\200\\257"},  // overlong
      {"\xed\xa0\x80", "\\355\\240\\200"},                      // surrogate
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},             // above U+10FFFF
      {"cut \xe2\x94", "cut \\342\\224"},                       // sequence cut at the end
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace kit
