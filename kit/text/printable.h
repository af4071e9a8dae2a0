// Untrusted text (file names, environment values) made safe to write on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// The text with every byte that could steer a terminal written as a backslash escape: \a \b
// \t \n \v \f \r by their letters, other C0 controls, DEL, C1 controls and bytes that are not
// valid UTF-8 as three octal digits (ESC is \033). A backslash becomes \\, so the result reads
// back unambiguously; printable UTF-8 passes through unchanged.
std::string Printable(std::string_view text);

}  // namespace kit
