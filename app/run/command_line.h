// The program's command line: the few option words, then the words that name the files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { kEdit, kHelp, kVersion, kPrint, kJson, kSet, kCatalogue, kUsageError };
  Action action = Action::kEdit;
  // --mouse: paste and mouse reports even in GNU screen; --no-mouse: no mouse reports. The
  // last one given counts.
  enum class Mouse { kUsual, kOn, kOff };
  Mouse mouse = Mouse::kUsual;
  bool json = false;                   // --json beside --catalogue: the catalogue as JSON
  std::vector<std::string> fileWords;  // the FILE words (ReadFileWords tells what they name)
  bool afterDashDash = false;          // the FILE words came after "--": each is taken literally
  std::vector<std::string> settings;   // the arguments of --set, in order
  std::string settingsFile;            // the argument of --set-from ("-" for stdin), or empty
  size_t settingsFileAt = 0;           // how many --set words came before --set-from
  std::string usageError;              // for kUsageError: the line naming the word at fault
};

// Reads the arguments after the program name. Options come before the first word that is not
// one, and every later word is a FILE word: --help (-h), --version (-V), --mouse, --no-mouse,
// --print, --json, --set KEY=VALUE, --set-from FILE, --catalogue, and -- which ends them.
// Another word starting with "-" is a usage error unless a file of that name exists (which
// makes it the first FILE word). The first of --help and --version decides the action;
// otherwise --print, --json or --set (with --set-from), one of them only; --catalogue takes
// --json and no FILE.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text --help prints: synopsis, options, keys, files and exit status.
std::string UsageText();

// The line after a usage error, pointing to --help.
std::string UsageLine();

// The line --version prints: "plv-edit VERSION\n".
std::string VersionText();

}  // namespace app
