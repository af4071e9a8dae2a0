/*
 * Describes a help program from its stat data and asks on a terminal whether to run it; no answer
 * counts as a refusal. AskOnControllingTerminal opens the terminal and hands it to AskOnTerminal,
 * which reads one line for IsApprovingAnswer to judge.
 */
#include "app/help/approval_prompt.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "kit/terminal/line_question.h"
#include "kit/text/printable.h"
#include "kit/text/text.h"

namespace app {

namespace {

constexpr size_t kLongestAnswer = 16;  // more than "yes"; a longer line approves nothing

std::string OwnerName(uid_t uid) {
  // A uid without a password entry is shown by number, such as "uid 1234".
  if (const passwd* entry = getpwuid(uid); entry != nullptr && entry->pw_name != nullptr)
    return kit::Printable(entry->pw_name);
  return "uid " + std::to_string(uid);
}

std::string LocalTime(time_t when) {
  std::tm parts{};
  char text[32];
  // When strftime returns 0 the buffer's contents are unspecified, so text must not be used then.
  if (localtime_r(&when, &parts) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts) == 0)
    return "at an unknown time";
  return text;
}

}  // namespace

std::string DescribeHelpProgram(const std::string& name, const struct stat& info, bool changed) {
  // Short enough for one line of 80 columns with a common owner name and size.
  return kit::Printable(name) + (changed ? " has changed" : " is new") + ": owner " +
         OwnerName(info.st_uid) + ", " + std::to_string(info.st_size) + " bytes, modified " +
         LocalTime(info.st_mtime) + "\n";
}

bool IsApprovingAnswer(std::string_view line) {
  std::string lower(line);
  // The whole line must match: "YES" approves, "yes " with a trailing space does not.
  for (char& c : lower) c = static_cast<char>(kit::LowerAscii(static_cast<unsigned char>(c)));
  return lower == "y" || lower == "yes";
}

bool AskOnTerminal(int fd, const std::string& description) {
  const std::optional<std::string> line =
      kit::AskLine(fd, description + kApprovalQuestion, kLongestAnswer);
  return line && IsApprovingAnswer(*line);
}

bool AskOnControllingTerminal(const std::string& description) {
  int fd;
  // O_CLOEXEC keeps the descriptor out of programs executed later; an open interrupted by a signal
  // is retried.
  do fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool approved = AskOnTerminal(fd, description);
  close(fd);
  return approved;
}

}  // namespace app
