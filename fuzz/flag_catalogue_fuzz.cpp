// Builds the flag list from arbitrary bytes as a catalogue and checks every item's shape, its
// check mark against the loaded flags, and the flag lines a save would write from the list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/directory_file.h"
#include "app/flag_catalogue.h"
#include "app/text_reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Odd slots set: both marks occur in any catalogue that numbers its flags 1, 2, 3, ...
app::FlagSet OddFlags() {
  app::FlagSet flags;
  for (int n = 1; n <= app::kFlagSlots; n += 2) flags.Set(n);
  return flags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const app::FlagSet flags = OddFlags();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // As the flags screen passes it: the line count less the header.
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  app::TextReader reader = app::TextReader::FromBytes(bytes);
  const app::FlagList list = app::ReadFlagCatalogue(reader, flags, lines);

  Require(list.items.size() == list.flagNumbers.size());
  for (size_t i = 0; i < list.items.size(); ++i) {
    const app::FlagItem& item = list.items[i];
    Require(item.size() == static_cast<size_t>(app::kFlagItemWidth));
    Require(item[0] == ' ' && item[2] == ' ');
    const int n = list.flagNumbers[i];
    const bool checked = static_cast<unsigned char>(item[1]) == app::kCheckMark;
    Require(checked == flags.IsSet(n));
    Require(checked || item[1] == ' ');
  }

  // The flag lines: "N " with N a checked item's flag number, 1-40, each once, nothing else.
  const std::string saved = app::CanonicalBytes(app::EntryRecord(), list, app::FlagSet());
  app::TextReader back = app::TextReader::FromBytes(saved);
  app::EntryRecord record;
  app::FlagSet written;
  app::LoadDirectoryFile(back, record, written);
  for (int n = 1; n <= app::kFlagSlots; ++n) {
    bool expected = false;
    for (size_t i = 0; i < list.items.size(); ++i)
      expected = expected || (list.flagNumbers[i] == n && list.Checked(static_cast<int>(i) + 1));
    Require(written.IsSet(n) == expected);
  }
  return 0;
}
