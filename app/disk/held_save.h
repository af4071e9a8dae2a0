// A save stopped short of its end: the stand-in written, the file locked and checked, its
// flush and rename still to come. A save of many files holds each this way so that their
// flushes can be made together (save_batch.h).
#pragma once

#include <string>

#include "app/disk/file_replace.h"
#include "app/disk/link_path.h"
#include "app/disk/locked_file.h"
#include "app/disk/stand_in.h"

namespace app {

struct HeldSave {
  ResolvedPath place;
  LockedFile file;          // locked until the save is finished or dropped
  PreparedStandIn standIn;  // kDone when there is a stand-in to finish
  int flushError = 0;       // the caller's flush of the stand-in failed with this errno

  bool Held() const { return standIn.result.outcome == StandInResult::Outcome::kDone; }
};

// SaveFile, except that a file to be replaced stops once its stand-in is written: then held
// holds it (Held()) and the result is FinishHeldSave's. Any other save is done and its
// result given.
SaveResult SaveFileHeld(const std::string& name, const std::string& bytes, const SaveChecks& checks,
                        HeldSave& held);

// The end of a held save, with the same arguments: the file is looked at once more (a program
// that takes no lock may have written it meanwhile), then the stand-in is flushed unless it
// was and renamed over the name. Where it cannot take the name, the file is rewritten in place
// as SaveFile would. The stand-in never outlives this.
SaveResult FinishHeldSave(HeldSave& held, const std::string& name, const std::string& bytes,
                          const SaveChecks& checks);

}  // namespace app
