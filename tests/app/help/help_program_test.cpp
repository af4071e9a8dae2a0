/*
 * Checks which files HelpProgram::Open accepts, and that what it accepted is exactly what runs
 * later. Open judges the file's type, owner, write bits, size and first line as well as the
 * directory around it, and then holds a sealed copy along with path, digest and file information.
 * RunProgramFile starts a program from that descriptor, so a later change to the name or the file
 * has no effect. The scripts write to ran.txt in the scratch directory, and its text tells which
 * version was executed.
 */
#include "app/help/help_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/help/content_digest.h"
#include "app/system/child_programs.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::CaptureFd;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

constexpr char kScript[] = "#!/bin/sh\necho checked >> ran.txt\n";
constexpr uid_t kNobody = 65534;

class HelpProgramTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

TEST_F(HelpProgramTest, OnlyAPrivateRegularFileIsOpened) {
  struct Case {
    const char* what;
    mode_t mode;
    bool opened;
  } cases[] = {
      {"owner-writable only", 0755, true}, {"read-only", 0555, true},
      {"group-writable", 0775, false},     {"others-writable", 0757, false},
      {"writable by all", 0777, false},
  };
  for (const Case& c : cases) {
    WriteFile(kHelpProgramName, kScript, c.mode);
    EXPECT_EQ(HelpProgram::Open(kHelpProgramName).IsOpen(), c.opened) << c.what;
  }
  std::remove(kHelpProgramName);

  WriteFile("target", kScript, 0755);
  ASSERT_EQ(symlink("target", "link"), 0);
  EXPECT_FALSE(HelpProgram::Open("link").IsOpen()) << "symbolic link";
  ASSERT_EQ(mkdir("dir", 0755), 0);
  EXPECT_FALSE(HelpProgram::Open("dir").IsOpen()) << "directory";
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a blocking
  // open would stall the test instead of failing it.
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  EXPECT_FALSE(HelpProgram::Open("fifo").IsOpen()) << "FIFO (and the open must not hang)";
  EXPECT_FALSE(HelpProgram::Open("missing").IsOpen());

  if (geteuid() == 0) {
    WriteFile("foreign", kScript, 0755);
    ASSERT_EQ(chown("foreign", kNobody, kNobody), 0);
    EXPECT_FALSE(HelpProgram::Open("foreign").IsOpen()) << "owned by another user";
  }
}

TEST_F(HelpProgramTest, ADirectoryOthersMayWriteIsRefusedUnlessStickyAndOurs) {
  // The file itself is 0755 in each case, so the directory alone decides. Write permission on a
  // directory lets its holder rename or remove names in it. The sticky bit limits that to the
  // owner of the file, the owner of the directory and root, which is why a sticky directory of
  // another user is still refused.
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;  // -1: the user's own
    bool opened;
  } cases[] = {
      {"private", 0700, static_cast<uid_t>(-1), true},
      {"group-writable", 0770, static_cast<uid_t>(-1), true},
      {"writable by all", 0777, static_cast<uid_t>(-1), false},
      {"sticky, writable by all, ours", 01777, static_cast<uid_t>(-1), true},
      {"sticky, writable by all, another user's", 01777, kNobody, false},
  };
  for (const Case& c : cases) {
    if (c.owner != static_cast<uid_t>(-1) && geteuid() != 0) continue;  // needs chown
    SCOPED_TRACE(c.what);
    test_support::TempDir inner;
    ASSERT_EQ(chdir(inner.path().c_str()), 0);
    WriteFile(kHelpProgramName, kScript, 0755);
    ASSERT_EQ(chmod(".", c.mode), 0);
    if (c.owner != static_cast<uid_t>(-1)) {
      ASSERT_EQ(chown(".", c.owner, c.owner), 0);
    }
    EXPECT_EQ(HelpProgram::Open(kHelpProgramName).IsOpen(), c.opened);
    // Step out of inner before its lifetime ends with this round, back to where relative names
    // belong.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
}

