// Reads a file of flag lines through the directory file's reader and prints the seconds taken,
// so the benchmark script can set the reader beside `wc -l` on the same file.
#include <chrono>
#include <cstdio>

#include "app/text_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader_throughput FILE\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  app::TextReader reader(argv[1]);
  long numbers = 0;
  long sum = 0;
  while (!reader.AtEnd()) {
    sum += reader.ReadNumber();
    ++numbers;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f %ld %ld\n", took.count(), numbers, sum);
  return 0;
}
