#include "kit/terminal_backend.h"
namespace kit {
std::unique_ptr<Backend> MakeTerminalBackend(std::string& error) {
  error = "terminal backend not built yet";
  return nullptr;
}
}  // namespace kit
