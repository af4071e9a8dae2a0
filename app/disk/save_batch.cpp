#include "app/disk/save_batch.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>

#include "app/disk/held_save.h"
#include "app/disk/sync_file.h"

namespace app {

namespace {

// Each held file keeps three descriptors (its folder, the file, the stand-in). A group of 200
// stays well inside the usual limit of 1024 open files; under a lower limit the group is cut
// to what fits beside the descriptors the program holds anyway, down to one file at a time.
constexpr size_t kLargestGroup = 200;
constexpr rlim_t kDescriptorsPerFile = 4;  // the three, and one for the steps of each save
constexpr rlim_t kDescriptorsKept = 64;    // the program's own, and room to spare

size_t GroupSize() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return kLargestGroup;
  if (limit.rlim_cur <= kDescriptorsKept + kDescriptorsPerFile) return 1;
  return std::min<size_t>(kLargestGroup, static_cast<size_t>((limit.rlim_cur - kDescriptorsKept) /
                                                             kDescriptorsPerFile));
}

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
  const size_t group = GroupSize();
  for (size_t first = 0; first < saves.size(); first += group)
    SaveGroup(saves, first, std::min(saves.size(), first + group), results);
  return results;
}

}  // namespace app
