#include "kit/terminal/line_question.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "kit/posix/write_all.h"

namespace kit {

std::optional<std::string> AskLine(int fd, const std::string& question, size_t longest) {
  tcflush(fd, TCIFLUSH);  // not a terminal: nothing typed ahead to drop
  if (!kit::WriteAll(fd, question)) return std::nullopt;
  std::string line;
  for (;;) {
    char c;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      kit::WriteAll(fd, "\n");  // the question's line ends even when the input did not
      return std::nullopt;
    }
    if (c == '\n' || c == '\r') return line;
    if (line.size() < longest) line += c;
  }
}

}  // namespace kit
