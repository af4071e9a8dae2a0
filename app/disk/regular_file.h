// Opening a file for reading only when it is a regular file, in a way that never blocks: a
// FIFO, a device, a socket or a directory under the name is turned away before any read.
#pragma once

#include <sys/stat.h>

#include <string>

namespace app {

struct OpenedFile {
  enum class Outcome { kMissing, kNotRegular, kLinkRefused, kFailed, kOpened };
  Outcome outcome = Outcome::kMissing;
  int fd = -1;               // the open descriptor when kOpened; the caller closes it
  int error = 0;             // the C library's error number when kFailed
  std::string refusal;       // why a symbolic link was not followed, when kLinkRefused
  bool throughLink = false;  // the name led through a symbolic link (kOpened, kMissing)
  struct stat info {};       // what the opened file was when it was opened
};

// Opens name for reading when it is a regular file, following symbolic links under the rule of
// link_path.h; kMissing when nothing is there, kNotRegular for anything else under the name,
// kLinkRefused for a link that is not followed, kFailed with the error when it cannot be opened
// or examined.
OpenedFile OpenRegularFile(const std::string& name);

// Opens entry, a name directly in the open directory dirFd, as OpenRegularFile does, without
// following a link: a symbolic link there gives kFailed with ELOOP, for the caller to follow
// it by its whole name under the rule. One step instead of a walk from the working directory,
// for reading every file of a folder.
OpenedFile OpenRegularFileIn(int dirFd, const std::string& entry);

}  // namespace app
