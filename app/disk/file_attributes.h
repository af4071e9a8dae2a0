// Giving a new file everything the file it stands in for has beyond its bytes: owner, group,
// permission bits and every extended attribute (ACLs and security labels included).
#pragma once

#include <sys/stat.h>

namespace app {

struct AttributesCopied {
  // kExact: the new file has them all; kNotKept: this file system or user cannot keep them
  // here (then the old file is better written in place); kFailed: any other failure.
  enum class Outcome { kFailed, kNotKept, kExact };
  Outcome outcome = Outcome::kFailed;
  int error = 0;  // kFailed: errno
};

// Makes the file at to carry the owner, group, mode and extended attributes of from, which
// fstat described as old.
AttributesCopied CopyAttributes(int from, const struct stat& old, int to);

}  // namespace app
