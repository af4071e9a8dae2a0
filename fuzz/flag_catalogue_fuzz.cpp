// Reads arbitrary bytes as a catalogue and checks every entry's shape, its list line (marked
// exactly when its flag is set), and the flag lines a save would write in the catalogue's
// order.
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
  const app::FlagCatalogue catalogue = app::ReadFlagCatalogue(reader);

  for (int i = 1; i <= catalogue.Count(); ++i) {
    const app::FlagItem& item = catalogue.Item(i);
    Require(catalogue.Description(i).size() <= app::kDescriptionWidth);
    const kit::Text line = app::FlagLine(catalogue, flags, i);
    Require(line.size() == static_cast<size_t>(app::kFlagLineWidth));
    Require(line[0] == ' ' && line[2] == ' ');
    Require(static_cast<unsigned char>(line[1]) ==
            (flags.IsSet(item.number) ? app::kCheckMark : ' '));
  }

  // The flag lines: every set flag once, nothing else; the first of them the listed ones, in
  // the order their numbers first stand in the catalogue.
  const std::string saved = app::CanonicalBytes(app::EntryRecord(), catalogue, flags);
  app::TextReader back = app::TextReader::FromBytes(saved);
  Require(app::ReadDirectoryFile(back).value().flags == flags);
  std::string listedFirst;
  app::FlagSet seen;
  for (int i = 1; i <= catalogue.Count(); ++i) {
    const int n = catalogue.Item(i).number;
    if (!flags.IsSet(n) || seen.IsSet(n)) continue;
    seen.Set(n);
    listedFirst += std::to_string(n) + " \r\n";
  }
  const std::string head = app::CanonicalBytes(app::EntryRecord(), {}, app::FlagSet());
  Require(saved.compare(head.size(), listedFirst.size(), listedFirst) == 0);
  return 0;
}