TEST_F(HelpProgramTest, KnowsItsPathAndTheDigestOfItsContent) {
  WriteFile(kHelpProgramName, "abc", 0755);
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(program.IsOpen());
  EXPECT_EQ(program.path(), dir.Path(kHelpProgramName));
  // The SHA-256 test vector of FIPS 180-2 for "abc".
  EXPECT_EQ(program.digest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(program.info().st_size, 3);
  EXPECT_EQ(ContentDigest(program.fd()).value_or(""), program.digest())
      << "digest again from the start";
  EXPECT_EQ(fcntl(program.fd(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << "no other child gets it";
}

TEST_F(HelpProgramTest, TheCheckedFileRunsEvenWhenAnotherIsPutUnderItsName) {
  WriteFile(kHelpProgramName, kScript, 0755);
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(program.IsOpen());
  WriteFile("other", "#!/bin/sh\necho other >> ran.txt\n", 0755);
  ASSERT_EQ(rename("other", kHelpProgramName), 0);

  RunProgramFile({}, program.fd(), "./PLV-BBS.EXE");
  EXPECT_EQ(ReadFile("ran.txt"), "checked\n");
}

TEST_F(HelpProgramTest, WhatRunsIsTheSealedCopyThatWasHashed) {
  WriteFile(kHelpProgramName, kScript, 0755);
  const HelpProgram program = HelpProgram::Open(kHelpProgramName);
  ASSERT_TRUE(program.IsOpen());
  // Writing over the same inode would show through a descriptor of the file itself, so only a
  // separate copy can still give the old digest and run the old script.
  WriteFile(kHelpProgramName, "#!/bin/sh\necho changed >> ran.txt\n", 0755);  // same inode

  EXPECT_EQ(ContentDigest(program.fd()).value_or(""), program.digest());
  RunProgramFile({}, program.fd(), "./PLV-BBS.EXE");
  EXPECT_EQ(ReadFile("ran.txt"), "checked\n");
  const int seals = fcntl(program.fd(), F_GET_SEALS);
  // F_SEAL_SEAL fixes the set of seals, and the other three fix content and length. The mask
  // allows further seals to be present.
  EXPECT_EQ(seals & (F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL),
            F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
  EXPECT_LT(pwrite(program.fd(), "x", 1, 0), 0) << "the copy cannot be written";
}

TEST_F(HelpProgramTest, AFileLargerThan16MiBIsNoHelpProgram) {
  struct Case {
    off_t size;
    // The limit itself is still accepted and one byte more is not. The last size, 10,737,418,240
    // bytes, does not fit a 32-bit int, hence off_t{10} at the head of the product.
    bool opened;
  } cases[] = {{kLargestHelpProgram, true},
               {kLargestHelpProgram + 1, false},
               {off_t{10} * 1024 * 1024 * 1024, false}};  // sparse: costs no disk
  for (const Case& c : cases) {
    WriteFile(kHelpProgramName, "", 0755);
    ASSERT_EQ(truncate(kHelpProgramName, c.size), 0);
    const HelpProgram program = HelpProgram::Open(kHelpProgramName);
    EXPECT_EQ(program.IsOpen(), c.opened) << c.size;
    if (program.IsOpen()) {
      EXPECT_EQ(program.info().st_size, c.size);
    }
  }
}

TEST_F(HelpProgramTest, AHashBangInterpreterMustBeAnAbsolutePath) {
  // Blanks after #! are skipped, and the interpreter must then start with a slash. In the last
  // case the line ends before a path appears, and the /bin/sh on the next line does not count. A
  // file without #! passes.
  struct Case {
    std::string firstLine;
    bool opened;
  } cases[] = {
      {"#!/bin/sh", true},         {"#! /bin/sh", true},  {"#!\t/usr/bin/env sh", true},
      {"echo no hash-bang", true}, {"#!./interp", false}, {"#!interp", false},
      {"#! sh -e", false},         {"#!", false},         {"#! \n/bin/sh", false},
  };
  for (const Case& c : cases) {
    WriteFile(kHelpProgramName, c.firstLine + "\necho >> ran.txt\n", 0755);
    EXPECT_EQ(HelpProgram::Open(kHelpProgramName).IsOpen(), c.opened) << c.firstLine;
  }
}

TEST_F(HelpProgramTest, RunsScriptsWithAndWithoutHashBangAndBinaries) {
  struct Case {
    const char* what;
    std::string content;
    std::string ran;
  } cases[] = {
      {"#! script", "#!/bin/sh\necho \"hash-bang $MARK\" > ran.txt\n", "hash-bang set\n"},
      {"plain shell script", "echo \"plain $MARK\" > ran.txt\n", "plain set\n"},
  };
  for (const Case& c : cases) {
    std::remove("ran.txt");
    WriteFile(kHelpProgramName, c.content, 0755);
    const HelpProgram program = HelpProgram::Open(kHelpProgramName);
    ASSERT_TRUE(program.IsOpen()) << c.what;
    RunProgramFile({"MARK=set"}, program.fd(), "./PLV-BBS.EXE");
    EXPECT_EQ(ReadFile("ran.txt"), c.ran) << c.what;
  }

  // A binary gets the name and the environment it is given: env prints the environment.
  const int fd = open("/usr/bin/env", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    CaptureFd out(STDOUT_FILENO);
    // RunProgramFile needs only a descriptor, so env is opened directly. The exact match shows
    // that the child gets the given list and nothing from the test's own environment.
    RunProgramFile({"MARK=binary"}, fd, "./PLV-BBS.EXE");
    EXPECT_EQ(out.Text(), "MARK=binary\n");
  }
  close(fd);
}

}  // namespace
}  // namespace app
