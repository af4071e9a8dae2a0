#include "app/disk/save_batch.h"

#include <fcntl.h>

#include <algorithm>
#include <cstddef>

#include "app/disk/held_save.h"
#include "app/disk/sync_file.h"

namespace app {

namespace {

// Each held file keeps three descriptors (its folder, the file, the stand-in): a group this
// size stays well inside the usual limit of 1024 open files.
constexpr size_t kGroup = 200;

void SaveGroup(const std::vector<FileSave>& saves, size_t first, size_t end,
               std::vector<SaveResult>& results) {
  std::vector<HeldSave> held(end - first);
  for (size_t i = first; i < end; ++i) {
    HeldSave& one = held[i - first];
    results[i] = SaveFileHeld(saves[i].name, saves[i].bytes, saves[i].checks, one);
    // Only a start, so that the disk is at work while the next stand-ins are written; the
    // flush that counts is below.
    if (one.Held()) sync_file_range(one.standIn.fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (HeldSave& one : held) {
    if (!one.Held()) continue;
    one.flushError = SyncFile(one.standIn.fd.get());
    one.standIn.flushed = one.flushError == 0;
  }
  for (size_t i = first; i < end; ++i) {
    HeldSave& one = held[i - first];
    if (one.Held())
      results[i] = FinishHeldSave(one, saves[i].name, saves[i].bytes, saves[i].checks);
  }
}

}  // namespace

std::vector<SaveResult> SaveFiles(const std::vector<FileSave>& saves) {
  std::vector<SaveResult> results(saves.size());
  for (size_t first = 0; first < saves.size(); first += kGroup)
    SaveGroup(saves, first, std::min(saves.size(), first + kGroup), results);
  return results;
}

}  // namespace app
