#include "app/program_flow.h"
namespace app {
std::string FileNameFromArguments(const std::vector<std::string>&) { return "PLV.DIR"; }
std::string ProgramDirFromPath(const std::string&) { return {}; }
void RunHelpProbe(AppState&, kit::Console&) {}
int RunEditingSession(AppState&, kit::Console& console) {
  console.ClearScreen();
  console.ShowCursor();
  console.Close();
  return 0;
}
}  // namespace app
