// Huge and hostile files: the loader and the catalogue reader must finish, in time that grows
// with the size and in memory a small multiple of it. Each load runs in a child, so a hang is
// killed and reported, and the child's peak memory is its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/formats/catalogue_reader.h"
#include "app/formats/directory_file.h"
#include "support/memory_limit.h"
#include "support/temp_dir.h"

namespace app {
namespace {

constexpr std::size_t kMiB = 1 << 20;
// Far beyond any linear load here even under the sanitizers on a loaded machine.
constexpr int kHangSeconds = 120;

struct ChildRun {
  bool finished = false;  // ended by itself within the limit
  bool passed = false;    // exit status 0: its own checks held
  double cpuSeconds = 0;
  std::size_t peakBytes = 0;
};

// Runs work in a child; work's result is the child's verdict on what it loaded.
ChildRun RunInChild(const std::function<bool()>& work) {
  const pid_t child = fork();
  if (child == 0) _exit(work() ? 0 : 1);
  ChildRun run;
  if (child < 0) return run;
  int status = 0;
  rusage usage{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  pid_t ended = 0;
  while ((ended = wait4(child, &status, WNOHANG, &usage)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (ended == 0) {
    kill(child, SIGKILL);
    wait4(child, &status, 0, &usage);
    return run;
  }
  run.finished = true;
  run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakBytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
  return run;
}

class HostileInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new test_support::TempDir;
    dir_ = temp_->path();
  }
  static void TearDownTestSuite() { delete temp_; }

  // Writes name from head, then piece repeated count times (its '#' replaced by the count so
  // far), then
  // tail; returns the path.
  static std::string Make(const std::string& name, const std::string& head,
                          const std::string& piece, std::size_t count,
                          const std::string& tail = "") {
    std::string path = dir_ + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << head;
    const std::size_t mark = piece.find('#');
    std::string chunk;
    if (mark == std::string::npos) {
      // Whole blocks of the piece at a time: a 100 MB file must not take longer than its load.
      const std::size_t perChunk =
          std::max<std::size_t>(1, kMiB / std::max<std::size_t>(1, piece.size()));
      for (std::size_t i = 0; i < perChunk; ++i) chunk += piece;
      for (std::size_t done = 0; done < count; done += perChunk)
        out.write(chunk.data(),
                  static_cast<std::streamsize>(piece.size() * std::min(perChunk, count - done)));
      chunk.clear();
    } else {
      const std::string before = piece.substr(0, mark), after = piece.substr(mark + 1);
      for (std::size_t i = 1; i <= count; ++i) {
        chunk += before;
        chunk += std::to_string(i);
        chunk += after;
        if (chunk.size() >= kMiB) {
          out << chunk;
          chunk.clear();
        }
      }
    }
    out << chunk << tail;
    return path;
  }

  static test_support::TempDir* temp_;
  static std::string dir_;
  // What a child that does nothing reports as its peak: a child starts out with its parent's
  // peak, so this is taken afresh right before each measured child.
  static std::size_t BaselineBytes() {
    return RunInChild([] { return true; }).peakBytes;
  }
};

test_support::TempDir* HostileInput::temp_ = nullptr;
std::string HostileInput::dir_;

// Loads the directory file; check sees what was loaded (a refused file never reaches it).
std::function<bool()> LoadDirectory(
    const std::string& path, const std::function<bool(const EntryRecord&, const FlagSet&)>& check) {
  return [=] {
    const LoadResult result = LoadDirectoryFile(path);
    return result.file && check(result.file->document.record, result.file->document.flags);
  };
}

// Loads the directory file; check sees the whole document, the dropped lines too.
std::function<bool()> LoadDocument(const std::string& path,
                                   const std::function<bool(const Document&)>& check) {
  return [=] {
    const LoadResult result = LoadDirectoryFile(path);
    return result.file && check(result.file->document);
  };
}

// Loads the directory file and expects it refused as no directory file.
std::function<bool()> RefuseDirectory(const std::string& path) {
  return [=] {
    const LoadResult result = LoadDirectoryFile(path);
    return !result.file && result.refusal == path + " is not a directory file of version 2.00";
  };
}

std::function<bool()> LoadCatalogue(const std::string& path,
                                    const std::function<bool(const FlagCatalogue&)>& check) {
  return [=] { return check(LoadFlagCatalogue({path})); };
}

TEST_F(HostileInput, LoadsFinishWithMemoryBoundedByTheFileSize) {
  constexpr std::size_t kRecords = 1000000;
  const std::string crlf = "\r\n";
  const std::string oneMiBLine(kMiB, 'x');
  struct Case {
    const char* what;
    std::string path;
    std::function<bool()> work;
    std::size_t sizeMultiple;    // memory allowed per byte of the file
    std::size_t bytesPerRecord;  // memory allowed per catalogue record
  };
  const std::string line = Make("line.dir", "", "A", 100 * kMiB);
  const std::string nuls = Make("nuls", "", std::string(1, '\0'), 16 * kMiB);
  const std::string field = Make("field.dir", "2.00" + crlf + oneMiBLine + crlf + "Second" + crlf,
                                 "", 0, std::string(14, '\r') + "5 " + crlf);
  const std::string catalogue =
      Make("BBSFLAGS", "Number,Flag,Level,Description" + crlf, "#,7,0,\"Flag\"" + crlf, kRecords);
  const Case cases[] = {
      // Refused on its first characters: none of the rest is held.
      {"100 MB single line", line, RefuseDirectory(line), 0, 0},
      {"NUL bytes as a directory file", nuls, RefuseDirectory(nuls), 0, 0},
      {"NUL bytes as a catalogue", nuls,
       LoadCatalogue(nuls, [](const FlagCatalogue& list) { return list.Empty(); }), 4, 0},
      {"1 MB field line", field,
       LoadDirectory(field,
                     [](const EntryRecord& record, const FlagSet& flags) {
                       return record.Field(1) == std::string(40, 'x') &&
                              record.Field(2) == "Second" + std::string(14, ' ') && flags.IsSet(5);
                     }),
       4, 0},
      // Each record is held in 8 bytes beside its description, whatever the file's size.
      {"catalogue of a million records", catalogue,
       LoadCatalogue(catalogue,
                     [](const FlagCatalogue& list) {
                       const int last = static_cast<int>(kRecords);
                       return list.Count() == last && list.Item(last).number == 7 &&
                              list.Description(last) == "Flag";
                     }),
       0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t size = std::filesystem::file_size(c.path);
    const std::size_t baseline = BaselineBytes();
    const ChildRun run = RunInChild(c.work);
    ASSERT_TRUE(run.finished) << "no end within " << kHangSeconds << " s";
    EXPECT_TRUE(run.passed) << "loaded the wrong thing, or died";
    const std::size_t budget = 32 * kMiB + c.sizeMultiple * size + c.bytesPerRecord * kRecords;
    EXPECT_LE(run.peakBytes - std::min(run.peakBytes, baseline), budget)
        << "peak " << run.peakBytes / kMiB << " MiB for a file of " << size / kMiB << " MiB";
  }
}

// A catalogue that does not fit in the memory left is no catalogue: reading it gives up
// cleanly, the memory it took is free again, and the run can go on.
TEST_F(HostileInput, CatalogueBeyondTheMemoryLeftIsDropped) {
  if (test_support::kAddressSanitizer)
    GTEST_SKIP() << "an address-space limit breaks the sanitizer";
  const std::string path = Make("huge", "Header\r\n", "#,7,0,\"Flag\"\r\n", 2000000);
  const ChildRun run = RunInChild([&] {
    if (!test_support::LimitAddressSpace(8 * kMiB)) return false;
    const FlagCatalogue catalogue = LoadFlagCatalogue({path});
    const std::string after(4 * kMiB, 'x');  // what the run needs next is still there
    return catalogue.Empty() && after.back() == 'x';
  });
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.passed);
}

// How many bytes the calling process has read so far, from files and pipes alike.
std::size_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::size_t value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return 0;
}

// Lines and number items far beyond the memory left (the hole of a sparse file, which reads as
// NULs; one beyond 4 GiB): only what a field or a number needs is kept, so each loads in a few
// MiB of address space, reading the file once.
TEST_F(HostileInput, GigabyteLinesAndItemsLoadInLittleMemory) {
  if (test_support::kAddressSanitizer)
    GTEST_SKIP() << "an address-space limit breaks the sanitizer";
  const std::string crlf = "\r\n";
  // head, then a hole of 256 MiB (or of hole bytes), then tail.
  const auto sparse = [](const std::string& name, const std::string& head, const std::string& tail,
                         std::uintmax_t hole = 256 * kMiB) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << head;
    std::filesystem::resize_file(path, head.size() + hole);
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
    return path;
  };
  std::string sixteenLines;
  for (int f = 1; f <= kFieldCount; ++f) sixteenLines += crlf;
  const auto hugeFirstField = [](const EntryRecord& record, const FlagSet&) {
    return record.Field(1) == std::string(40, '\0') &&
           record.Field(2) == "Second" + std::string(14, ' ');
  };
  const struct {
    const char* what;
    std::string path;
    std::function<bool()> work;
    bool wholeFileRead;  // else no more than its start
  } cases[] = {
      {"a first field line beyond 4 GiB",
       sparse("field.dir", "2.00" + crlf, crlf + "Second" + sixteenLines,
              (std::uintmax_t{4} << 30) + 1000),
       LoadDirectory(dir_ + "/field.dir", hugeFirstField), true},
      {"a first field line, LF line ends", sparse("lf.dir", "2.00\n", "\nSecond\n\n"),
       LoadDirectory(dir_ + "/lf.dir", hugeFirstField), true},
      {"a version line", sparse("version.dir", "2.00", crlf),
       RefuseDirectory(dir_ + "/version.dir"), false},
      {"a flag number",
       sparse("number.dir", "2.00" + crlf + sixteenLines + "3", crlf + "5 " + crlf),
       LoadDirectory(dir_ + "/number.dir",
                     [](const EntryRecord&, const FlagSet& flags) {
                       FlagSet want;
                       want.Set(3);
                       want.Set(5);
                       return flags == want;
                     }),
       true},
      {"a line that sets no flag",
       sparse("note.dir", "2.00" + crlf + sixteenLines + "x", crlf + "5 " + crlf),
       LoadDocument(dir_ + "/note.dir",
                    [](const Document& document) {
                      FlagSet want;
                      want.Set(5);
                      return document.flags == want && document.dropped.Count() == 1 &&
                             document.dropped.Kept().front() == "x" + std::string(80, '\0');
                    }),
       true},
      {"a catalogue description",
       sparse("descriptions", "Header" + crlf + "1,7,0,\"", "Tail\"" + crlf + "2,8,0,Next"),
       LoadCatalogue(dir_ + "/descriptions",
                     [](const FlagCatalogue& list) {
                       return list.Count() == 2 && list.Description(1) == std::string(77, '\0') &&
                              list.Description(2) == "Next";
                     }),
       true},
      {"a catalogue header", sparse("BBSFLAGS", "", crlf + "1,7,0,\"Flag\"" + crlf),
       LoadCatalogue(dir_ + "/BBSFLAGS",
                     [](const FlagCatalogue& list) {
                       return list.Count() == 1 && list.Item(1).number == 7 &&
                              list.Description(1) == "Flag";
                     }),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t size = std::filesystem::file_size(c.path);
    const ChildRun run = RunInChild([&] {
      if (!test_support::LimitAddressSpace(16 * kMiB)) return false;
      const std::size_t before = BytesRead();
      return c.work() && BytesRead() - before <= (c.wholeFileRead ? size : 0) + kMiB;
    });
    ASSERT_TRUE(run.finished) << "no end within " << kHangSeconds << " s";
    EXPECT_TRUE(run.passed) << "loaded the wrong thing, held too much or read too much";
  }
}

// Ten times the input must cost far less than a hundred times the work: a quadratic step on
// the way would show here long before it turned into a hang.
TEST_F(HostileInput, LoadCostGrowsLinearly) {
  const std::string crlf = "\r\n";
  struct Case {
    const char* what;
    std::function<bool()> small, large;
  };
  const auto catalogue = [&](std::size_t records) {
    const std::string path =
        Make("cat" + std::to_string(records), "Header" + crlf, "#,7,0,\"Flag\"" + crlf, records);
    return LoadCatalogue(path, [records](const FlagCatalogue& list) {
      return list.Count() == static_cast<int>(records);
    });
  };
  const auto flagLines = [&](std::size_t lines) {
    const std::string path = Make("flags" + std::to_string(lines), "2.00" + std::string(17, '\r'),
                                  "#, 3 5" + crlf, lines);
    return LoadDirectory(path, [](const EntryRecord&, const FlagSet& flags) {
      return flags.IsSet(1) && flags.IsSet(3) && flags.IsSet(40);
    });
  };
  const auto longLine = [&](std::size_t bytes) {
    const std::string path = Make("long" + std::to_string(bytes), "2.00\r", "y", bytes);
    return LoadDirectory(path, [](const EntryRecord& record, const FlagSet&) {
      return record.Field(1) == std::string(40, 'y');
    });
  };
  const Case cases[] = {
      {"catalogue records", catalogue(30000), catalogue(300000)},
      {"flag lines", flagLines(200000), flagLines(2000000)},
      {"one long field line", longLine(4 * kMiB), longLine(40 * kMiB)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildRun small = RunInChild(c.small);
    const ChildRun large = RunInChild(c.large);
    ASSERT_TRUE(small.finished && large.finished);
    EXPECT_TRUE(small.passed && large.passed);
    // 10 when linear; 100 when quadratic. Small runs are floored so clock grain cannot matter.
    EXPECT_LT(large.cpuSeconds, 40 * std::max(small.cpuSeconds, 0.02))
        << small.cpuSeconds << " s, then " << large.cpuSeconds << " s";
  }
}

}  // namespace
}  // namespace app
