// The help programs the user has approved, kept across runs in a private file under the
// user's state directory, one line per program: its SHA-256, a blank, its absolute path (with
// the escapes of kit::Printable). Deleting a line, or the file, revokes the approval.
#pragma once

#include <string>
#include <vector>

#include "app/disk/file_replace.h"

namespace app {

// $XDG_STATE_HOME/plv-edit/approved-help-programs (when XDG_STATE_HOME is an absolute path),
// otherwise $HOME/.local/state/plv-edit/approved-help-programs; empty when neither is set.
std::string ApprovalsFile(const std::vector<std::string>& environment);

enum class Approval {
  kApproved,  // this content of this path was approved
  kChanged,   // the path was approved with other content
  kUnknown,   // never approved
};

// What the approvals file says of the program at path with this digest. A file that is not
// the user's own, or that its group or others may write, approves nothing.
Approval LookUpApproval(const std::string& file, const std::string& path,
                        const std::string& digest);

// Records the approval, replacing an older one of the same path. Missing directories are
// created private to the user (0700) and a new file is 0600; the file is replaced whole, so
// it is never seen half-written.
SaveResult RecordApproval(const std::string& file, const std::string& path,
                          const std::string& digest);

}  // namespace app
