#include "app/help/help_trust.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "app/help/help_approvals.h"
#include "app/run/function_keys.h"
#include "support/scripted_backend.h"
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
  HelpTrustTest() { session.environment = {"XDG_STATE_HOME=" + dir.Path("state")}; }

  // The probe with a user who answers `answer`; the questions asked are kept.
  void Probe(bool answer) {
    ProbeHelpProgram(session, console, [&](const std::string& description) {
      questions.push_back(description);
      return answer;
    });
  }
  std::string Approvals() { return ReadFile(ApprovalsFile(session.environment)); }

  ScratchDir dir;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  Session session;
  std::vector<std::string> questions;
};

TEST_F(HelpTrustTest, ANewProgramRunsOnlyAfterYesAndIsThenRemembered) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);

  Probe(false);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].rfind("./PLV-BBS.EXE is new: owner ", 0), 0u) << questions[0];
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_FALSE(session.helpAvailable);
  EXPECT_FALSE(Exists(ApprovalsFile(session.environment))) << "no answer is recorded";
  HandleGlobalKey(session, console, kit::key::kF1);
  EXPECT_FALSE(Exists("help-ran.txt")) << "F1 does nothing after no";
  EXPECT_EQ(backend.releases, 0);

  Probe(true);  // the next run
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n") << "yes runs it at once";
  EXPECT_TRUE(session.helpAvailable);
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  EXPECT_EQ(Approvals(), program.digest() + " " + program.path() + "\n");

  Session later;  // a run after that one: no question, it runs
  later.environment = session.environment;
  ProbeHelpProgram(later, console, [&](const std::string&) {
    ADD_FAILURE() << "asked about an approved program";
    return false;
  });
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\nran\n");
  EXPECT_TRUE(later.helpAvailable);
}

TEST_F(HelpTrustTest, ChangedContentIsAskedAboutAgain) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  Probe(true);
  WriteFile(kHelpProgramName, "#!/bin/sh\necho changed >> help-ran.txt\n", 0755);
  Session next;
  next.environment = session.environment;
  ProbeHelpProgram(next, console, [&](const std::string& description) {
    questions.push_back(description);
    return false;
  });
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].rfind("./PLV-BBS.EXE has changed: owner ", 0), 0u) << questions[1];
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n");
  EXPECT_FALSE(next.helpAvailable);
}

TEST_F(HelpTrustTest, ContentWrittenInPlaceWhileTheUserIsAskedNeverRuns) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  ProbeHelpProgram(session, console, [](const std::string&) {
    WriteFile(kHelpProgramName, "#!/bin/sh\necho in-place >> help-ran.txt\n", 0755);
    return true;
  });
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n") << "what was described runs, nothing else";
  HandleGlobalKey(session, console, kit::key::kF1);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\nran\n");
}

TEST_F(HelpTrustTest, RewrittenInPlaceWhileItStartsOnlyTheApprovedContentRuns) {
  const std::string approved = "#!/bin/sh\necho A >> help-ran.txt\n";
  const std::string other = "#!/bin/sh\necho B >> help-ran.txt\n";
  WriteFile(kHelpProgramName, approved, 0755);
  Probe(true);
  std::remove("help-ran.txt");

  // A helper that may write the file rewrites it in place, over and over, as it starts.
  const pid_t helper = fork();
  if (helper == 0) {
    const int fd = open(kHelpProgramName, O_WRONLY);
    for (;;)
      for (const std::string* content : {&other, &approved})
        if (pwrite(fd, content->data(), content->size(), 0) < 0) _exit(1);
  }
  ASSERT_GT(helper, 0);
  int asked = 0;
  for (int round = 0; round < 100; ++round) {
    Session next;
    next.environment = session.environment;
    ProbeHelpProgram(next, console, [&](const std::string&) {
      ++asked;
      return false;
    });
  }
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
  const std::string ran = ReadFile("help-ran.txt");
  EXPECT_EQ(ran.find_first_not_of("A\n"), std::string::npos) << ran;
  EXPECT_EQ(ran.size() / 2 + static_cast<size_t>(asked), 100u) << "each start ran A or asked";
}

TEST_F(HelpTrustTest, WhereApprovalsCannotBeKeptEveryStartAsksAndTheNoteSaysWhy) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  ASSERT_EQ(mkdir(dir.Path("open").c_str(), 0777), 0);
  ASSERT_EQ(chmod(dir.Path("open").c_str(), 0777), 0);
  session.environment = {"XDG_STATE_HOME=" + dir.Path("open/state")};
  Probe(true);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n") << "yes runs it all the same";
  EXPECT_EQ(session.exitNote,
            "approvals of help programs are neither read nor written, so ./PLV-BBS.EXE is asked "
            "about at every start: " +
                dir.Path("open") + " may be written by others");
  EXPECT_FALSE(Exists(dir.Path("open/state"))) << "nothing is made there";

  Session next;
  next.environment = session.environment;
  ProbeHelpProgram(next, console, [&](const std::string& description) {
    questions.push_back(description);
    return false;
  });
  EXPECT_EQ(questions.size(), 2u) << "asked again";
  EXPECT_EQ(next.exitNote, session.exitNote);
}

TEST_F(HelpTrustTest, AProgramTheChecksRefuseIsNeverAskedAbout) {
  for (const mode_t mode : {0775, 0757}) {
    WriteFile(kHelpProgramName, kHelpScript, mode);
    Probe(true);
  }
  std::remove(kHelpProgramName);
  Probe(true);
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(Exists("help-ran.txt"));
  EXPECT_FALSE(session.helpAvailable);
}

TEST_F(HelpTrustTest, F1RunsTheApprovedFileNotOneSwappedInLater) {
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  Probe(true);
  WriteFile("other", "#!/bin/sh\necho swapped >> help-ran.txt\n", 0755);
  ASSERT_EQ(rename("other", kHelpProgramName), 0);

  HandleGlobalKey(session, console, kit::key::kF1);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\nran\n");
}

TEST_F(HelpTrustTest, AnApprovedProgramThatAppearsLaterRunsOnF1) {
  Probe(true);  // none at start-up
  WriteFile(kHelpProgramName, kHelpScript, 0755);
  HandleGlobalKey(session, console, kit::key::kF1);
  EXPECT_FALSE(Exists("help-ran.txt")) << "not approved: nobody is asked on the editor's screen";
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(
      RecordApproval(ApprovalsFile(session.environment), program.path(), program.digest()).ok);
  HandleGlobalKey(session, console, kit::key::kF1);
  EXPECT_EQ(ReadFile("help-ran.txt"), "ran\n");
  EXPECT_TRUE(session.helpAvailable);
  EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace app
