#include "kit/terminal/line_question.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace kit {

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> AskLine(int fd, const std::string& question, size_t longest) {
  tcflush(fd, TCIFLUSH);  // not a terminal: nothing typed ahead to drop
  if (!WriteAll(fd, question)) return std::nullopt;
  std::string line;
  for (;;) {
    char c;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      WriteAll(fd, "\n");  // the question's line ends even when the input did not
      return std::nullopt;
    }
    if (c == '\n' || c == '\r') return line;
    if (line.size() < longest) line += c;
  }
}

}  // namespace kit
