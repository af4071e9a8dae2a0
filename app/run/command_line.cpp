#include "app/run/command_line.h"

#include "plv_version.h"

namespace app {
namespace {

constexpr char kUsage[] =
    R"(Usage: plv-edit [--mouse | --no-mouse] [--] [FILE...]
       plv-edit --print | --json [--] [FILE...]
       plv-edit --set KEY=VALUE [--set KEY=VALUE]... [--] [FILE...]
       plv-edit --help | --version

Edits one dialing-directory file of the Parlavine offline mail reader. The FILE
words, joined with single blanks and with leading blanks and tabs removed, name
the file; without them it is PLV.DIR in the current directory. A file that does
not exist starts as a blank form. A folder, or several existing files and
folders, open the board list: every board a row, to pick, find and edit.

Options (only before the first word that is not one):
  --help      print this help and exit
  --version   print the version and exit
  --no-mouse  leave the mouse to the terminal (its own text selection)
  --mouse     mouse and paste reports in GNU screen too, where Esc then waits
              for the next key
  --print     write the file's fields as KEY=VALUE lines, without a terminal
  --json      write them as one JSON object
  --set KEY=VALUE  change a field or the flags and save the file (repeatable)
  --          end the options; every later word is part of FILE
Any other word, --hepl for instance, is part of the file name: write ./--hepl
or put -- before it to make that plain.

KEY, in the form's order: name phone1 baud1 phone2 baud2 phone3 baud3 phone4
  baud4 graphics door language rip-language script conference lines flags
  VALUE is UTF-8; \xNN stands for a control code, \\ for a backslash.
  flags=1,5 sets exactly those flags; flags=+7,-3 switches 7 on and 3 off.

Keys:
  Board list     Up, Down, PgUp, PgDn: move   Enter: edit   Ins: new board
                 /: find   F3: find again   Esc: leave   Ctrl-C: quit at once
  Entry screen   Up, Down, Enter, Tab, Shift-Tab: field
                 Left, Right, Home, End: within it
                 Ins: insert or overwrite   Del, Backspace: delete   Esc: done
  Flags screen   Up, Down: move   Left, Right: page   Space: switch   Esc: done
  Save question  Y or N   Esc: back to the form
  Every screen   F1: help program ./PLV-BBS.EXE   F5: shell   Ctrl-Z: suspend
                 Ctrl-C: quit without saving (asks Y or N)
  Mouse          a click edits a field, moves the bar or switches a flag, or
                 answers Y or N; the wheel moves between fields and flags
  Paste          typed into the fields; each line break moves on as Enter

Files:
  FILE            the directory file, written only after Y or by --set
  BBSFLAGS        the flag catalogue: beside the program, else under
                  $XDG_CONFIG_HOME/plv-edit/, else $XDG_CONFIG_DIRS/plv-edit/
  ./PLV-BBS.EXE   the help program, run once approved (asked at start-up)

Exit status: 0 after Y or N; 1 when the file is refused at start or cannot be
written, or there is no usable terminal; 2 after a usage error of --print,
--json or --set; 130 after Ctrl-C (and Y); 128+n after signal n. More in
plv-edit(1).
)";

// The action an option word asks for, kEdit for the others.
CommandLine::Action ActionOfWord(const std::string& word) {
  using Action = CommandLine::Action;
  if (word == "--help") return Action::kHelp;
  if (word == "--version") return Action::kVersion;
  if (word == "--print") return Action::kPrint;
  if (word == "--json") return Action::kJson;
  if (word == "--set") return Action::kSet;
  return Action::kEdit;
}

}  // namespace

// NOLINTNEXTLINE(readability-function-cognitive-complexity): a branch for each kind of word
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  using Action = CommandLine::Action;
  CommandLine result;
  Action info = Action::kEdit;  // --help or --version, which win over everything
  std::string actionWord;       // the word of the file action chosen, or empty
  size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--") {
      ++i;
      result.afterDashDash = true;
      break;
    }
    const Action action = ActionOfWord(word);
    if (word == "--mouse" || word == "--no-mouse") {
      result.mouse = word == "--mouse" ? CommandLine::Mouse::kOn : CommandLine::Mouse::kOff;
    } else if (action == Action::kHelp || action == Action::kVersion) {
      if (info == Action::kEdit) info = action;
    } else if (action != Action::kEdit) {
      if (!actionWord.empty() && actionWord != word && result.usageError.empty())
        result.usageError = actionWord + " and " + word + " cannot be used together";
      if (actionWord.empty()) actionWord = word;
      result.action = action;
      if (action != Action::kSet) continue;
      if (i + 1 == arguments.size()) {
        if (result.usageError.empty()) result.usageError = "--set needs KEY=VALUE";
        continue;
      }
      result.settings.push_back(arguments[++i]);
    } else {
      break;
    }
  }
  result.fileWords.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  if (info != Action::kEdit)
    result.action = info;
  else if (!result.usageError.empty())
    result.action = Action::kUsageError;
  return result;
}

std::string UsageText() { return kUsage; }

std::string VersionText() { return std::string("plv-edit ") + kPlvVersion + "\n"; }

}  // namespace app
