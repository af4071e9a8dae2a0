// A question asked in plain lines on a terminal in its normal mode, outside the full screen:
// the terminal's own line editing serves, and only what is typed after the question answers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kit {

// Discards what was typed on the terminal fd before the question (keys typed ahead must not
// answer it), writes the question, and reads one line. Keeps at most longest bytes of it (the
// rest is read and dropped); none at the end of input or on a read error, after ending the
// question's line on the terminal.
std::optional<std::string> AskLine(int fd, const std::string& question, size_t longest);

}  // namespace kit
