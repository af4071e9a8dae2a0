#include "app/flags_screen.h"
namespace app {
int CountLines(const std::string&, kit::Text&) { return -1; }
FlagList BuildFlagList(const std::string&, const FlagSet&) { return {}; }
void RunFlagsScreen(AppState&, kit::Console&) {}
}  // namespace app
