#include "kit/edit_line.h"
namespace kit {
void EditLine(Console&, Text&, int&, KeyCode&, int, int, int, int, int, int&) {}
}  // namespace kit
