#include "app/directory_file.h"
namespace app {
void LoadDirectoryFile(const std::string&, EntryRecord&, FlagSet&) {}
std::string CanonicalBytes(const EntryRecord&, const FlagList&, const FlagSet&) { return {}; }
SaveResult SaveDirectoryFile(const std::string&, const EntryRecord&, const FlagList&,
                             const FlagSet&) {
  return {false, "not built yet"};
}
}  // namespace app
