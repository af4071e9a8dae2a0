// Reads arbitrary bytes as a catalogue and checks every entry's shape, whether it is on against
// the loaded flags, its list line, and the flag lines a save would write from the catalogue.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/formats/catalogue_reader.h"
#include "app/formats/directory_file.h"
#include "app/formats/text_reader.h"
#include "app/screens/flags_screen.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Odd slots set: both states occur in any catalogue that numbers its flags 1, 2, 3, ...
app::FlagSet OddFlags() {
  app::FlagSet flags;
  for (int n = 1; n <= app::kFlagSlots; n += 2) flags.Set(n);
  return flags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const app::FlagSet flags = OddFlags();
  app::TextReader reader =
      app::TextReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
  const app::FlagCatalogue catalogue = app::ReadFlagCatalogue(reader, flags);

  for (int i = 1; i <= catalogue.Count(); ++i) {
    const app::FlagItem& item = catalogue.Item(i);
    Require(item.on == flags.IsSet(item.number));
    Require(catalogue.Description(i).size() <= app::kDescriptionWidth);
    const kit::Text line = app::FlagLine(catalogue, i);
    Require(line.size() == static_cast<size_t>(app::kFlagLineWidth));
    Require(line[0] == ' ' && line[2] == ' ');
    Require(static_cast<unsigned char>(line[1]) == (item.on ? app::kCheckMark : ' '));
  }

  // The flag lines: "N " with N the number of an entry that is on, 1-40, each once, nothing
  // else.
  const std::string saved = app::CanonicalBytes(app::EntryRecord(), catalogue, app::FlagSet());
  app::TextReader back = app::TextReader::FromBytes(saved);
  const app::FlagSet written = app::ReadDirectoryFile(back).value().flags;
  for (int n = 1; n <= app::kFlagSlots; ++n) {
    bool expected = false;
    for (int i = 1; i <= catalogue.Count(); ++i)
      expected = expected || (catalogue.Item(i).number == n && catalogue.Item(i).on);
    Require(written.IsSet(n) == expected);
  }
  return 0;
}
