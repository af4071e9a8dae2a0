#include "kit/terminal/output/glyphs.h"

#include <cwchar>

#include "kit/text/cp437.h"
#include "kit/text/utf8.h"

namespace kit {
namespace {

// The VT100 line-drawing character that acsc maps for each piece, in the order of LinePiece
// (none has none).
constexpr char kVt100Pieces[] = {0,   'q', 'x', 'l', 'k', 'm', 'j',
                                 't', 'u', 'w', 'v', 'n', '0', 'a'};
static_assert(sizeof kVt100Pieces == static_cast<size_t>(LinePiece::kShade) + 1);

char Vt100Piece(LinePiece piece) { return kVt100Pieces[static_cast<size_t>(piece)]; }

// The terminal's character for a VT100 line-drawing character, or 0 when acsc lacks it.
char MapPiece(const std::string& acsc, char vt100) {
  for (size_t i = 0; i + 1 < acsc.size(); i += 2)
    if (acsc[i] == vt100) return acsc[i + 1];
  return 0;
}

}  // namespace

GlyphTable::GlyphTable(Codeset& codeset, const std::string& lineSetChars) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    TerminalGlyph& g = glyphs_[c];
    const char32_t unicode = Cp437Glyph(c);
    g.blank = unicode == U' ';
    const bool oneColumn = wcwidth(static_cast<wchar_t>(unicode)) == 1;
    if (oneColumn && codeset.IsUtf8()) {
      g.length = static_cast<std::uint8_t>(EncodeUtf8(unicode, g.bytes));  // no copy at start-up
      continue;
    }
    if (oneColumn) {
      const std::string shown = codeset.Encode(unicode);
      if (!shown.empty() && shown.size() <= sizeof g.bytes) {
        shown.copy(g.bytes, shown.size());
        g.length = static_cast<std::uint8_t>(shown.size());
        continue;
      }
    }
    const char piece = MapPiece(lineSetChars, Vt100Piece(Cp437LinePiece(c)));
    if (piece != 0) {
      g.bytes[0] = piece;
      g.lineSet = true;
    } else {
      g.bytes[0] = Cp437Ascii(c);
    }
    g.length = 1;
  }
  // Codes with the same glyph get the lowest such code as their number: a small open-addressed
  // table from the glyph's bytes to the first code seen with them.
  constexpr unsigned kSlots = 512;
  std::uint32_t keys[kSlots] = {};
  std::uint8_t codes[kSlots] = {};
  for (int code = 0; code < 256; ++code) {
    const TerminalGlyph& g = glyphs_[static_cast<size_t>(code)];
    std::uint32_t key = g.lineSet ? 1u : 0u;
    for (int i = 0; i < g.length; ++i) key = key << 8 | static_cast<std::uint8_t>(g.bytes[i]);
    key |= static_cast<std::uint32_t>(g.length) << 30;  // never 0, the empty slot
    unsigned slot = (key * 2654435761u) >> 23;
    while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) % kSlots;
    if (keys[slot] == 0) {
      keys[slot] = key;
      codes[slot] = static_cast<std::uint8_t>(code);
    }
    ids_[static_cast<size_t>(code)] = codes[slot];
  }
}

}  // namespace kit
