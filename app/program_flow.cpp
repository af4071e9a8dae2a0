#include "app/program_flow.h"

#include <cstdio>

#include "app/approval_prompt.h"
#include "app/catalogue_reader.h"
#include "app/directory_file.h"
#include "app/entry_editor.h"
#include "app/file_exists.h"
#include "app/flags_screen.h"
#include "app/help_trust.h"
#include "app/link_path.h"
#include "app/save_question.h"
#include "kit/printable.h"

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

void RunHelpProbe(Session& session) {
  // The real console is not used: taking the terminal would start the full-screen mode
  // before the help program had its turn on the user's screen.
  NoTerminalYet noTerminal;
  kit::Console beforeStart(noTerminal);
  ProbeHelpProgram(session, beforeStart, AskOnControllingTerminal);
}

int RunEditingSession(Session& session, kit::Console& console) {
  if (const LinkResolution link = ResolveLinks(session.dirFileName); !link.refusal.empty()) {
    std::fprintf(stderr, "plv-edit: cannot read %s: %s\n",
                 kit::Printable(session.dirFileName).c_str(), kit::Printable(link.refusal).c_str());
    return 1;
  }
  Document document;
  if (FileExists(session.dirFileName)) document = LoadDirectoryFile(session.dirFileName);
  console.ClearScreen();
  RunEntryEditor(session, console, document.record);
  FlagCatalogue catalogue = LoadFlagCatalogue(session.programDir + kCatalogueName, document.flags);
  RunFlagsScreen(session, console, catalogue);
  SaveResult saved;
  if (RunSaveQuestion(session, console)) {
    ShowCreating(console, session.dirFileName);
    saved = SaveDirectoryFile(session.dirFileName, document, catalogue);
  }

  console.ClearScreen();
  console.ShowCursor();
  console.Close();
  if (!saved.ok) {
    // Only now, with the terminal given back, can the message be read.
    std::string file = kit::Printable(session.dirFileName);
    if (!saved.target.empty()) file += " (a link to " + kit::Printable(saved.target) + ")";
    std::fprintf(stderr, "plv-edit: cannot write %s: %s\n", file.c_str(),
                 kit::Printable(saved.reason).c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
