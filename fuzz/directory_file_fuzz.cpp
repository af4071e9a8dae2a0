// Loads arbitrary bytes as a directory file and checks what any load must keep: every field
// exactly its width, the flag slots 0 or 1, and the canonical bytes of what was loaded loading
// back to the same record and flags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/directory_file.h"
#include "app/text_reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckShape(const app::EntryRecord& record, const app::FlagSet& flags) {
  for (int f = 1; f <= app::kFieldCount; ++f)
    Require(record.Field(f).size() == static_cast<size_t>(app::kFieldWidths[f - 1]));
  Require(flags.slots.size() == static_cast<size_t>(app::kFlagSlots));
  for (char c : flags.slots) Require(c == 0 || c == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::TextReader reader =
      app::TextReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
  app::EntryRecord record;
  app::FlagSet flags;
  app::LoadDirectoryFile(reader, record, flags);
  CheckShape(record, flags);

  const std::string bytes = app::CanonicalBytes(record, app::FlagList{}, flags);
  app::TextReader again = app::TextReader::FromBytes(bytes);
  app::EntryRecord reloaded;
  app::FlagSet reloadedFlags;
  app::LoadDirectoryFile(again, reloaded, reloadedFlags);
  CheckShape(reloaded, reloadedFlags);
  Require(reloadedFlags.slots == flags.slots);
  // Trailing NULs become spaces on the way; everything else comes back as it was.
  for (int f = 1; f <= app::kFieldCount; ++f)
    Require(kit::TrimRight(reloaded.Field(f)) == kit::TrimRight(record.Field(f)));
  Require(app::CanonicalBytes(reloaded, app::FlagList{}, reloadedFlags) == bytes);
  return 0;
}
