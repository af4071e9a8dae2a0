// The program's command line: the few option words, then the words that name the file.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { kEdit, kHelp, kVersion };
  Action action = Action::kEdit;
  bool noMouse = false;  // --no-mouse: leave mouse reporting off
  std::string fileName;  // the directory file to edit (meaningful for kEdit)
  // The FILE words fileName was joined from.
  std::vector<std::string> fileWords;
};

// Reads the arguments after the program name: only the exact words --help, --version,
// --no-mouse and -- are options, and only before the first word that is not one (the first
// of --help and --version decides the action); every later word is part of the file name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The directory file name from the file words (joined with single blanks, leading blanks and
// tabs removed); "PLV.DIR" when nothing is left.
std::string FileNameFromArguments(const std::vector<std::string>& arguments);

// The text --help prints: synopsis, options, keys, files and exit status.
std::string UsageText();

// The line --version prints: "plv-edit VERSION\n".
std::string VersionText();

}  // namespace app
