/* spawn_time -- how long a command runs, timed from C: posix_spawn to the end of waitpid.
 *
 * A C launcher adds ~0.1 ms to a run; a Python or shell loop would add more and make the
 * command look slower than it is.
 *
 * usage: spawn_time [-d DIR] -- CMD ARGS...   (stdout and stderr go to /dev/null)
 * Output: "ms <milliseconds>"; exit status 1 when the command could not run or failed.
 * Build: gcc -O2 -o spawn_time spawn_time.c
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "spawn_timing.h"

int main(int argc, char** argv) {
  int first = 1;
  if (first + 1 < argc && strcmp(argv[first], "-d") == 0) {
    if (chdir(argv[first + 1]) != 0) return perror("chdir"), 1;
    first += 2;
  }
  if (first < argc && strcmp(argv[first], "--") == 0) ++first;
  if (first >= argc) return fprintf(stderr, "usage: see the head of spawn_time.c\n"), 2;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const double start = now_ms();
  pid_t pid;
  if (posix_spawnp(&pid, argv[first], &actions, NULL, argv + first, environ) != 0) return 1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return 1;
  const double ms = now_ms() - start;
  posix_spawn_file_actions_destroy(&actions);
  printf("ms %.3f\n", ms);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
