#include "app/help/help_approvals.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

const std::string kDigestA(64, 'a');
const std::string kDigestB(64, 'b');

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ApprovalsFileTest, LiesUnderTheStateDirectory) {
  struct Case {
    std::vector<std::string> environment;
    std::string file;
  } cases[] = {
      {{"XDG_STATE_HOME=/st", "HOME=/home/u"}, "/st/plv-edit/approved-help-programs"},
      {{"XDG_STATE_HOME=/st/", "HOME=/home/u"}, "/st/plv-edit/approved-help-programs"},
      {{"HOME=/home/u"}, "/home/u/.local/state/plv-edit/approved-help-programs"},
      // A relative or empty XDG_STATE_HOME is not used, as the base directory rules say.
      {{"XDG_STATE_HOME=state", "HOME=/home/u"},
       "/home/u/.local/state/plv-edit/approved-help-programs"},
      {{"XDG_STATE_HOME=", "HOME=/home/u"}, "/home/u/.local/state/plv-edit/approved-help-programs"},
      {{"HOME=relative"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ApprovalsFile(c.environment), c.file) << c.file;
}

class HelpApprovalsTest : public ::testing::Test {
 protected:
  Approval LookUp(const std::string& path, const std::string& digest) {
    return LookUpApproval(file, path, digest, unsafe);
  }

  TempDir dir;
  // Two levels that do not exist yet, as a fresh ~/.local/state.
  const std::string file = dir.Path("state/plv-edit/approved-help-programs");
  std::string unsafe;  // what LookUp said of the place
};

TEST_F(HelpApprovalsTest, RecordedApprovalsAreFoundPerPathAndContent) {
  EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestA), Approval::kUnknown);
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).Saved());
  ASSERT_TRUE(RecordApproval(file, "/other/PLV-BBS.EXE", kDigestB).Saved());

  EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestA), Approval::kApproved);
  EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestB), Approval::kChanged);
  EXPECT_EQ(LookUp("/other/PLV-BBS.EXE", kDigestB), Approval::kApproved);
  EXPECT_EQ(LookUp("/new/PLV-BBS.EXE", kDigestA), Approval::kUnknown);
  EXPECT_EQ(LookUpApproval("", "/w/PLV-BBS.EXE", kDigestA, unsafe), Approval::kUnknown);

  // Approving new content replaces the old approval of that path and keeps the others.
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestB).Saved());
  EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestA), Approval::kChanged);
  EXPECT_EQ(ReadFile(file), kDigestB + " /other/PLV-BBS.EXE\n" + kDigestB + " /w/PLV-BBS.EXE\n");
}

TEST_F(HelpApprovalsTest, TheFileAndItsDirectoriesArePrivate) {
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).Saved());
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(dir.Path("state/plv-edit")), 0700u);
  EXPECT_EQ(ModeOf(dir.Path("state")), 0700u);
  std::filesystem::directory_iterator entries(dir.Path("state/plv-edit"));
  EXPECT_EQ(std::distance(entries, {}), 1) << "no temporary file is left";
}

TEST_F(HelpApprovalsTest, ANameCannotForgeAnotherLine) {
  // A directory name holding a line end and a digest must not approve that digest elsewhere.
  const std::string forged = "/tmp/x\n" + kDigestB + " /w/PLV-BBS.EXE";
  ASSERT_TRUE(RecordApproval(file, forged, kDigestA).Saved());
  EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestB), Approval::kUnknown);
  EXPECT_EQ(LookUp(forged, kDigestA), Approval::kApproved);
  EXPECT_EQ(ReadFile(file), kDigestA + " /tmp/x\\n" + kDigestB + " /w/PLV-BBS.EXE\n");
}

