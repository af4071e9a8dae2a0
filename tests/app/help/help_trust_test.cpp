/*
 * Follows the decision whether a help program may run, from the probe at start-up to F1.
 * ProbeHelpProgram opens the file, looks up its path and digest among the recorded approvals and
 * calls the question callback only if that content is not approved there; a yes leaves the program
 * held and is recorded where approvals can be kept. HoldApprovedHelpProgram asks nobody: it keeps
 * a program already held or takes one that has been approved by now. Within a test the runs share
 * the approvals file named by environment, and a fresh HelpProgram plays the part of another run.
 */
#include "app/help/help_trust.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "app/help/help_approvals.h"
#include "app/system/child_programs.h"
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
  // The list is built from dir, so dir has to stay declared before environment.
  HelpTrustTest() : environment{"XDG_STATE_HOME=" + dir.Path("state")} {}

  // The probe of a run holding `program`, with a user who answers `answer`; the questions
  // asked are kept.
  bool Probe(HelpProgram& program, bool answer) {
    // The callback notes each description, so the length of questions tells how often the user was
    // asked.
    return ProbeHelpProgram(
        program, environment,
        [&](const std::string& description) {
          questions.push_back(description);
          return answer;
        },
        exitNote);
  }
  bool Probe(bool answer) { return Probe(held, answer); }
  std::string Approvals() { return ReadFile(ApprovalsFile(environment)); }

  ScratchDir dir;
  std::vector<std::string> environment;
  HelpProgram held;
  std::vector<std::string> questions;
  std::string exitNote;
};

// Runs the held copy as F1 does; what it wrote to help-ran.txt since the last call.
std::string RunHeld(const HelpProgram& program) {
  std::remove("help-ran.txt");
  RunProgramFile({}, program.fd(), kShownHelpProgramName);
  return ReadFile("help-ran.txt");
}

TEST_F(HelpTrustTest, ANewProgramIsHeldOnlyAfterYesAndIsThenRemembered) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);

  EXPECT_FALSE(Probe(false));
  ASSERT_EQ(questions.size(), 1u);
  // With position 0, rfind can match only at the start, so this tests the prefix and leaves owner,
  // size and time open.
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
  EXPECT_TRUE(ProbeHelpProgram(
      later, environment,
      [&](const std::string&) {
        ADD_FAILURE() << "asked about an approved program";
        return false;
      },
      exitNote));
  EXPECT_EQ(exitNote, "");
  EXPECT_TRUE(later.IsOpen());
}

TEST_F(HelpTrustTest, ChangedContentIsAskedAboutAgain) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  ASSERT_TRUE(Probe(true));
  // The path is now on record with another digest, hence "has changed" below instead of "is new".
  WriteFile(kHelpProgramName, "#!/bin/sh\necho changed >> help-ran.txt\n", 0755);
  HelpProgram next;
  EXPECT_FALSE(Probe(next, false));
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].rfind("./PLV-BBS.EXE has changed: owner ", 0), 0u) << questions[1];
  EXPECT_FALSE(next.IsOpen());
}

TEST_F(HelpTrustTest, ContentWrittenInPlaceWhileTheUserIsAskedNeverRuns) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  EXPECT_TRUE(ProbeHelpProgram(
      held, environment,
      [](const std::string&) {
        // The write falls between the description and the answer, so the copy must have been taken
        // before the question.
        WriteFile(kHelpProgramName, "#!/bin/sh\necho in-place >> help-ran.txt\n", 0755);
        return true;
      },
      exitNote));
  EXPECT_EQ(RunHeld(held), "ran\n") << "what was described runs, nothing else";
}

