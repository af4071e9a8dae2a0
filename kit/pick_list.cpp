#include "kit/pick_list.h"
namespace kit {
void PickList::Run(Console&, const std::vector<Text>&, int, int&, KeyCode& exitKey, int, int, int,
                   int, int, int, int) {
  exitKey = key::kEsc;
}
}  // namespace kit
