#include "app/cli/file_actions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/cli/record_text.h"
#include "app/cli/setting.h"
#include "app/files/directory_file.h"
#include "app/files/save_message.h"
#include "kit/text/printable.h"

namespace app {
namespace {

ActionOutcome Failed(std::string message, int status = 1) {
  return {status, {}, std::move(message)};
}

}  // namespace

ActionOutcome PrintFile(const std::string& name, PrintFormat format) {
  const LoadResult loaded = LoadDirectoryFile(name);
  if (!loaded.file) return Failed(loaded.refusal);
  // The form starts a missing file as a blank one; shown as blank it would hide a wrong name.
  if (loaded.file->stamp.state == FileStamp::State::kMissing)
    return Failed("cannot read " + kit::Printable(name) + ": " + std::strerror(ENOENT));
  const Document& document = loaded.file->document;
  return {0, format == PrintFormat::kJson ? RecordJson(document) : RecordLines(document), {}};
}

ActionOutcome SetFile(const std::string& name, const std::vector<std::string>& settings) {
  std::vector<Setting> checked;
  for (const std::string& argument : settings) {
    std::string error;
    std::optional<Setting> setting = ParseSetting(argument, error);
    if (!setting) return Failed(error, kUsageStatus);
    checked.push_back(std::move(*setting));
  }
  LoadResult loaded = LoadDirectoryFile(name);
  if (!loaded.file) return Failed(loaded.refusal);
  Document& document = loaded.file->document;
  for (const Setting& setting : checked) ApplySetting(setting, document);
  // The form would ask; a script cannot be asked, so another program's change is kept.
  if (!(FileStamp::Now(name) == loaded.file->stamp))
    return Failed(kit::Printable(name) + " was changed by another program; not written");
  // Without the catalogue every flag is written back, in ascending order.
  const SaveResult saved = SaveDirectoryFile(name, document, FlagCatalogue());
  if (!saved.ok) return Failed(CannotWriteMessage(name, saved));
  return {};
}

int ReportOutcome(const ActionOutcome& outcome) {
  int status = outcome.status;
  if (!outcome.output.empty() && (std::fwrite(outcome.output.data(), 1, outcome.output.size(),
                                              stdout) != outcome.output.size() ||
                                  std::fflush(stdout) != 0)) {
    std::fprintf(stderr, "plv-edit: cannot write the output: %s\n", std::strerror(errno));
    status = 1;
  }
  if (!outcome.message.empty()) std::fprintf(stderr, "plv-edit: %s\n", outcome.message.c_str());
  return status;
}

}  // namespace app
