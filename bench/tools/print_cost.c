/* print_cost -- `plv-edit --print FILE` against `cat FILE`, timed side by side from C.
 *
 * Both commands run ROUNDS times, interleaved (one of each per round, the order alternating),
 * after a few rounds of warm-up, each spawned with posix_spawn and timed from the spawn to the
 * end of waitpid with CLOCK_MONOTONIC; stdout goes to /dev/null. FILE is a directory file with
 * every field and ten flags set, written into a fresh temporary directory. A C launcher adds
 * ~0.1 ms to each run, the same for both; a shell or Python loop would add more and compress
 * the ratio.
 *
 * usage: print_cost PLV-EDIT [ROUNDS]   (ROUNDS defaults to 300)
 * Output: the median and the 90th percentile of each, in ms, and the goal line
 *   "goal: --print within 1.5x cat: RATIO (met|MISSED)"; exit status 1 when missed.
 * Build: gcc -O2 -o print_cost print_cost.c
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "spawn_timing.h"

static const char kFile[] =
    "2.00\r\nThe Night Owl BBS of Example Town\r\n1-555-0100\r\n33600\r\n1-555-0101\r\n"
    "28800\r\n1-555-0102\r\n14400\r\n1-555-0103\r\n9600\r\nY\r\nQWK OPEN NIGHT\r\n1\r\n2\r\n"
    "NIGHT\r\n12\r\n99\r\n1 \r\n3 \r\n5 \r\n7 \r\n11 \r\n13 \r\n17 \r\n19 \r\n23 \r\n29 \r\n";

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: print_cost PLV-EDIT [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? atoi(argv[2]) : 300;
  if (rounds < 1) return 2;
  char dir[] = "/tmp/plv-print-cost.XXXXXX";
  if (mkdtemp(dir) == NULL) return 1;
  char file[sizeof dir + 16];
  snprintf(file, sizeof file, "%s/night.dir", dir);
  FILE* f = fopen(file, "wb");
  if (f == NULL || fwrite(kFile, 1, sizeof kFile - 1, f) != sizeof kFile - 1 || fclose(f) != 0)
    return 1;

  char* plv[] = {argv[1], "--print", file, NULL};
  char* cat[] = {"/bin/cat", file, NULL};
  double* plvTimes = malloc(sizeof(double) * (size_t)rounds);
  double* catTimes = malloc(sizeof(double) * (size_t)rounds);
  int failed = 0;
  for (int i = -10; i < rounds && !failed; ++i) { /* the first ten warm the caches */
    const int plvFirst = i % 2 == 0;
    const double a = run(plvFirst ? plv : cat), b = run(plvFirst ? cat : plv);
    const double p = plvFirst ? a : b, c = plvFirst ? b : a;
    if (p < 0 || c < 0) failed = 1;
    if (i >= 0) {
      plvTimes[i] = p;
      catTimes[i] = c;
    }
  }
  unlink(file);
  rmdir(dir);
  if (failed) {
    fprintf(stderr, "print_cost: a run failed\n");
    return 1;
  }
  const double plv90 = quantile(plvTimes, rounds, 0.9), cat90 = quantile(catTimes, rounds, 0.9);
  const double plvMedian = quantile(plvTimes, rounds, 0.5);
  const double catMedian = quantile(catTimes, rounds, 0.5);
  const double ratio = plvMedian / catMedian;
  printf("--print: median %.3f ms, p90 %.3f ms; cat: median %.3f ms, p90 %.3f ms (%d runs each)\n",
         plvMedian, plv90, catMedian, cat90, rounds);
  printf("goal: --print within 1.5x cat: %.2fx (%s)\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
  free(plvTimes);
  free(catTimes);
  return ratio <= 1.5 ? 0 : 1;
}
