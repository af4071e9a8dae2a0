#include "app/directory_file.h"

#include "app/file_replace.h"
#include "app/text_reader.h"
#include "app/text_writer.h"

namespace app {

namespace {

constexpr const char* kVersion = "2.00";

}  // namespace

Document LoadDirectoryFile(const std::string& name) {
  TextReader reader(name);
  return LoadDirectoryFile(reader);
}

Document LoadDirectoryFile(TextReader& reader) {
  Document document;
  // The version is the file's first item, so "2.00,BBS X" puts "BBS X" into field 1.
  if (reader.ReadItem() != kVersion) {
    reader.Close();
    return document;
  }
  for (int f = 1; f <= kFieldCount; ++f) kit::SetFixed(document.record.Field(f), reader.ReadLine());
  // A slot named again stays set; numbers outside 1-40 name no slot and change nothing.
  while (!reader.AtEnd()) document.flags.Set(reader.ReadNumber());
  reader.Close();
  return document;
}

std::string CanonicalBytes(const EntryRecord& record, const FlagCatalogue& catalogue,
                           const FlagSet& loaded) {
  TextWriter writer;
  writer.WriteLine(kVersion);
  for (int f = 1; f <= kFieldCount; ++f) writer.WriteLine(kit::TrimRight(record.Field(f)));
  if (catalogue.Empty()) {
    // Without a catalogue the file's own flags must survive the save.
    for (int n = 1; n <= kFlagSlots; ++n)
      if (loaded.IsSet(n)) writer.WriteNumber(n);
  } else {
    FlagSet written;
    for (int i = 1; i <= catalogue.Count(); ++i) {
      const FlagItem& item = catalogue.Item(i);
      if (!item.on || item.number < 1 || item.number > kFlagSlots || written.IsSet(item.number))
        continue;
      written.Set(item.number);
      writer.WriteNumber(item.number);
    }
  }
  return writer.Bytes();
}

SaveResult SaveDirectoryFile(const std::string& name, const Document& document,
                             const FlagCatalogue& catalogue) {
  return ReplaceFile(name, CanonicalBytes(document.record, catalogue, document.flags));
}

}  // namespace app
