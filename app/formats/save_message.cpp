#include "app/formats/save_message.h"

#include "kit/text/printable.h"

namespace app {

std::string CannotWriteMessage(const std::string& name, const SaveResult& saved) {
  std::string shown = kit::Printable(name);
  if (!saved.target.empty()) shown += " (a link to " + kit::Printable(saved.target) + ")";
  return "cannot write " + shown + ": " + kit::Printable(saved.reason);
}

}  // namespace app
