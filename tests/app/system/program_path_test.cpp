#include "app/system/program_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace app {
namespace {

// A command name is looked up as a shell does: PATH in order, an empty entry for the working
// directory, only regular files that may be run.
TEST(SearchCommand, FindsTheProgramAsAShellWould) {
  const test_support::ScratchDir dir;
  for (const char* d : {"a", "b", "c", "d"}) ASSERT_EQ(mkdir(d, 0755), 0);
  test_support::WriteFile("a/tool", "not runnable", 0644);
  ASSERT_EQ(mkdir("b/tool", 0755), 0);  // a directory of that name
  test_support::WriteFile("c/tool", "#!/bin/sh\n", 0755);
  test_support::WriteFile("d/tool", "#!/bin/sh\n", 0755);
  test_support::WriteFile("tool", "#!/bin/sh\n", 0755);
  const std::string& here = dir.path();
  const struct {
    const char* what;
    std::string argv0;
    std::vector<std::string> environment;
    std::string path;
  } cases[] = {
      {"a path is taken as it is", "./x/plv-edit", {"PATH=/bin"}, "./x/plv-edit"},
      {"an absolute path too", "/opt/plv/plv-edit", {}, "/opt/plv/plv-edit"},
      {"first runnable regular file in PATH order",
       "tool",
       {"PATH=" + here + "/a:" + here + "/b:" + here + "/c:" + here + "/d"},
       here + "/c/tool"},
      {"relative entries stay relative", "tool", {"PATH=a:d/"}, "d/tool"},
      {"an empty entry is the working directory", "tool", {"PATH=a::d"}, "./tool"},
      {"a trailing colon is one too", "tool", {"PATH=a:"}, "./tool"},
      {"not found", "tool", {"PATH=" + here + "/a:" + here + "/b"}, ""},
      {"no name", "", {"PATH=d"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchCommand(c.argv0, c.environment), c.path) << c.what;
}

// Without PATH the system's default search path is used, so a program in /bin is found.
TEST(SearchCommand, UsesTheDefaultPathWithoutPath) {
  EXPECT_EQ(SearchCommand("sh", {}), "/bin/sh");
  EXPECT_EQ(SearchCommand("sh", {"HOME=/"}), "/bin/sh");
}

TEST(OwnProgramPath, NamesThisProgramsFile) {
  const std::string path = OwnProgramPath("whatever", {});
  struct stat own {
  }, named{};
  ASSERT_EQ(stat("/proc/self/exe", &own), 0);
  ASSERT_EQ(stat(path.c_str(), &named), 0) << path;
  EXPECT_EQ(own.st_ino, named.st_ino);
}

}  // namespace
}  // namespace app
