/*
 * Turns a catalogue file into a FlagCatalogue in which an entry also carries whether its flag is
 * set in the given FlagSet; a name that does not exist gives an empty catalogue.
 */
#include "app/catalogue_reader.h"

#include "app/file_exists.h"
#include "kit/text_search.h"

namespace app {

Text CleanDescription(Text description) {
  kit::ReplaceAll(description, "/NOVICE", "");
  kit::ReplaceAll(description, "@ENTRY$(2)", "your BBS");
  return description;
}

FlagCatalogue ReadFlagCatalogue(TextReader& reader, const FlagSet& flags) {
  FlagCatalogue catalogue;
  reader.ReadLine();  // the header
  while (!reader.AtEnd()) {
    // A record is four items: a number read past, the flag number, another number read past, the
    // description.
    reader.ReadNumber();
    // A record cut short after its first item is no record.
    if (reader.AtEnd()) break;
    const int flagNumber = reader.ReadNumber();
    reader.ReadNumber();
    const Text description = CleanDescription(reader.ReadItem());
    // A refused Add ends the reading; the entries added before it are kept.
    if (!catalogue.Add(flagNumber, description, flags.IsSet(flagNumber))) break;
  }
  reader.Close();
  catalogue.ShrinkToFit();
  return catalogue;
}

FlagCatalogue LoadFlagCatalogue(const std::string& name, const FlagSet& flags) {
  if (!FileExists(name)) return {};
  TextReader reader(name);
  return ReadFlagCatalogue(reader, flags);
}

}  // namespace app
