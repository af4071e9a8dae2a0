#include "kit/terminal/caps/terminfo_caps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

namespace kit {
namespace {

// The string without its padding, as tputs sends it to a terminal that needs none.
std::string WithoutPadding(std::string s) {
  for (size_t at; (at = s.find("$<")) != std::string::npos;) s.erase(at, s.find('>', at) - at + 1);
  return s;
}

// Loads a terminal type's entry in place of the one loaded before and reads its caps.
TerminfoCaps CapsOf(const char* term) {
  TERMINAL* before = cur_term;
  const int fd = open("/dev/null", O_WRONLY);
  int status = 0;
  EXPECT_EQ(setupterm(term, fd, &status), 0) << term;
  close(fd);
  if (before != nullptr && before != cur_term) del_curterm(before);
  return LoadTerminfoCaps();
}

// Param's own expansion of the common templates gives what tiparm gives, for every
// parameterised string the renderer uses, on every terminal type the tests cover.
TEST(TerminfoCaps, ParamExpandsLikeTiparm) {
  for (const char* term :
       {"xterm-256color", "xterm", "tmux-256color", "screen", "linux", "vt100"}) {
    const TerminfoCaps caps = CapsOf(term);
    EXPECT_FALSE(caps.cup.empty()) << term;
    for (const std::string* cap :
         {&caps.cup, &caps.hpa, &caps.vpa, &caps.cuu, &caps.cud, &caps.cuf, &caps.cub, &caps.ech,
          &caps.setaf, &caps.setab, &caps.setShape}) {
      if (cap->empty()) continue;
      for (int a : {0, 1, 7, 9, 15, 24, 79, 120}) {
        for (int b : {0, 1, 79}) {
          const std::string want = WithoutPadding(tiparm(cap->c_str(), a, b));
          EXPECT_EQ(Param(*cap, a, b), want) << term << " " << *cap << " " << a << "," << b;
        }
      }
    }
  }
}

// The keys come from the entry, each with the key it stands for; terminals differ in them.
TEST(TerminfoCaps, KeysAreTheEntrysOwn) {
  const struct {
    const char* term;
    std::pair<std::string, KeyCode> key;
  } cases[] = {
      {"xterm-256color", {"\x1bOA", key::kUp}},   {"xterm-256color", {"\x1b[24~", key::kF12}},
      {"xterm-256color", {"\x1b[2~", key::kIns}}, {"linux", {"\x1b[[A", key::kF1}},
      {"linux", {"\x1b[1~", key::kHome}},         {"linux", {"\x1b[3~", key::kDel}},
  };
  for (const auto& c : cases) {
    const TerminfoCaps caps = CapsOf(c.term);
    EXPECT_NE(std::find(caps.keys.begin(), caps.keys.end(), c.key), caps.keys.end())
        << c.term << " " << c.key.first.substr(1);
  }
}

}  // namespace
}  // namespace kit