TEST_F(HelpTrustTest, RewrittenInPlaceWhileItStartsOnlyTheApprovedContentRuns) {
  const std::string approved = "#!/bin/sh\necho A >> help-ran.txt\n";
  // Both scripts have the same length, so pwrite at offset 0 replaces one with the other and
  // leaves no remains of a longer text.
  const std::string other = "#!/bin/sh\necho B >> help-ran.txt\n";
  WriteFile(kHelpProgramName, approved, 0755);
  ASSERT_TRUE(Probe(true));

  // A helper that may write the file rewrites it in place, over and over, as it starts.
  const pid_t helper = fork();
  if (helper == 0) {
    // The child loops until it is killed and must not return into the test. _exit ends it without
    // running the destructors it inherited, such as that of the scratch directory.
    const int fd = open(kHelpProgramName, O_WRONLY);
    for (;;)
      for (const std::string* content : {&other, &approved})
        if (pwrite(fd, content->data(), content->size(), 0) < 0) _exit(1);
  }
  ASSERT_GT(helper, 0);
  int asked = 0;
  std::string ran;
  for (int round = 0; round < 100; ++round) {
    HelpProgram next;
    const bool heldNow = ProbeHelpProgram(
        next, environment,
        [&](const std::string&) {
          ++asked;
          return false;
        },
        exitNote);
    if (heldNow) ran += RunHeld(next);
  }
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
  EXPECT_EQ(ran.find_first_not_of("A\n"), std::string::npos) << ran;
  // A run adds the two bytes of "A\n", and a refused round adds one to asked. With 60 runs and 40
  // questions that is 120 / 2 + 40 = 100; a start that neither ran nor asked would make the sum
  // fall short.
  EXPECT_EQ(ran.size() / 2 + static_cast<size_t>(asked), 100u) << "each start ran A or asked";
}

TEST_F(HelpTrustTest, WhereApprovalsCannotBeKeptEveryStartAsksAndTheNoteSaysWhy) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  ASSERT_EQ(mkdir(dir.Path("open").c_str(), 0777), 0);
  // The mode given to mkdir is cut down by the umask, for example to 0755 with 022, while chmod
  // sets the bits as given.
  ASSERT_EQ(chmod(dir.Path("open").c_str(), 0777), 0);
  environment = {"XDG_STATE_HOME=" + dir.Path("open/state")};
  EXPECT_TRUE(Probe(true)) << "yes holds it all the same";
  EXPECT_EQ(exitNote,
            "approvals of help programs are neither read nor written, so ./PLV-BBS.EXE is asked "
            "about at every start: " +
                dir.Path("open") + " may be written by others");
  EXPECT_FALSE(Exists(dir.Path("open/state"))) << "nothing is made there";

  HelpProgram next;
  exitNote.clear();
  EXPECT_FALSE(Probe(next, false));
  EXPECT_EQ(questions.size(), 2u) << "asked again";
  EXPECT_NE(exitNote, "");
}

TEST_F(HelpTrustTest, AProgramTheChecksRefuseIsNeverAskedAbout) {
  // The answer would be yes, so a refusal here comes from the file checks alone.
  for (const mode_t mode : {mode_t{0775}, mode_t{0757}}) {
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
  // Both files exist at once before the rename, so their inode numbers differ, and an equal number
  // later means the first file is still the one held.
  const ino_t approved = held.info().st_ino;
  WriteFile("other", "#!/bin/sh\necho swapped >> help-ran.txt\n", 0755);
  ASSERT_EQ(rename("other", kHelpProgramName), 0);

  EXPECT_TRUE(HoldApprovedHelpProgram(held, environment));
  EXPECT_EQ(held.info().st_ino, approved);

  // Written over in place: F1 still has the copy that was approved.
  WriteFile(kHelpProgramName, "#!/bin/sh\necho in-place >> help-ran.txt\n", 0755);
  EXPECT_TRUE(HoldApprovedHelpProgram(held, environment));
  EXPECT_EQ(RunHeld(held), "ran\n");
}

TEST_F(HelpTrustTest, AnApprovedProgramThatAppearsLaterIsTakenOnF1) {
  EXPECT_FALSE(Probe(true));  // none at start-up
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  EXPECT_FALSE(HoldApprovedHelpProgram(held, environment))
      << "not approved: nobody is asked on the editor's screen";
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  // Stands for a yes given in another run: the approval is stored under the same path and digest
  // that the lookup on F1 will use.
  ASSERT_TRUE(RecordApproval(ApprovalsFile(environment), program.path(), program.digest()).Saved());
  EXPECT_TRUE(HoldApprovedHelpProgram(held, environment));
  EXPECT_EQ(held.digest(), program.digest());
  EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace app
