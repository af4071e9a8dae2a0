#include "app/cli/print_and_set.h"

#include <cerrno>
#include <cstring>

#include "app/cli/record_text.h"
#include "app/formats/catalogue_reader.h"
#include "app/formats/directory_file.h"
#include "app/formats/save_message.h"
#include "kit/text/printable.h"

namespace app {
namespace {

ActionOutcome Failed(std::string message) { return {1, {}, std::move(message)}; }

}  // namespace

ActionOutcome PrintFile(const std::string& name, PrintFormat format) {
  const LoadResult loaded = LoadDirectoryFile(name);
  if (!loaded.file) return Failed(loaded.refusal);
  // The form starts a missing file as a blank one; shown as blank it would hide a wrong name.
  if (loaded.file->stamp.state == FileStamp::State::kMissing)
    return Failed("cannot read " + kit::Printable(name) + ": " + std::strerror(ENOENT));
  const Document& document = loaded.file->document;
  return {0, format == PrintFormat::kJson ? RecordJson(document, name) : RecordLines(document), {}};
}

ActionOutcome SetFile(const std::string& name, const std::vector<Setting>& settings,
                      const std::vector<std::string>& cataloguePlaces) {
  LoadResult loaded = LoadDirectoryFile(name);
  if (!loaded.file) return Failed(loaded.refusal);
  return SetLoadedFile(name, *loaded.file, settings, LoadFlagCatalogue(cataloguePlaces, {}), {});
}

ActionOutcome SetLoadedFile(const std::string& name, LoadedFile& file,
                            const std::vector<Setting>& settings, const FlagCatalogue& catalogue,
                            SaveChecks checks) {
  Document& document = file.document;
  for (const Setting& setting : settings) ApplySetting(setting, document);
  // The catalogue with the flags as set now is the list the form would save after the user
  // had switched the same flags there.
  FlagCatalogue switched = catalogue;
  for (int i = 1; i <= switched.Count(); ++i)
    if (switched.Item(i).on != document.flags.IsSet(switched.Item(i).number)) switched.Toggle(i);
  // The form would ask; a script cannot be asked, so another program's change is kept.
  checks.expected = &file.stamp;
  const SaveResult saved = SaveDirectoryFile(name, document, switched, checks);
  switch (saved.outcome) {
    case SaveOutcome::kSaved:
    case SaveOutcome::kAlreadySaved:
      if (document.dropped.Empty()) return {};
      return {0, {}, kit::Printable(name) + ": " + DroppedNote(document.dropped)};
    case SaveOutcome::kChangedOnDisk:
      return Failed(kit::Printable(name) + " was changed by another program; not written");
    case SaveOutcome::kFailed:
      break;
  }
  return Failed(CannotWriteMessage(name, saved));
}

}  // namespace app
