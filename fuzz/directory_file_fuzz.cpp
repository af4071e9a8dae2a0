// Loads arbitrary bytes as a directory file and checks what any load must keep: every field
// exactly its width, only slots 1-40 set, and the canonical bytes of what was loaded loading
// back to the same record and flags.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/formats/directory_file.h"
#include "app/formats/text_reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckShape(const app::EntryRecord& record, const app::FlagSet& flags) {
  for (int f = 1; f <= app::kFieldCount; ++f)
    Require(record.Field(f).size() == static_cast<size_t>(app::FieldWidth(f)));
  for (int n = -1; n <= app::kFlagSlots + 1; ++n)
    Require(!flags.IsSet(n) || (n >= 1 && n <= app::kFlagSlots));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::TextReader reader =
      app::TextReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
  const std::optional<app::Document> loaded = app::ReadDirectoryFile(reader);
  if (!loaded) return 0;
  const auto& [record, flags, dropped] = *loaded;
  CheckShape(record, flags);
  // What is noted as dropped stays small however the file is made.
  Require(dropped.Kept().size() <= std::min<std::uint64_t>(dropped.Count(),
                                                           app::DroppedLines::kKeptLines));
  for (const kit::Text& line : dropped.Kept())
    Require(!line.empty() && line.size() <= app::DroppedLines::kLineWidth + 1);

  const std::string bytes = app::CanonicalBytes(record, {}, flags);
  app::TextReader again = app::TextReader::FromBytes(bytes);
  const std::optional<app::Document> back = app::ReadDirectoryFile(again);
  Require(back.has_value());
  const auto& [reloaded, reloadedFlags, reloadedDropped] = *back;
  CheckShape(reloaded, reloadedFlags);
  Require(reloadedDropped.Empty());  // the canonical form holds all that it writes
  Require(reloadedFlags == flags);
  // Trailing NULs become spaces on the way; everything else comes back as it was.
  for (int f = 1; f <= app::kFieldCount; ++f)
    Require(kit::TrimRight(reloaded.Field(f)) == kit::TrimRight(record.Field(f)));
  Require(app::CanonicalBytes(reloaded, {}, reloadedFlags) == bytes);
  return 0;
}
