#include "app/help/help_trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "app/help/help_approvals.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::Exists;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

constexpr char kHelpScript[] = "#!/bin/sh\necho ran >> help-ran.txt\n";

class HelpTrustTest : public ::testing::Test {
 protected:
  HelpTrustTest() : environment{"XDG_STATE_HOME=" + dir.Path("state")} {}

  // The probe of a run holding `program`, with a user who answers `answer`; the questions
  // asked are kept.
  bool Probe(HelpProgram& program, bool answer) {
    return ProbeHelpProgram(program, environment, [&](const std::string& description) {
      questions.push_back(description);
      return answer;
    });
  }
  bool Probe(bool answer) { return Probe(held, answer); }
  std::string Approvals() { return ReadFile(ApprovalsFile(environment)); }

  ScratchDir dir;
  std::vector<std::string> environment;
  HelpProgram held;
  std::vector<std::string> questions;
};

TEST_F(HelpTrustTest, ANewProgramIsHeldOnlyAfterYesAndIsThenRemembered) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);

  EXPECT_FALSE(Probe(false));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].rfind("./PLV-BBS.EXE is new: owner ", 0), 0u) << questions[0];
  EXPECT_FALSE(held.IsOpen());
  EXPECT_FALSE(Exists(ApprovalsFile(environment))) << "no answer is recorded";
  EXPECT_FALSE(HoldApprovedHelpProgram(held, environment)) << "F1 may not run it after no";

  EXPECT_TRUE(Probe(true));  // the next run
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_TRUE(held.IsOpen());
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  EXPECT_EQ(Approvals(), program.digest() + " " + program.path() + "\n");

  HelpProgram later;  // a run after that one: no question, it may run
  EXPECT_TRUE(ProbeHelpProgram(later, environment, [&](const std::string&) {
    ADD_FAILURE() << "asked about an approved program";
    return false;
  }));
  EXPECT_TRUE(later.IsOpen());
}

TEST_F(HelpTrustTest, ChangedContentIsAskedAboutAgain) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  ASSERT_TRUE(Probe(true));
  WriteFile(kHelpProgramName, "#!/bin/sh\necho changed >> help-ran.txt\n", 0755);
  HelpProgram next;
  EXPECT_FALSE(Probe(next, false));
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].rfind("./PLV-BBS.EXE has changed: owner ", 0), 0u) << questions[1];
  EXPECT_FALSE(next.IsOpen());
}

TEST_F(HelpTrustTest, ContentChangedInPlaceWhileTheUserIsAskedIsNotHeld) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  EXPECT_FALSE(ProbeHelpProgram(held, environment, [](const std::string&) {
    WriteFile(kHelpProgramName, "#!/bin/sh\necho in-place >> help-ran.txt\n", 0755);
    return true;
  }));
  EXPECT_FALSE(held.IsOpen());
}

TEST_F(HelpTrustTest, AProgramTheChecksRefuseIsNeverAskedAbout) {
  for (const mode_t mode : {0775, 0757}) {
    WriteFile(kHelpProgramName, kHelpScript, mode);
    EXPECT_FALSE(Probe(true)) << mode;
  }
  std::remove(kHelpProgramName);
  EXPECT_FALSE(Probe(true));
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(held.IsOpen());
}

TEST_F(HelpTrustTest, F1KeepsTheApprovedFileNotOneSwappedInLater) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  ASSERT_TRUE(Probe(true));
  const ino_t approved = held.info().st_ino;
  WriteFile("other", "#!/bin/sh\necho swapped >> help-ran.txt\n", 0755);
  ASSERT_EQ(rename("other", kHelpProgramName), 0);

  EXPECT_TRUE(HoldApprovedHelpProgram(held, environment));
  EXPECT_EQ(held.info().st_ino, approved);

  // Written over in place, the approved file is no longer what was approved: it is let go.
  HelpProgram inPlace;
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  ASSERT_TRUE(Probe(inPlace, true));
  WriteFile(kHelpProgramName, "#!/bin/sh\necho in-place >> help-ran.txt\n", 0755);
  EXPECT_FALSE(HoldApprovedHelpProgram(inPlace, environment));
  EXPECT_FALSE(inPlace.IsOpen());
}

TEST_F(HelpTrustTest, AnApprovedProgramThatAppearsLaterIsTakenOnF1) {
  EXPECT_FALSE(Probe(true));  // none at start-up
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  EXPECT_FALSE(HoldApprovedHelpProgram(held, environment))
      << "not approved: nobody is asked on the editor's screen";
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(RecordApproval(ApprovalsFile(environment), program.path(), program.digest()).ok);
  EXPECT_TRUE(HoldApprovedHelpProgram(held, environment));
  EXPECT_EQ(held.digest(), program.digest());
  EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace app
