#include "app/run/text_output.h"

#include <cerrno>
#include <cstring>

namespace app {

int PrintText(const std::string& text, std::FILE* out) {
  errno = 0;
  if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0) return 0;
  const int error = errno;
  std::fprintf(stderr, "plv-edit: cannot write to standard output: %s\n",
               error != 0 ? std::strerror(error) : "write error");
  return 1;
}

}  // namespace app
