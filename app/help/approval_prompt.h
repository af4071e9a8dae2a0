// The question put to the user before a help program that is not yet approved first runs. It
// is asked in plain lines on the terminal itself, before the editor takes the screen.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace app {

inline constexpr char kApprovalQuestion[] = "Run it now and on F1? [y/N] ";

// The line that names the program with its owner, size and modification time, and says
// whether it is new or changed since it was approved; ends in a newline.
std::string DescribeHelpProgram(const std::string& name, const struct stat& info, bool changed);

// True for the answers that approve: "y" or "yes" in any letter case (line without its end).
bool IsApprovingAnswer(std::string_view line);

// Drops the keys typed ahead, writes the description and the question to the terminal fd,
// reads one line from it and says whether it approves; an end of input or a read error does
// not.
bool AskOnTerminal(int fd, const std::string& description);

// The same on the controlling terminal (/dev/tty); false when there is none to ask on.
bool AskOnControllingTerminal(const std::string& description);

}  // namespace app
