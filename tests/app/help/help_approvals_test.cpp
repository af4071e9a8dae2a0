#include "app/help/help_approvals.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  TempDir dir;
  // Two levels that do not exist yet, as a fresh ~/.local/state.
  const std::string file = dir.Path("state/plv-edit/approved-help-programs");
};

TEST_F(HelpApprovalsTest, RecordedApprovalsAreFoundPerPathAndContent) {
  EXPECT_EQ(LookUpApproval(file, "/w/PLV-BBS.EXE", kDigestA), Approval::kUnknown);
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).ok);
  ASSERT_TRUE(RecordApproval(file, "/other/PLV-BBS.EXE", kDigestB).ok);

  EXPECT_EQ(LookUpApproval(file, "/w/PLV-BBS.EXE", kDigestA), Approval::kApproved);
  EXPECT_EQ(LookUpApproval(file, "/w/PLV-BBS.EXE", kDigestB), Approval::kChanged);
  EXPECT_EQ(LookUpApproval(file, "/other/PLV-BBS.EXE", kDigestB), Approval::kApproved);
  EXPECT_EQ(LookUpApproval(file, "/new/PLV-BBS.EXE", kDigestA), Approval::kUnknown);
  EXPECT_EQ(LookUpApproval("", "/w/PLV-BBS.EXE", kDigestA), Approval::kUnknown);

  // Approving new content replaces the old approval of that path and keeps the others.
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestB).ok);
  EXPECT_EQ(LookUpApproval(file, "/w/PLV-BBS.EXE", kDigestA), Approval::kChanged);
  EXPECT_EQ(ReadFile(file), kDigestB + " /other/PLV-BBS.EXE\n" + kDigestB + " /w/PLV-BBS.EXE\n");
}

TEST_F(HelpApprovalsTest, TheFileAndItsDirectoriesArePrivate) {
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).ok);
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(dir.Path("state/plv-edit")), 0700u);
  EXPECT_EQ(ModeOf(dir.Path("state")), 0700u);
  std::filesystem::directory_iterator entries(dir.Path("state/plv-edit"));
  EXPECT_EQ(std::distance(entries, {}), 1) << "no temporary file is left";
}

TEST_F(HelpApprovalsTest, ANameCannotForgeAnotherLine) {
  // A directory name holding a line end and a digest must not approve that digest elsewhere.
  const std::string forged = "/tmp/x\n" + kDigestB + " /w/PLV-BBS.EXE";
  ASSERT_TRUE(RecordApproval(file, forged, kDigestA).ok);
  EXPECT_EQ(LookUpApproval(file, "/w/PLV-BBS.EXE", kDigestB), Approval::kUnknown);
  EXPECT_EQ(LookUpApproval(file, forged, kDigestA), Approval::kApproved);
  EXPECT_EQ(ReadFile(file), kDigestA + " /tmp/x\\n" + kDigestB + " /w/PLV-BBS.EXE\n");
}

TEST_F(HelpApprovalsTest, AFileOthersMayWriteApprovesNothing) {
  ASSERT_TRUE(RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA).ok);
  for (const mode_t mode : {0620, 0602}) {
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
    EXPECT_EQ(LookUpApproval(file, "/w/PLV-BBS.EXE", kDigestA), Approval::kUnknown) << mode;
  }
}

TEST_F(HelpApprovalsTest, AFailedRecordSaysWhy) {
  WriteFile(dir.Path("state"), "a file where the directory should be");
  const SaveResult result = RecordApproval(file, "/w/PLV-BBS.EXE", kDigestA);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_FALSE(RecordApproval("", "/w/PLV-BBS.EXE", kDigestA).ok);
}

}  // namespace
}  // namespace app
