/* spawn_timing.h -- timing one run of a command from C, for the benchmark tools that set
 * plv-edit beside a standard command: spawned with posix_spawnp, timed from the spawn to the
 * end of waitpid with CLOCK_MONOTONIC, stdout on /dev/null. A C launcher adds the same small
 * cost to both; a shell or Python loop would add more and compress the ratio. The helpers are
 * static inline, so each tool takes only what it uses. */
#ifndef PLV_BENCH_SPAWN_TIMING_H
#define PLV_BENCH_SPAWN_TIMING_H

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static inline double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* One run of argv (argv[0] a path, or a name looked up in PATH) with stdout on /dev/null;
 * its time in ms, or -1 when it failed. */
static inline double run(char* const argv[]) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const double start = now_ms();
  pid_t pid;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, NULL, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1;
  const double took = now_ms() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

static inline int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* The q-quantile (0 to 1) of the n times, which it sorts. */
static inline double quantile(double* xs, int n, double q) {
  qsort(xs, (size_t)n, sizeof *xs, by_value);
  return xs[(int)(q * (n - 1) + 0.5)];
}

#endif
