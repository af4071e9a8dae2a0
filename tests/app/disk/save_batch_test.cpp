#include "app/disk/save_batch.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

constexpr char kOld[] = "2.00\r\nold\r\n";
constexpr char kNew[] = "2.00\r\nnew text\r\n";
constexpr char kTheirs[] = "2.00\r\nanother program's\r\n";

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return FileStamp::Of(st, ReadFile(path));
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// Whatever a save leaves behind that is not a file the user named: stand-ins, recovery copies.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.find(".plv-edit-") == 0 || name.find("~plv") != std::string::npos)
      names.push_back(name);
  }
  return names;
}

// One batch meets every outcome a file can have, some of them decided only after every
// stand-in of the batch was written: a file another program writes or swaps for a directory
// meanwhile. Each file ends whole, old or new, and no stand-in is left.
TEST(SaveBatchTest, EachFileHasItsOwnOutcomeAndNoStandInStays) {
  test_support::TempDir dir;
  const auto path = [&](const char* name) { return dir.Path(name); };
  for (const char* name : {"saved", "same", "changed", "written_later", "swapped", "linked"})
    WriteFile(path(name), kOld);
  WriteFile(path("same"), kNew);
  WriteFile(path("read_only"), kOld, 0444);
  ASSERT_EQ(link(path("linked").c_str(), path("linked_too").c_str()), 0);
  const ino_t linkedInode = InodeOf(path("linked"));
  const ino_t sameInode = InodeOf(path("same"));

  std::map<std::string, FileStamp> stamps;
  for (const char* name :
       {"saved", "same", "changed", "written_later", "swapped", "linked", "read_only"})
    stamps[name] = StampOf(path(name));
  WriteFile(path("changed"), kTheirs);  // before the save: its check refuses it at once

  std::vector<FileSave> saves;
  for (const char* name :
       {"written_later", "swapped", "saved", "same", "changed", "read_only", "linked"}) {
    FileSave save{path(name), kNew, {}};
    save.checks.expected = &stamps[name];
    save.checks.folderFlush = FolderFlush::kByCaller;
    saves.push_back(save);
  }
  // When the third file is about to be written, the first two have their stand-ins: then
  // another program writes the first and puts a directory where the second was.
  saves[2].checks.beforeWriting = [&] {
    WriteFile(path("written_later"), kTheirs);
    ASSERT_EQ(rename(path("swapped").c_str(), path("swapped_away").c_str()), 0);
    ASSERT_EQ(mkdir(path("swapped").c_str(), 0755), 0);
  };

  const std::vector<SaveResult> results = SaveFiles(saves);

  ASSERT_EQ(results.size(), saves.size());
  const std::map<std::string, SaveOutcome> outcomes = {
      {"written_later", SaveOutcome::kChangedOnDisk},
      {"swapped", SaveOutcome::kFailed},
      {"saved", SaveOutcome::kSaved},
      {"same", SaveOutcome::kAlreadySaved},
      {"changed", SaveOutcome::kChangedOnDisk},
      {"read_only", SaveOutcome::kFailed},
      {"linked", SaveOutcome::kSaved}};
  for (size_t i = 0; i < saves.size(); ++i)
    EXPECT_EQ(results[i].outcome, outcomes.at(std::filesystem::path(saves[i].name).filename()))
        << saves[i].name << ": " << results[i].reason;
  const std::map<std::string, std::string> contents = {
      {"written_later", kTheirs}, {"swapped_away", kOld}, {"saved", kNew},  {"same", kNew},
      {"changed", kTheirs},       {"read_only", kOld},    {"linked", kNew}, {"linked_too", kNew}};
  for (const auto& [name, bytes] : contents) EXPECT_EQ(ReadFile(dir.Path(name)), bytes) << name;
  EXPECT_TRUE(std::filesystem::is_directory(path("swapped")));
  EXPECT_EQ(InodeOf(path("linked")), linkedInode);  // written in place, both names kept
  EXPECT_EQ(InodeOf(path("same")), sameInode);      // nothing written
  EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>());
}

// More files than one group holds: every one is saved, in every group, and only once.
// The soft limit of open files for the life of a scope, the earlier one put back after.
class OpenFilesLimit {
 public:
  explicit OpenFilesLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min(soft, saved_.rlim_max);
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~OpenFilesLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
  OpenFilesLimit(const OpenFilesLimit&) = delete;
  OpenFilesLimit& operator=(const OpenFilesLimit&) = delete;

 private:
  rlimit saved_{};
};

// More files than one group holds: every one is saved, in every group, and only once, whatever
// the limit of open files: the usual one, one that holds a few files at a time, and one that
// holds a single file.
TEST(SaveBatchTest, ManyFilesAreAllSavedUnderAnyLimitOfOpenFiles) {
  for (const rlim_t limit : {rlim_t{1024}, rlim_t{100}, rlim_t{40}}) {
    SCOPED_TRACE("open files limit " + std::to_string(limit));
    const OpenFilesLimit lowered(limit);

    test_support::TempDir dir;
    constexpr int kFiles = 450;
    std::vector<FileStamp> stamps(kFiles);
    std::vector<FileSave> saves;
    int written = 0;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = dir.Path("B" + std::to_string(i) + ".DIR");
      WriteFile(name, kOld);
      stamps[static_cast<size_t>(i)] = StampOf(name);
      FileSave save{name, std::string(kNew) + std::to_string(i) + "\r\n", {}};
      save.checks.expected = &stamps[static_cast<size_t>(i)];
      save.checks.folderFlush = FolderFlush::kByCaller;
      save.checks.beforeWriting = [&] { ++written; };
      saves.push_back(save);
    }
    const std::vector<SaveResult> results = SaveFiles(saves);
    EXPECT_EQ(written, kFiles);
    for (size_t i = 0; i < saves.size(); ++i) {
      EXPECT_EQ(results[i].outcome, SaveOutcome::kSaved) << saves[i].name << results[i].reason;
      EXPECT_EQ(ReadFile(saves[i].name), saves[i].bytes) << saves[i].name;
    }
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>());
  }
}

}  // namespace
}  // namespace app
