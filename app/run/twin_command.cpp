#include "app/run/twin_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/cli/catalogue_text.h"
#include "app/cli/many_boards.h"
#include "app/cli/print_and_set.h"
#include "app/cli/settings_file.h"
#include "app/run/file_words.h"
#include "app/run/text_output.h"
#include "kit/text/printable.h"

namespace app {
namespace {

using Action = CommandLine::Action;

// The output on stdout, then the message on stderr, each line behind the program's name; the
// status, 1 when stdout did not take it.
int Report(const ActionOutcome& outcome) {
  if (!outcome.note.empty()) std::fprintf(stderr, "plv-edit: %s\n", outcome.note.c_str());
  const int written = outcome.output.empty() ? 0 : PrintText(outcome.output);
  for (size_t start = 0; start < outcome.message.size();) {
    size_t end = outcome.message.find('\n', start);
    if (end == std::string::npos) end = outcome.message.size();
    std::fprintf(stderr, "plv-edit: %.*s\n", static_cast<int>(end - start),
                 outcome.message.data() + start);
    start = end + 1;
  }
  return written != 0 ? written : outcome.status;
}

// The bytes of --set-from's file, or of stdin for "-"; nothing, with the line saying why.
std::optional<std::string> ReadSettingsFile(const std::string& name, std::string& error) {
  std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  std::string bytes;
  int failure = in == nullptr ? errno : 0;
  if (in != nullptr) {
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
    if (std::ferror(in)) failure = errno;
    if (in != stdin) std::fclose(in);
  }
  if (failure == 0) return bytes;
  error = "cannot read " + kit::Printable(name) + ": " + std::strerror(failure);
  return std::nullopt;
}

// The settings of the --set words and of --set-from's lines, in the order they stand on the
// command line; nothing, with the outcome that refuses them, when one is wrong or the file
// cannot be read.
std::optional<std::vector<Setting>> AllSettings(const CommandLine& command,
                                                ActionOutcome& refused) {
  const auto at = command.settings.begin() + static_cast<std::ptrdiff_t>(command.settingsFileAt);
  std::string error;
  std::optional<std::vector<Setting>> settings =
      ParseSettings(std::vector<std::string>(command.settings.begin(), at), error);
  if (settings && !command.settingsFile.empty()) {
    const std::optional<std::string> text = ReadSettingsFile(command.settingsFile, error);
    if (!text) {
      refused = {1, {}, error, {}};
      return std::nullopt;
    }
    const std::string source =
        command.settingsFile == "-" ? "standard input" : command.settingsFile;
    std::optional<std::vector<Setting>> lines = ParseSettingLines(*text, source, error);
    if (lines)
      settings->insert(settings->end(), lines->begin(), lines->end());
    else
      settings.reset();
  }
  if (settings) {
    std::optional<std::vector<Setting>> after =
        ParseSettings(std::vector<std::string>(at, command.settings.end()), error);
    if (after)
      settings->insert(settings->end(), after->begin(), after->end());
    else
      settings.reset();
  }
  if (!settings) refused = {kUsageStatus, {}, error, {}};
  return settings;
}

ActionOutcome Run(const CommandLine& command, const std::vector<std::string>& cataloguePlaces,
                  const std::string& stateDir) {
  if (command.action == Action::kUsageError) return {kUsageStatus, {}, command.usageError, {}};
  if (command.action == Action::kCatalogue) return ShowCatalogue(cataloguePlaces, command.json);
  // Every setting is checked before the file is looked at.
  ActionOutcome refused;
  const std::optional<std::vector<Setting>> settings = AllSettings(command, refused);
  if (!settings) return refused;
  // In the twin each word is one file as written, whether "--" came before it or not.
  FileTargets targets = ReadFileWords(command.fileWords, true);
  if (targets.outcome == FileTargets::Outcome::kRefused)
    return {targets.status, {}, std::move(targets.refusal), {}};
  const PrintFormat format =
      command.action == Action::kJson ? PrintFormat::kJson : PrintFormat::kLines;
  if (targets.outcome == FileTargets::Outcome::kBoards) {
    if (command.action == Action::kSet)
      return SetBoards(targets.boards, *settings, cataloguePlaces, stateDir);
    return PrintBoards(targets.boards, format, stateDir);
  }
  if (command.action == Action::kSet)
    return SetFile(targets.file, *settings, cataloguePlaces, stateDir);
  return PrintFile(targets.file, format, stateDir);
}

}  // namespace

bool IsTwinCommand(Action action) {
  return action == Action::kPrint || action == Action::kJson || action == Action::kSet ||
         action == Action::kCatalogue || action == Action::kUsageError;
}

int RunTwinCommand(const CommandLine& command, const std::vector<std::string>& cataloguePlaces,
                   const std::string& stateDir) {
  const int status = Report(Run(command, cataloguePlaces, stateDir));
  // A word of the command line at fault: how the words go, under the line naming it.
  if (command.action == Action::kUsageError) std::fprintf(stderr, "%s\n", UsageLine().c_str());
  return status;
}

}  // namespace app
