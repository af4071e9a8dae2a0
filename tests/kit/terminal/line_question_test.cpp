#include "kit/terminal/line_question.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <future>

namespace kit {
namespace {

// A pseudo-terminal of the test's own in its normal (line) mode: the question is asked on
// its slave end; the master end types and sees what the terminal shows.
class LineQuestionTest : public ::testing::Test {
 protected:
  LineQuestionTest() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
      slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~LineQuestionTest() override {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Reads what the terminal shows until it holds text (true) or 5 s pass.
  bool ShownSoon(const std::string& text) {
    for (int i = 0; i < 100 && shown.find(text) == std::string::npos; ++i) {
      pollfd ready = {master, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<size_t>(n));
    }
    return shown.find(text) != std::string::npos;
  }

  int master = -1;
  int slave = -1;
  std::string shown;
};

TEST_F(LineQuestionTest, KeysTypedBeforeTheQuestionDoNotAnswerIt) {
  ASSERT_GE(slave, 0);
  Type("y\r");  // typed in one go with the command that started the program
  ASSERT_TRUE(ShownSoon("y")) << "the terminal took the keys";
  auto answer = std::async(std::launch::async, [&] { return AskLine(slave, "Go? ", 16); });
  ASSERT_TRUE(ShownSoon("Go? "));
  Type("no\r");
  EXPECT_EQ(answer.get(), std::optional<std::string>("no"));
}

TEST_F(LineQuestionTest, KeepsAtMostTheLongestAndReadsOneLine) {
  ASSERT_GE(slave, 0);
  auto answer = std::async(std::launch::async, [&] { return AskLine(slave, "Go? ", 4); });
  ASSERT_TRUE(ShownSoon("Go? "));
  Type("abcdefgh\rnext\r");
  EXPECT_EQ(answer.get(), std::optional<std::string>("abcd"));
  char rest[8] = {};
  EXPECT_EQ(read(slave, rest, sizeof rest - 1), 5) << "the next line is left for the next reader";
  EXPECT_STREQ(rest, "next\n");
}

}  // namespace
}  // namespace kit
