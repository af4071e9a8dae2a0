#include "app/files/catalogue_reader.h"

#include <new>

#include "kit/text/text_search.h"

namespace app {

Text CleanDescription(Text description) {
  kit::ReplaceAll(description, "/NOVICE", "");
  kit::ReplaceAll(description, "@ENTRY$(2)", "your BBS");
  return description;
}

FlagCatalogue ReadFlagCatalogue(TextReader& reader, const FlagSet& flags) {
  FlagCatalogue catalogue;
  reader.ReadLine(0);  // the header, read past unkept
  while (!reader.AtEnd()) {
    reader.ReadNumber();
    // A record cut short after its first item is no record.
    if (reader.AtEnd()) break;
    const int flagNumber = reader.ReadNumber();
    reader.ReadNumber();
    const Text description = CleanDescription(reader.ReadItem());
    if (!catalogue.Add(flagNumber, description, flags.IsSet(flagNumber))) break;
  }
  reader.Close();
  return catalogue;
}

FlagCatalogue LoadFlagCatalogue(const std::vector<std::string>& places, const FlagSet& flags) {
  for (const std::string& place : places) {
    try {
      TextReader reader(place);
      if (!reader.IsOpen()) continue;
      FlagCatalogue catalogue = ReadFlagCatalogue(reader, flags);
      // Half a catalogue would show some flags and hide others: none is safer.
      if (reader.Error() != 0) return {};
      return catalogue;
    } catch (const std::bad_alloc&) {
      // Without the list the flags stay as the file has them, and the form is not lost.
      return {};
    }
  }
  return {};
}

}  // namespace app
