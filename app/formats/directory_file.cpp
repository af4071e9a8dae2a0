#include "app/formats/directory_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "app/disk/file_replace.h"
#include "app/disk/read_back.h"
#include "app/disk/regular_file.h"
#include "app/formats/text_reader.h"
#include "app/formats/text_writer.h"
#include "kit/text/printable.h"

namespace app {

namespace {

constexpr const char* kVersion = "2.00";

LoadResult Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// The name escaped: it comes from the command line and is written on a terminal.
LoadResult CannotRead(const std::string& name, const std::string& reason) {
  return Refuse("cannot read " + kit::Printable(name) + ": " + kit::Printable(reason));
}

LoadResult CannotRead(const std::string& name, int error) {
  return CannotRead(name, std::strerror(error));
}

// A file small enough is read once and kept, so that a save can tell any change of its bytes;
// a larger one is read from the descriptor and known by its inode, size and times.
LoadResult ReadOpened(const std::string& name, const OpenedFile& opened) {
  std::optional<std::string> content;
  if (static_cast<std::uint64_t>(opened.info.st_size) <= kComparedBytes) {
    ReadBack whole = ReadFromStart(opened.fd, kComparedBytes);
    if (whole.outcome == ReadBack::Outcome::kFailed) {
      close(opened.fd);
      return CannotRead(name, whole.error);
    }
    // A file that grew past the limit meanwhile is read as a large one, from its start.
    if (whole.Whole()) {
      close(opened.fd);
      content = std::move(whole.bytes);
    }
  }
  TextReader reader =
      content ? TextReader::FromBytes(*content) : TextReader(opened.fd, opened.info.st_size);
  std::optional<Document> document = ReadDirectoryFile(reader);
  if (reader.Error() != 0) return CannotRead(name, reader.Error());
  FileStamp stamp = FileStamp::Of(opened.info, std::move(content));
  stamp.throughLink = opened.throughLink;
  // An empty file is a new file that happens to exist already.
  if (!reader.HadBytes()) return {LoadedFile{Document(), stamp}, ""};
  if (!document)
    return Refuse(kit::Printable(name) + " is not a directory file of version " + kVersion);
  return {LoadedFile{*document, stamp}, ""};
}

}  // namespace

LoadResult LoadDirectoryFile(const std::string& name) {
  return LoadOpenedFile(name, OpenRegularFile(name));
}

LoadResult LoadOpenedFile(const std::string& name, const OpenedFile& opened) {
  switch (opened.outcome) {
    case OpenedFile::Outcome::kMissing: {
      LoadedFile file;
      file.stamp.throughLink = opened.throughLink;
      return {std::move(file), ""};
    }
    case OpenedFile::Outcome::kNotRegular:
      return Refuse(kit::Printable(name) + " is not a regular file");
    case OpenedFile::Outcome::kLinkRefused:
      return CannotRead(name, opened.refusal);
    case OpenedFile::Outcome::kFailed:
      return CannotRead(name, opened.error);
    case OpenedFile::Outcome::kOpened:
      break;
  }
  try {
    return ReadOpened(name, opened);
  } catch (const std::bad_alloc&) {
    // A line too long to hold: the file cannot be edited, but the run can still say so.
    return CannotRead(name, ENOMEM);
  }
}

std::optional<Document> ReadDirectoryFile(TextReader& reader) {
  // The version is the file's first item, so "2.00,BBS X" puts "BBS X" into field 1. Only its
  // first characters are needed to see that a huge binary file is no directory file.
  if (reader.ReadItem(std::strlen(kVersion)) != kVersion) {
    reader.Close();
    return std::nullopt;
  }
  Document document;
  // No more of a line is kept than its field holds, however long the line.
  for (int f = 1; f <= kFieldCount; ++f) {
    Text& field = document.record.Field(f);
    kit::SetFixed(field, reader.ReadLine(field.size()));
  }
  // A slot named again stays set; numbers outside 1-40 name no slot and change nothing. A
  // line none of whose items sets a flag is not held, and is noted as dropped.
  bool lineSetsFlag = false;
  const auto startLine = [&] {
    lineSetsFlag = false;
    // Once enough lines are kept, one character tells a blank line from a dropped one.
    reader.StartEcho(document.dropped.KeepsMore() ? DroppedLines::kLineWidth : 0);
  };
  startLine();
  while (!reader.AtEnd()) {
    const int n = reader.ReadNumber();
    if (n >= 1 && n <= kFlagSlots) {
      document.flags.Set(n);
      lineSetsFlag = true;
    }
    if (!reader.LineEnded() && !reader.AtEnd()) continue;
    Text line = reader.TakeEcho();
    if (!lineSetsFlag && !line.empty()) document.dropped.Add(std::move(line));
    startLine();
  }
  reader.Close();
  return document;
}

std::string CanonicalBytes(const EntryRecord& record, const FlagCatalogue& catalogue,
                           const FlagSet& flags) {
  TextWriter writer;
  writer.WriteLine(kVersion);
  for (int f = 1; f <= kFieldCount; ++f) writer.WriteLine(kit::TrimRight(record.Field(f)));
  FlagSet written;
  for (int i = 1; i <= catalogue.Count(); ++i) {
    const int n = catalogue.Item(i).number;
    if (!flags.IsSet(n) || written.IsSet(n)) continue;
    written.Set(n);
    writer.WriteNumber(n);
  }
  // The file's flags that the list never showed are the user's all the same.
  for (int n = 1; n <= kFlagSlots; ++n)
    if (flags.IsSet(n) && !written.IsSet(n)) writer.WriteNumber(n);
  return writer.Bytes();
}

SaveResult SaveDirectoryFile(const std::string& name, const Document& document,
                             const FlagCatalogue& catalogue, const SaveChecks& checks) {
  return SaveFile(name, CanonicalBytes(document.record, catalogue, document.flags), checks);
}

}  // namespace app
