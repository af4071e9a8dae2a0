#include "app/help/approval_prompt.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

namespace app {
namespace {

TEST(ApprovalPromptTest, OnlyYAndYesInAnyCaseApprove) {
  for (const char* yes : {"y", "Y", "yes", "YES", "Yes", "yEs"})
    EXPECT_TRUE(IsApprovingAnswer(yes)) << yes;
  for (const char* no : {"", "n", "no", "ye", "yess", " y", "y ", "yes!", "oui", "\033y", "1"})
    EXPECT_FALSE(IsApprovingAnswer(no)) << no;
}

TEST(ApprovalPromptTest, TheDescriptionNamesOwnerSizeAndTime) {
  struct stat info {};
  info.st_uid = 0;
  info.st_size = 1234;
  std::tm parts{};
  parts.tm_year = 2024 - 1900;
  parts.tm_mon = 2;
  parts.tm_mday = 5;
  parts.tm_hour = 14;
  parts.tm_min = 7;
  parts.tm_isdst = -1;
  info.st_mtime = std::mktime(&parts);  // local time, as it is shown

  EXPECT_EQ(DescribeHelpProgram("./PLV-BBS.EXE", info, false),
            "./PLV-BBS.EXE is new: owner root, 1234 bytes, modified 2024-03-05 14:07\n");
  EXPECT_EQ(DescribeHelpProgram("./PLV-BBS.EXE", info, true),
            "./PLV-BBS.EXE has changed: owner root, 1234 bytes, modified 2024-03-05 14:07\n");
  info.st_uid = 54321;  // no such user
  EXPECT_NE(DescribeHelpProgram("./PLV-BBS.EXE", info, false).find("owner uid 54321,"),
            std::string::npos);
}

// The terminal stands in as one end of a socket pair: what is written to it can be read at
// the other end, and what the user types is written there beforehand.
class AskTest : public ::testing::Test {
 protected:
  AskTest() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
  ~AskTest() override {
    close(ends[0]);
    close(ends[1]);
  }
  void Type(const std::string& text) {
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  std::string Shown() {
    char buffer[512];
    const ssize_t n = read(ends[1], buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
  }
  int ends[2] = {-1, -1};
};

TEST_F(AskTest, AsksInPlainLinesAndReadsOneLine) {
  struct Case {
    std::string typed;
    bool approved;
  } cases[] = {{"y\n", true},  {"YES\n", true}, {"\n", false},
               {"n\n", false}, {"y\r", true},   {"yes please\n", false}};
  for (const Case& c : cases) {
    Type(c.typed + "left for the editor\n");
    EXPECT_EQ(AskOnTerminal(ends[0], "first line\n"), c.approved) << c.typed;
    EXPECT_EQ(Shown(), "first line\nRun it now and on F1? [y/N] ");
    // Only one line is read: the next one stays for whoever reads next.
    char rest[32] = {};
    EXPECT_EQ(read(ends[0], rest, 20), 20);
    EXPECT_STREQ(rest, "left for the editor\n");
  }
}

TEST_F(AskTest, TheEndOfInputDoesNotApprove) {
  Type("y");
  shutdown(ends[1], SHUT_WR);
  EXPECT_FALSE(AskOnTerminal(ends[0], "first line\n"));
  EXPECT_EQ(Shown(), "first line\nRun it now and on F1? [y/N] \n");
}

}  // namespace
}  // namespace app
