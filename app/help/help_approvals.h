// The help programs the user has approved, kept across runs in a private file under the
// user's state directory, one line per program: its SHA-256, a blank, its absolute path (with
// the escapes of kit::Printable). Deleting a line, or the file, revokes the approval.
//
// The file is kept only where nobody but the user (or root) can change it: every directory on
// the way is checked (see private_dir.h), the file is opened through its directory, never
// through a symbolic link, must be the user's own and is made 0600. Where that does not hold
// approvals are neither read nor written, and the reason is given instead.
#pragma once

#include <string>
#include <vector>

#include "app/disk/file_replace.h"

namespace app {

// $XDG_STATE_HOME/plv-edit/approved-help-programs (when XDG_STATE_HOME is an absolute path),
// otherwise $HOME/.local/state/plv-edit/approved-help-programs; empty when neither is set.
std::string ApprovalsFile(const std::vector<std::string>& environment);

enum class Approval {
  kUnknown,   // never approved, or no approvals can be kept
  kChanged,   // the path was approved with other content
  kApproved,  // this content of this path was approved
};

// What the approvals file says of the program at path with this digest. When the file's
// place cannot be trusted, kUnknown, with the reason in whyNotKept (left alone otherwise).
Approval LookUpApproval(const std::string& file, const std::string& path, const std::string& digest,
                        std::string& whyNotKept);

// Records the approval, replacing an older one of the same path. Missing directories are
// created private to the user (0700) and the file is 0600; it is replaced whole, by a rename
// in its directory, so it is never seen half-written. Fails, writing nothing, where the place
// cannot be trusted.
SaveResult RecordApproval(const std::string& file, const std::string& path,
                          const std::string& digest);

}  // namespace app
