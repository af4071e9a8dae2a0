/*
 * Turns the argument words into one CommandLine value and supplies the texts printed for help,
 * version and usage errors. ParseCommandLine walks the words left to right until "--" or the first
 * word that is no option; ActionOfWord sorts them, and Parse holds the action chosen so far and
 * the first error. What follows goes unexamined into fileWords. The final action is settled only
 * after the loop, because a later word can still change it.
 */
#include "app/run/command_line.h"

#include "kit/posix/path_kind.h"
#include "kit/text/printable.h"
#include "plv_version.h"

namespace app {
namespace {

constexpr char kUsage[] =
    R"(Usage: plv-edit [--mouse | --no-mouse] [--] [FILE...]
       plv-edit --print | --json [--] [FILE|FOLDER...]
       plv-edit (--set KEY=VALUE | --set-from FILE)... [--] [FILE|FOLDER...]
       plv-edit --catalogue [--json]
       plv-edit --help | --version

Edits one dialing-directory file of the Parlavine offline mail reader; without
FILE it is PLV.DIR in the current directory. A file that does not exist starts
as a blank form. A folder, or several existing files and folders, open the
board list: every board a row, to pick, find and edit. After -- and with
--print, --json and --set each FILE word is one file as written; otherwise the
words are joined with single blanks and their leading blanks and tabs taken
off, unless they name a file as written. A word holding * ? or [ that names no
file is refused, as is an empty word.

Options (only before the first word that is not one):
  --help, -h     print this help and exit
  --version, -V  print the version and exit
  --no-mouse     leave the mouse to the terminal (its own text selection)
  --mouse        mouse and paste reports in GNU screen too, where Esc then
                 waits for the next key
  --print        write the fields as KEY=VALUE lines, without a terminal
  --json         write them as JSON, one object a line, "file" first
  --set KEY=VALUE  change a field or the flags and save the file (repeatable)
  --set-from FILE  the same, from KEY=VALUE lines as --print writes them
                 (FILE - is stdin; blank lines and # lines are skipped)
  --catalogue    show the flag catalogue in use: its path, then each flag as
                 NUMBER<TAB>DESCRIPTION (one JSON object with --json)
  --             end the options; every later word is a FILE
Another word starting with -, -x for instance, is refused unless a file of
that name exists; write ./-x or put -- before it for a new one.

A FOLDER stands for every directory file directly in it (its first line 2.00),
in name order. With a folder or several files --print puts FILE: before each
line, and --set checks every file before it writes any.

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

Exit status: 0 after Y or N; 1 when a file is refused at start or cannot be
written, or there is no usable terminal; 2 after a usage error (an unknown
option, a wrong setting, an empty FILE word); 130 after Ctrl-C (and Y); 128+n
after signal n. More in plv-edit(1).
)";

// The action an option word asks for, kEdit for the others.
CommandLine::Action ActionOfWord(const std::string& word) {
  using Action = CommandLine::Action;
  // Words are compared whole, so "--set=name=X" is not --set. kEdit also comes back for --mouse,
  // FILE words and unknown options; ParseCommandLine has to tell those apart itself.
  if (word == "--help" || word == "-h") return Action::kHelp;
  if (word == "--version" || word == "-V") return Action::kVersion;
  if (word == "--print") return Action::kPrint;
  if (word == "--json") return Action::kJson;
  if (word == "--set" || word == "--set-from") return Action::kSet;
  if (word == "--catalogue") return Action::kCatalogue;
  return Action::kEdit;
}

// Collects the first usage error only: it names the word that went wrong first.
class Parse {
 public:
  // Errors and the action are written straight into result, which must outlive this object.
  explicit Parse(CommandLine& result) : result_(result) {}

  void Error(std::string line) {
    // An empty usageError means no error so far, so a line passed here must not be empty.
    if (result_.usageError.empty()) result_.usageError = std::move(line);
  }

  // --print, --json, --set and --catalogue: one action, but --json shows the catalogue too.
  void Action(CommandLine::Action action, const std::string& word) {
    using A = CommandLine::Action;
    // Set before the action is settled, because --json and --catalogue may come in either order.
    if (word == "--json") result_.json = true;
    if (actionWord_.empty()) {
      actionWord_ = word;
      result_.action = action;
    } else if (result_.action == A::kCatalogue && action == A::kJson) {
      // the catalogue as JSON
    } else if (action == A::kCatalogue && result_.action == A::kJson) {
      // "--json --catalogue" ends as kCatalogue with json set, the same as the other order.
      // actionWord_ stays "--json", so a following --print is reported as clashing with --json.
      result_.action = action;
    } else if (action != result_.action) {
      // A repeated action falls through without an error, which is what lets --set be given many
      // times and mixed with --set-from: both are kSet.
      Error(actionWord_ + " and " + word + " cannot be used together");
    }
  }

 private:
  CommandLine& result_;
  std::string actionWord_;  // the word of the action chosen first, or empty
};

}  // namespace

// NOLINTNEXTLINE(readability-function-cognitive-complexity): a branch for each kind of word
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  using Action = CommandLine::Action;
  CommandLine result;
  Parse parse(result);
  Action info = Action::kEdit;  // --help or --version, which win over everything
  // Outlives the loop as the index of the first FILE word. For "--print -- a" it ends at 2, and
  // fileWords holds just "a".
  size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--") {
      // The break skips the loop's own increment; without this step "--" itself would become a
      // FILE word.
      ++i;
      result.afterDashDash = true;
      break;
    }
    const Action action = ActionOfWord(word);
    if (word == "--mouse" || word == "--no-mouse") {
      result.mouse = word == "--mouse" ? CommandLine::Mouse::kOn : CommandLine::Mouse::kOff;
    } else if (action == Action::kHelp || action == Action::kVersion) {
      // kEdit marks that neither has been seen, so "--version --help" stays kVersion.
      if (info == Action::kEdit) info = action;
    } else if (action != Action::kEdit) {
      parse.Action(action, word);
      if (word != "--set" && word != "--set-from") continue;
      // Tested before the index moves on, so the argument below is never read past the end.
      if (i + 1 == arguments.size()) {
        parse.Error(word + (word == "--set" ? " needs KEY=VALUE" : " needs FILE"));
        continue;
      }
      // The argument is consumed whatever it looks like: in "--set --help" the second word is a
      // setting and no help is shown.
      const std::string& argument = arguments[++i];
      if (word == "--set") {
        result.settings.push_back(argument);
      } else if (!result.settingsFile.empty()) {
        parse.Error("--set-from is given once");
      } else if (argument.empty()) {
        // An empty settingsFile stands for "not given", so an empty name could not be told from a
        // missing --set-from.
        parse.Error("--set-from needs FILE");
      } else {
        result.settingsFile = argument;
        // Keeps the place of the file's lines among the --set words: for "--set A=1 --set-from F
        // --set B=2" it is 1, so F comes after A=1 and before B=2.
        result.settingsFileAt = result.settings.size();
      }
    } else {
      // An option mistyped is no new file's name, unless a file of that name is there.
      if (word.starts_with("-") && !kit::NameExists(word))
        parse.Error("unknown option '" + kit::Printable(word) + "'");
      // The word is left at index i and becomes the first FILE word. No option after it is read,
      // so "-x --help" with no file -x is a usage error, not a request for help.
      break;
    }
  }
  // When the options used up every word, i equals the size and the list is empty.
  result.fileWords.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  if (result.action == Action::kCatalogue && !result.fileWords.empty())
    parse.Error("--catalogue takes no FILE");
  // The order is the precedence: --help or --version hides an error found on the way, as in
  // "--print --json --help", and an error overrides the action chosen.
  if (info != Action::kEdit)
    result.action = info;
  else if (!result.usageError.empty())
    result.action = Action::kUsageError;
  return result;
}

std::string UsageText() { return kUsage; }

// Has no newline at its end, unlike the other two texts, so whoever prints it ends the line.
std::string UsageLine() {
  return "Usage: plv-edit [OPTION]... [--] [FILE...]; plv-edit --help lists the options";
}

std::string VersionText() { return std::string("plv-edit ") + kPlvVersion + "\n"; }

}  // namespace app
