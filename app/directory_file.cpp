#include "app/directory_file.h"

#include <vector>

#include "app/file_replace.h"
#include "app/text_reader.h"
#include "app/text_writer.h"

namespace app {

namespace {

constexpr const char* kVersion = "2.00";

}  // namespace

void LoadDirectoryFile(const std::string& name, EntryRecord& record, FlagSet& flags) {
  TextReader reader(name);
  LoadDirectoryFile(reader, record, flags);
}

void LoadDirectoryFile(TextReader& reader, EntryRecord& record, FlagSet& flags) {
  // The version is the file's first item, so "2.00,BBS X" puts "BBS X" into field 1.
  if (reader.ReadItem() != kVersion) {
    reader.Close();
    return;
  }
  for (int f = 1; f <= kFieldCount; ++f) kit::SetFixed(record.Field(f), reader.ReadLine());
  // A slot named again stays set; numbers outside 1-40 name no slot and change nothing.
  while (!reader.AtEnd()) flags.Set(reader.ReadNumber());
  reader.Close();
}

std::string CanonicalBytes(const EntryRecord& record, const FlagList& list, const FlagSet& loaded) {
  TextWriter writer;
  writer.WriteLine(kVersion);
  for (int f = 1; f <= kFieldCount; ++f) writer.WriteLine(kit::TrimRight(record.Field(f)));
  if (list.Count() == 0) {
    // Without a catalogue the file's own flags must survive the save.
    for (int n = 1; n <= kFlagSlots; ++n)
      if (loaded.IsSet(n)) writer.WriteNumber(n);
  } else {
    std::vector<bool> written(kFlagSlots + 1, false);
    for (int i = 1; i <= list.Count(); ++i) {
      if (!list.Checked(i) || static_cast<size_t>(i) > list.flagNumbers.size()) continue;
      const int n = list.flagNumbers[static_cast<size_t>(i - 1)];
      if (n < 1 || n > kFlagSlots || written[static_cast<size_t>(n)]) continue;
      written[static_cast<size_t>(n)] = true;
      writer.WriteNumber(n);
    }
  }
  return writer.Bytes();
}

SaveResult SaveDirectoryFile(const std::string& name, const EntryRecord& record,
                             const FlagList& list, const FlagSet& loaded) {
  const ReplaceResult result = ReplaceFile(name, CanonicalBytes(record, list, loaded));
  return {result.ok, result.reason};
}

}  // namespace app
