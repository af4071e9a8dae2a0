// What a name stands for on disk, asked by name: for the command line's words, before anything
// is opened. Whatever is then read or written is checked again on its own descriptor.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kit {

// Whether something (a link included, even one leading nowhere) is under the name.
inline bool NameExists(const std::string& name) {
  struct stat info {};
  return lstat(name.c_str(), &info) == 0;
}

// Whether the name leads to a folder, through a link too.
inline bool IsFolder(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace kit
