#include "app/run/command_line.h"

#include "app/run/session.h"
#include "plv_version.h"

namespace app {
namespace {

constexpr char kUsage[] =
    R"(Usage: plv-edit [--no-mouse] [--] [FILE...]
       plv-edit --help | --version

Edits one dialing-directory file of the Parlavine offline mail reader. The FILE
words, joined with single blanks and with leading blanks and tabs removed, name
the file; without them it is PLV.DIR in the current directory. A file that does
not exist starts as a blank form.

Options (only before the first word that is not one):
  --help      print this help and exit
  --version   print the version and exit
  --no-mouse  leave the mouse to the terminal (its own text selection)
  --          end the options; every later word is part of FILE
Any other word, --hepl for instance, is part of the file name: write ./--hepl
or put -- before it to make that plain.

Keys:
  Entry screen   Up, Down, Enter: field   Left, Right, Home, End: within it
                 Ins: insert or overwrite   Del, Backspace: delete   Esc: done
  Flags screen   Up, Down: move   Left, Right: page   Space: switch   Esc: done
  Save question  Y or N
  Every screen   F1: help program ./PLV-BBS.EXE   F5: shell   Ctrl-Z: suspend
  Mouse          a click edits a field, moves the bar or switches a flag, or
                 answers Y or N; the wheel moves between fields and flags
  Paste          typed into the fields; each line break moves on as Enter

Files:
  FILE            the directory file, written only after Y
  BBSFLAGS        the flag catalogue: beside the program, else under
                  $XDG_CONFIG_HOME/plv-edit/, else $XDG_CONFIG_DIRS/plv-edit/
  ./PLV-BBS.EXE   the help program, run once approved (asked at start-up)

Exit status: 0 after Y or N; 1 when the file is refused at start or cannot be
written, or there is no usable terminal; 130 after Ctrl-C at the resize
notice; 128+n after signal n. More in plv-edit(1).
)";

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--") {
      ++i;
      break;
    }
    if (word == "--no-mouse") {
      result.noMouse = true;
    } else if (word == "--help" || word == "--version") {
      if (result.action == CommandLine::Action::kEdit)
        result.action =
            word == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
    } else {
      break;
    }
  }
  result.fileWords.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  result.fileName = FileNameFromArguments(result.fileWords);
  return result;
}

std::string FileNameFromArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text += ' ';
    text += arguments[i];
  }
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return kDefaultFileName;
  return text.substr(start);
}

std::string UsageText() { return kUsage; }

std::string VersionText() { return std::string("plv-edit ") + kPlvVersion + "\n"; }

}  // namespace app
