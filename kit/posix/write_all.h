// Writing a whole buffer to a file descriptor, however the system splits the writes.
#pragma once

#include <string_view>

namespace kit {

// Writes every byte of bytes to fd, going on after interrupted and partial writes. False when
// a write fails, errno then telling why (ENOSPC when the system wrote nothing).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kit
