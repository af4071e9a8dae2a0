#include "app/flag_catalogue.h"

#include <algorithm>

#include "kit/text_search.h"

namespace app {

Text CleanDescription(Text description) {
  kit::ReplaceAll(description, "/NOVICE", "");
  kit::ReplaceAll(description, "@ENTRY$(2)", "your BBS");
  return description;
}

FlagItem MakeFlagItem(const Text& description, bool checked) {
  constexpr std::size_t kIndent = 3;
  FlagItem line(kFlagItemWidth, ' ');
  const Text clean = CleanDescription(description);
  clean.copy(line.data() + kIndent, std::min(clean.size(), line.size() - kIndent));
  if (checked) line[1] = static_cast<char>(kCheckMark);
  return line;
}

FlagList ReadFlagCatalogue(TextReader& reader, const FlagSet& flags, std::size_t roomHint) {
  FlagList list;
  // A file of blank lines promises far more records than it holds; growing covers the rest.
  const std::size_t room = std::min<std::size_t>(roomHint, 1 << 20);
  list.items.reserve(room);
  list.flagNumbers.reserve(room);
  reader.ReadLine();  // the header
  while (!reader.AtEnd()) {
    reader.ReadNumber();
    // A record cut short after its first item is no record.
    if (reader.AtEnd()) break;
    const int flagNumber = reader.ReadNumber();
    reader.ReadNumber();
    const Text description = reader.ReadItem();
    list.items.push_back(MakeFlagItem(description, flags.IsSet(flagNumber)));
    list.flagNumbers.push_back(flagNumber);
  }
  reader.Close();
  return list;
}

}  // namespace app
