// Following symbolic links by hand, under the rule the kernel applies with
// fs.protected_symlinks: in a sticky directory that everyone may write (like /tmp), a link is
// followed only when it belongs to the follower or to the directory's owner.
#pragma once

#include <sys/stat.h>

#include <string>

namespace app {

struct LinkResolution {
  std::string path;     // the name the links finally lead to (it need not exist)
  int error = 0;        // errno of a lookup that failed, 0 when none did
  std::string refusal;  // why a link was not followed; empty when every link was
  bool exists = false;  // whether path names something (then info is its lstat)
  struct stat info {};
};

// Follows the symbolic links from name, each hop checked by the rule above. A dangling link
// gives the name of the file it would create.
LinkResolution ResolveLinks(const std::string& name);

}  // namespace app
