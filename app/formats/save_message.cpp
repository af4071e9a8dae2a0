#include "app/formats/save_message.h"

#include "app/disk/in_place.h"
#include "kit/text/printable.h"

namespace app {

std::string CannotWriteMessage(const std::string& name, const SaveResult& saved) {
  std::string shown = kit::Printable(name);
  if (!saved.target.empty()) shown += " (a link to " + kit::Printable(saved.target) + ")";
  return "cannot write " + shown + ": " + kit::Printable(saved.reason);
}

std::string RecoveryCopyNote(const std::string& name, const std::string& stateDir) {
  const std::string copy = FindRecoveryCopy(name, stateDir);
  if (copy.empty()) return {};
  return kit::Printable(copy) + " holds " + kit::Printable(name) +
         " as it was before a save that did not finish";
}

}  // namespace app
