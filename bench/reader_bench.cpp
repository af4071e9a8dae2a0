// Reading a 50 MB directory file of flag lines: the reader alone, and the whole load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/directory_file.h"
#include "app/text_reader.h"

namespace {

constexpr size_t kFileBytes = 50u * 1024 * 1024;

// The file is made once per run in a private temporary directory and removed at exit.
class FlagLineFile {
 public:
  FlagLineFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp != nullptr ? tmp : "/tmp") + "/plv-bench-XXXXXX";
    // mkdtemp overwrites the X's in place, so from here on tmpl holds the name of the directory
    // really made.
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    path_ = dir_ + "/FLAGS.DIR";
    // The loader turns away a file whose first item is not the version, so this line and the field
    // lines must precede the flags.
    std::string bytes = "2.00\r\n";
    for (int f = 0; f < 16; ++f) bytes += "field\r\n";
    // n runs 0 to 39 and wraps, giving numbers 1 to 40 over and over. The size is tested before
    // each append, so the last line may pass kFileBytes by up to 4 bytes.
    for (int n = 0; bytes.size() < kFileBytes; n = (n + 1) % 40)
      bytes += std::to_string(n + 1) + " \r\n";
    // The temporary stream closes when this statement ends, so the bytes are written out before a
    // reader opens the file.
    std::ofstream(path_, std::ios::binary) << bytes;
    size_ = bytes.size();
    std::printf("flag line file: %s (%zu bytes)\n", path_.c_str(), size_);
  }
  ~FlagLineFile() { std::filesystem::remove_all(dir_); }
  const std::string& Path() const { return path_; }
  size_t Size() const { return size_; }

 private:
  std::string dir_, path_;
  size_t size_ = 0;
};

// Built on the first call and shared by both benchmarks, which call it before their timed loops so
// that making the file is not measured.
const FlagLineFile& File() {
  static const FlagLineFile file;
  return file;
}

void BM_ReadNumbersUntilEnd(benchmark::State& state) {
  const FlagLineFile& file = File();
  for (auto _ : state) {
    // A fresh reader each iteration, as one at its end would give no more numbers; opening is
    // timed too.
    app::TextReader reader(file.Path());
    long sum = 0;
    while (!reader.AtEnd()) sum += reader.ReadNumber();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.Size()));
}
BENCHMARK(BM_ReadNumbersUntilEnd)->Unit(benchmark::kMillisecond);

void BM_LoadDirectoryFile(benchmark::State& state) {
  const FlagLineFile& file = File();
  for (auto _ : state) {
    app::LoadResult loaded = app::LoadDirectoryFile(file.Path());
    benchmark::DoNotOptimize(&loaded);
    // Without this check a refusal, which skips most of the work, would pass for a fast load.
    if (!loaded.file) state.SkipWithError("the file was refused");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.Size()));
}
BENCHMARK(BM_LoadDirectoryFile)->Unit(benchmark::kMillisecond);

}  // namespace