TEST_F(HelpApprovalsTest, AFileWiderThan0600IsMade0600AndApprovesOnlyIfNobodyElseMayWrite) {
  struct Case {
    mode_t mode;
    Approval found;
    mode_t after;
  } cases[] = {{0600, Approval::kApproved, 0600}, {0400, Approval::kApproved, 0400},
               {0644, Approval::kApproved, 0600}, {0620, Approval::kUnknown, 0600},
               {0602, Approval::kUnknown, 0600},  {0666, Approval::kUnknown, 0600}};
  for (const Case& c : cases) {
    std::remove(file.c_str());
    ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).Saved());
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestA), c.found) << c.mode;
    EXPECT_EQ(ModeOf(file), c.after) << c.mode;
    EXPECT_EQ(unsafe, "") << c.mode;
  }
}

// The file at the end of the way is never followed through a link: a link there to a file of
// the user's that holds an approval line approves nothing, and recording leaves that file be.
TEST_F(HelpApprovalsTest, TheFileIsNeverALink) {
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).Saved());
  const std::string decoy = dir.Path("decoy");
  WriteFile(decoy, kDigestB + " /w/PLV-BBS.EXE\n", 0664);
  ASSERT_EQ(std::remove(file.c_str()), 0);
  ASSERT_EQ(symlink(decoy.c_str(), file.c_str()), 0);

  EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestB), Approval::kUnknown);
  EXPECT_EQ(unsafe, file + " is a symbolic link");
  EXPECT_FALSE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).Saved());
  EXPECT_EQ(ReadFile(decoy), kDigestB + " /w/PLV-BBS.EXE\n");
  EXPECT_EQ(ModeOf(decoy), 0664u);
}

// Another user's directory on the way, or another user's file: nothing is read or written
// there, and the reason names the place. As root, a home of another user counts the same.
TEST_F(HelpApprovalsTest, NothingIsKeptWhereAnotherUserCouldChangeIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  constexpr uid_t kOther = 65534;
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).Saved());
  ASSERT_EQ(chown(file.c_str(), kOther, kOther), 0);
  EXPECT_EQ(LookUp("/w/PLV-BBS.EXE", kDigestA), Approval::kUnknown);
  EXPECT_EQ(unsafe, file + " belongs to another user");
  EXPECT_FALSE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestB).Saved());
  ASSERT_EQ(std::remove(file.c_str()), 0);

  const std::string home = dir.Path("home");
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  ASSERT_EQ(chown(home.c_str(), kOther, kOther), 0);
  const std::string inHome = ApprovalsFile({"HOME=" + home});
  unsafe.clear();
  EXPECT_EQ(LookUpApproval(inHome, "/w/PLV-BBS.EXE", kDigestA, unsafe), Approval::kUnknown);
  EXPECT_EQ(unsafe, home + " belongs to another user");
  const SaveResult recorded = RecordApproval(inHome, "/w/PLV-BBS.EXE", kDigestA);
  EXPECT_FALSE(recorded.Saved());
  EXPECT_EQ(recorded.reason, home + " belongs to another user");
  EXPECT_NE(access((home + "/.local").c_str(), F_OK), 0) << "nothing is made in that home";
}

TEST_F(HelpApprovalsTest, AFailedRecordSaysWhy) {
  WriteFile(dir.Path("state"), "a file where the directory should be");
  const SaveResult result = RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA);
  EXPECT_FALSE(result.Saved());
  EXPECT_FALSE(result.reason.empty());
  EXPECT_FALSE(RecordApproval("", "/w/PLV-BBS.EXE", kDigestA).Saved());
}

// Under a file size limit recording fails and says so: the program is not ended by SIGXFSZ
// with a temporary file left beside the approvals.
TEST_F(HelpApprovalsTest, AFileSizeLimitFailsTheRecordAndLeavesNothing) {
  const test_support::ChildEnd end = test_support::RunUnderFileSizeLimit(
      0, [&] { return !RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).Saved(); });
  ASSERT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.code, 0) << "the failure was reported";
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("state/plv-edit")))
    ADD_FAILURE() << "left behind: " << entry.path().filename();
}

}  // namespace
}  // namespace app
