/*
 * Checks the list of paths where the flag catalogue is looked for, computed from a program
 * directory and environment settings passed in as plain values. The process's own environment is
 * not changed, so the cases do not depend on each other or on the machine.
 */
#include "app/formats/catalogue_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

TEST(CataloguePlaces, BesideTheProgramThenUserThenSystemSettings) {
  const struct {
    const char* what;
    // Ends with a slash when not empty, as the file name is joined straight to it: "./" gives
    // "./BBSFLAGS".
    std::string programDir;
    // Entries have the form NAME=value, and their order does not decide the order of the places:
    // HOME stands between the two XDG variables in one case.
    std::vector<std::string> environment;
    // Earlier places come first. From ":rel:/a::/b" just /a and /b remain, in that order, and a
    // trailing slash is not doubled.
    std::vector<std::string> places;
  } cases[] = {
      {"defaults",
       "/opt/plv/",
       {"HOME=/home/ann"},
       {"/opt/plv/BBSFLAGS", "/home/ann/.config/plv-edit/BBSFLAGS", "/etc/xdg/plv-edit/BBSFLAGS"}},
      {"program directory unknown: no place of its own, never the working directory",
       "",
       {"HOME=/home/ann/"},
       {"/home/ann/.config/plv-edit/BBSFLAGS", "/etc/xdg/plv-edit/BBSFLAGS"}},
      {"both variables set",
       "./",
       {"XDG_CONFIG_HOME=/cfg", "HOME=/home/ann", "XDG_CONFIG_DIRS=/site:/etc/xdg/"},
       {"./BBSFLAGS", "/cfg/plv-edit/BBSFLAGS", "/site/plv-edit/BBSFLAGS",
        "/etc/xdg/plv-edit/BBSFLAGS"}},
      {"empty and relative settings fall back or are left out",
       "/bin/",
       {"XDG_CONFIG_HOME=relative", "HOME=/root", "XDG_CONFIG_DIRS=:rel:/a::/b"},
       {"/bin/BBSFLAGS", "/root/.config/plv-edit/BBSFLAGS", "/a/plv-edit/BBSFLAGS",
        "/b/plv-edit/BBSFLAGS"}},
      {"empty variables count as unset",
       "/bin/",
       {"XDG_CONFIG_HOME=", "XDG_CONFIG_DIRS=", "HOME=/h"},
       {"/bin/BBSFLAGS", "/h/.config/plv-edit/BBSFLAGS", "/etc/xdg/plv-edit/BBSFLAGS"}},
      {"no home", "/bin/", {"HOME="}, {"/bin/BBSFLAGS", "/etc/xdg/plv-edit/BBSFLAGS"}},
      {"a relative home names no place in the working directory",
       "/bin/",
       {"HOME=rel/home"},
       {"/bin/BBSFLAGS", "/etc/xdg/plv-edit/BBSFLAGS"}},
      {"a name that only starts like the variable is another variable",
       "/bin/",
       {"HOMEDIR=/x", "XDG_CONFIG_HOMES=/y"},
       {"/bin/BBSFLAGS", "/etc/xdg/plv-edit/BBSFLAGS"}},
  };
  for (const auto& c : cases) {
    // Whole lists are compared, so a surplus place or a wrong order fails like a missing one.
    EXPECT_EQ(CataloguePlaces(c.programDir, c.environment), c.places) << c.what;
  }
}

}  // namespace
}  // namespace app
