#include "app/program_flow.h"

#include <cstdio>

#include "app/directory_file.h"
#include "app/entry_editor.h"
#include "app/file_exists.h"
#include "app/flags_screen.h"
#include "app/function_keys.h"
#include "app/save_question.h"

namespace app {
namespace {

// Stands in for the terminal before the program has drawn anything: the terminal is still
// the user's, so a child started now gets it exactly as it is.
class NoTerminalYet : public kit::Backend {
 public:
  bool HasColors() override { return false; }
  void Present(const kit::Screen&) override {}
  kit::KeyCode ReadKey() override { return kit::key::kNone; }
  bool KeyWaiting() override { return false; }
  void Tone(int, int) override {}
  void Release() override {}
  void Reclaim() override {}
  void Close() override {}
};

}  // namespace

std::string ProgramDirFromPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

void RunHelpProbe(AppState& state) {
  // The real console is not used: taking the terminal would start the full-screen mode
  // before the help program had its turn on the user's screen.
  NoTerminalYet noTerminal;
  kit::Console beforeStart(noTerminal);
  kit::KeyCode key = kit::key::kF1;
  HandleGlobalKey(state, beforeStart, key);
}

int RunEditingSession(AppState& state, kit::Console& console) {
  if (FileExists(state.dirFileName))
    LoadDirectoryFile(state.dirFileName, state.record, state.flags);
  console.ClearScreen();
  RunEntryEditor(state, console);
  RunFlagsScreen(state, console);
  const SaveResult saved = RunSaveQuestion(state, console);

  console.ClearScreen();
  console.ShowCursor();
  console.Close();
  if (!saved.ok) {
    // Only now, with the terminal given back, can the message be read.
    std::fprintf(stderr, "plv-edit: cannot write %s: %s\n", state.dirFileName.c_str(),
                 saved.reason.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
