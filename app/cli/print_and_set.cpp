#include "app/cli/print_and_set.h"

#include <cerrno>
#include <cstring>

#include "app/cli/record_text.h"
#include "app/formats/catalogue_reader.h"
#include "app/formats/save_message.h"
#include "kit/text/printable.h"

namespace app {
namespace {

ActionOutcome Failed(std::string message) { return {1, {}, std::move(message), {}}; }

}  // namespace

ActionOutcome PrintFile(const std::string& name, PrintFormat format, const std::string& stateDir) {
  const LoadResult loaded = LoadDirectoryFile(name);
  if (!loaded.file) return Failed(loaded.refusal);
  // The form starts a missing file as a blank one; shown as blank it would hide a wrong name.
  if (loaded.file->stamp.state == FileStamp::State::kMissing)
    return Failed("cannot read " + kit::Printable(name) + ": " + std::strerror(ENOENT));
  const Document& document = loaded.file->document;
  // What is shown may be part old and part new text: a script is told as the form is.
  return {0,
          format == PrintFormat::kJson ? RecordJson(document, name) : RecordLines(document),
          {},
          RecoveryCopyNote(name, stateDir)};
}

ActionOutcome SetFile(const std::string& name, const std::vector<Setting>& settings,
                      const std::vector<std::string>& cataloguePlaces,
                      const std::string& stateDir) {
  // Looked for first: the save may meet the copy, which it leaves alone.
  std::string note = RecoveryCopyNote(name, stateDir);
  LoadResult loaded = LoadDirectoryFile(name);
  ActionOutcome outcome = Failed(loaded.refusal);
  if (loaded.file) {
    SaveChecks checks;
    checks.stateDir = stateDir;
    outcome =
        SetLoadedFile(name, *loaded.file, settings, LoadFlagCatalogue(cataloguePlaces), checks);
  }
  outcome.note = std::move(note);
  return outcome;
}

ActionOutcome SetLoadedFile(const std::string& name, LoadedFile& file,
                            const std::vector<Setting>& settings, const FlagCatalogue& catalogue,
                            SaveChecks checks) {
  Document& document = file.document;
  for (const Setting& setting : settings) ApplySetting(setting, document);
  // The form would ask; a script cannot be asked, so another program's change is kept.
  checks.expected = &file.stamp;
  return SetOutcome(name, document, SaveDirectoryFile(name, document, catalogue, checks));
}

ActionOutcome SetOutcome(const std::string& name, const Document& document,
                         const SaveResult& saved) {
  switch (saved.outcome) {
    case SaveOutcome::kSaved:
    case SaveOutcome::kAlreadySaved:
      if (document.dropped.Empty()) return {0, {}, {}, {}};
      return {0, {}, kit::Printable(name) + ": " + DroppedNote(document.dropped), {}};
    case SaveOutcome::kChangedOnDisk:
      return Failed(kit::Printable(name) + " was changed by another program; not written");
    case SaveOutcome::kFailed:
      break;
  }
  return Failed(CannotWriteMessage(name, saved));
}

}  // namespace app
