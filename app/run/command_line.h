// The program's command line: the few option words, then the words that name the file.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { kEdit, kHelp, kVersion, kPrint, kJson, kSet, kUsageError };
  Action action = Action::kEdit;
  // --mouse: paste and mouse reports even in GNU screen; --no-mouse: no mouse reports. The
  // last one given counts.
  enum class Mouse { kUsual, kOn, kOff };
  Mouse mouse = Mouse::kUsual;
  std::vector<std::string> fileWords;  // the FILE words (ReadFileWords tells what they name)
  bool afterDashDash = false;          // the FILE words came after "--": each is taken literally
  std::vector<std::string> settings;   // the arguments of --set, in order
  std::string usageError;              // for kUsageError: the line naming the option at fault
};

// Reads the arguments after the program name: only the exact words --help, --version,
// --print, --json, --set (with the next word as its argument), --mouse, --no-mouse and -- are
// options,
// and only before the first word that is not one; every later word is part of the file name.
// The first of --help and --version decides the action; otherwise --print, --json or the
// --set words, one of them only.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text --help prints: synopsis, options, keys, files and exit status.
std::string UsageText();

// The line --version prints: "plv-edit VERSION\n".
std::string VersionText();

}  // namespace app
