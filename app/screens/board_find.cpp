#include "app/screens/board_find.h"

#include "kit/text/cp437.h"
#include "kit/text/text_search.h"

namespace app {

bool BoardMatches(const BoardTable& boards, int i, const kit::Text& pattern) {
  // A name is searched as it shows, so a typed é finds the é of a UTF-8 name.
  kit::Text piece = kit::Cp437FromUtf8(boards.Name(i));
  if (kit::FindText(1, piece, pattern) != 0) return true;
  for (int f = 1; f <= kFieldCount; ++f) {
    piece.assign(boards.Field(i, f));
    if (kit::FindText(1, piece, pattern) != 0) return true;
  }
  return false;
}

int FindBoard(const BoardTable& boards, int after, const kit::Text& pattern) {
  const int count = boards.Count();
  for (int step = 1; step <= count; ++step) {
    const int i = (after - 1 + step) % count + 1;
    if (BoardMatches(boards, i, pattern)) return i;
  }
  return 0;
}

}  // namespace app
