/* folder_cost -- the twin on a folder of many boards against one cat or sed over its files.
 *
 * A fresh folder (under $TMPDIR, else /tmp) gets BOARDS directory files, every field and ten
 * flags set, named B0000.DIR and up. Timed side by side, interleaved (one of each per round,
 * the order alternating), after a few rounds of warm-up, each spawned with posix_spawn and
 * timed from the spawn to the end of waitpid with CLOCK_MONOTONIC; stdout goes to /dev/null:
 *   plv-edit --print FOLDER   against  cat FOLDER/B*.DIR     (goal within 1.5x)
 *   plv-edit --json FOLDER    against  cat FOLDER/B*.DIR     (goal within 1.5x)
 *   plv-edit --set flags=+7 FOLDER (then -7, so that every run writes every file)
 *                             against  sed -i s/QWK/QWK/ FOLDER/B*.DIR  (goal within 2x)
 * plv-edit flushes each file it saves to the disk and the folder once; sed -i flushes nothing,
 * so the last figure depends on the file system the folder is on (the line says which).
 *
 * usage: folder_cost PLV-EDIT [BOARDS] [ROUNDS]   (1000 boards, 30 rounds)
 * Output: the medians, and one goal line each: "goal: ... RATIO (met|MISSED)"; exit status 1
 * when a goal is missed.
 * Build: gcc -O2 -o folder_cost folder_cost.c
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "spawn_timing.h"

static const char kFile[] =
    "2.00\r\nThe Night Owl BBS of Example Town\r\n1-555-0100\r\n33600\r\n1-555-0101\r\n"
    "28800\r\n1-555-0102\r\n14400\r\n1-555-0103\r\n9600\r\nY\r\nQWK OPEN NIGHT\r\n1\r\n2\r\n"
    "NIGHT\r\n12\r\n99\r\n1 \r\n3 \r\n5 \r\n11 \r\n13 \r\n17 \r\n19 \r\n23 \r\n29 \r\n31 \r\n";

/* argv of PROGRAM ARGS... then every board's path; NULL-terminated. */
static char** with_files(const char* const* head, int heads, char** paths, int boards) {
  char** argv = calloc((size_t)(heads + boards + 1), sizeof *argv);
  for (int i = 0; i < heads; ++i) argv[i] = (char*)head[i];
  for (int i = 0; i < boards; ++i) argv[heads + i] = paths[i];
  return argv;
}

/* Times a and b (b's argv alternated with b2 when given) ROUNDS times; their medians. */
static int compare(char* const* a, char* const* a2, char* const* b, int rounds, double* aMedian,
                   double* bMedian) {
  double* as = malloc(sizeof(double) * (size_t)rounds);
  double* bs = malloc(sizeof(double) * (size_t)rounds);
  int failed = 0;
  for (int i = -4; i < rounds && !failed; ++i) { /* the first four warm the caches */
    char* const* mine = a2 != NULL && (i & 1) ? a2 : a;
    const int aFirst = (i & 2) == 0;
    const double x = run(aFirst ? mine : b), y = run(aFirst ? b : mine);
    const double ta = aFirst ? x : y, tb = aFirst ? y : x;
    if (ta < 0 || tb < 0) failed = 1;
    if (i >= 0) {
      as[i] = ta;
      bs[i] = tb;
    }
  }
  if (!failed) {
    *aMedian = quantile(as, rounds, 0.5);
    *bMedian = quantile(bs, rounds, 0.5);
  }
  free(as);
  free(bs);
  return failed ? -1 : 0;
}

static int goal(const char* what, const char* against, double mine, double theirs, double limit) {
  const double ratio = mine / theirs;
  printf("%s: median %.2f ms; %s: median %.2f ms\n", what, mine, against, theirs);
  printf("goal: %s within %.1fx %s: %.2fx (%s)\n", what, limit, against, ratio,
         ratio <= limit ? "met" : "MISSED");
  return ratio <= limit;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: folder_cost PLV-EDIT [BOARDS] [ROUNDS]\n");
    return 2;
  }
  const int boards = argc > 2 ? atoi(argv[2]) : 1000;
  const int rounds = argc > 3 ? atoi(argv[3]) : 30;
  if (boards < 1 || rounds < 1) return 2;
  const char* tmp = getenv("TMPDIR");
  char dir[4096];
  snprintf(dir, sizeof dir, "%s/plv-folder-cost.XXXXXX", tmp != NULL && *tmp ? tmp : "/tmp");
  if (mkdtemp(dir) == NULL) return 1;
  char** paths = calloc((size_t)boards, sizeof *paths);
  for (int i = 0; i < boards; ++i) {
    if (asprintf(&paths[i], "%s/B%04d.DIR", dir, i) < 0) return 1;
    FILE* f = fopen(paths[i], "wb");
    if (f == NULL || fwrite(kFile, 1, sizeof kFile - 1, f) != sizeof kFile - 1 || fclose(f) != 0)
      return 1;
  }
  struct statfs fs;
  const int known = statfs(dir, &fs) == 0;
  printf("%d boards in %s (file system type 0x%lx), %d runs each\n", boards, dir,
         known ? (unsigned long)fs.f_type : 0ul, rounds);

  const char* catHead[] = {"cat"};
  const char* sedHead[] = {"sed", "-i", "s/QWK/QWK/"};
  char** cat = with_files(catHead, 1, paths, boards);
  char** sed = with_files(sedHead, 3, paths, boards);
  char* print[] = {argv[1], "--print", dir, NULL};
  char* json[] = {argv[1], "--json", dir, NULL};
  char* setOn[] = {argv[1], "--set", "flags=+7", dir, NULL};
  char* setOff[] = {argv[1], "--set", "flags=-7", dir, NULL};
  double mine = 0, theirs = 0;
  int met = 1;
  if (compare(print, NULL, cat, rounds, &mine, &theirs) != 0) goto failed;
  met &= goal("--print FOLDER", "cat FOLDER/*.DIR", mine, theirs, 1.5);
  if (compare(json, NULL, cat, rounds, &mine, &theirs) != 0) goto failed;
  met &= goal("--json FOLDER", "cat FOLDER/*.DIR", mine, theirs, 1.5);
  if (compare(setOn, setOff, sed, rounds, &mine, &theirs) != 0) goto failed;
  met &= goal("--set flags=+7 FOLDER", "sed -i FOLDER/*.DIR", mine, theirs, 2.0);
  for (int i = 0; i < boards; ++i) unlink(paths[i]);
  rmdir(dir);
  return met ? 0 : 1;
failed:
  fprintf(stderr, "folder_cost: a run failed\n");
  return 1;
}
