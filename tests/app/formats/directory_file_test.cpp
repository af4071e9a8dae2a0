#include "app/formats/directory_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using namespace std::string_literals;

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Version and the sixteen fields "F1" to "F16", one CR LF line each.
std::vector<std::string> CanonicalLines() {
  std::vector<std::string> lines = {"2.00"};
  for (int f = 1; f <= kFieldCount; ++f) lines.push_back("F" + std::to_string(f));
  return lines;
}

std::map<int, std::string> CanonicalFields() {
  std::map<int, std::string> fields;
  for (int f = 1; f <= kFieldCount; ++f) fields[f] = "F" + std::to_string(f);
  return fields;
}

class DirectoryFile : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.Path(name); }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Names in the directory: shows that no temporary file was left behind.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.insert(e.path().filename().string());
    return names;
  }
  test_support::TempDir temp_;
  const std::string dir_ = temp_.path();
};

struct LoadCase {
  const char* what;
  std::string bytes;
  std::map<int, std::string> fields;  // as the line reads, before the cut; missing: blank
  std::set<int> slots;
};

// The document of a file that loading accepts; a refusal fails the test.
Document Loaded(const std::string& path) {
  const LoadResult result = LoadDirectoryFile(path);
  EXPECT_TRUE(result.file.has_value()) << path << ": " << result.refusal;
  return result.file ? result.file->document : Document();
}

TEST_F(DirectoryFile, LoadFollowsTheReadingRules) {
  auto with = [](std::vector<std::string> lines, size_t index, const std::string& line) {
    lines[index] = line;
    return lines;
  };
  auto plus = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  const auto canonical = CanonicalLines();
  const auto fields = CanonicalFields();
  std::string bareCr, bareLf;
  for (const auto& l : canonical) bareCr += l + "\r", bareLf += l + "\n";
  std::map<int, std::string> firstFive = {{1, "F1"}, {2, "F2"}, {3, "F3"}, {4, "F4"}, {5, "ab"}};
  std::map<int, std::string> shifted = {{1, "BBS X"}};
  for (int f = 2; f <= kFieldCount; ++f) shifted[f] = "F" + std::to_string(f - 1);
  std::map<int, std::string> tenThenFlags;
  for (int f = 1; f <= 10; ++f) tenThenFlags[f] = "F" + std::to_string(f);
  tenThenFlags[11] = "5";
  tenThenFlags[12] = "7";
  const LoadCase cases[] = {
      {"canonical", Lines(canonical), fields, {}},
      {"leading blanks", Lines(with(canonical, 0, "  2.00")), fields, {}},
      {"quoted version", Lines(with(canonical, 0, "\"2.00\"")), fields, {}},
      {"empty file", "", {}, {}},
      {"version and field 1", Lines(with(canonical, 0, "2.00,BBS X")), shifted, {}},
      {"quoted version then text", "\"2.00\" extra\r\n", {{1, "extra"}}, {}},
      {"long line cut",
       Lines({"2.00", std::string(40, 'n') + "12345", "x"}),
       {{1, std::string(40, 'n')}, {2, "x"}},
       {}},
      {"commas quotes blanks",
       Lines({"2.00", "  a,\"b\" c", ",", "\""}),
       {{1, "  a,\"b\" c"}, {2, ","}, {3, "\""}},
       {}},
      {"bare CR", bareCr, fields, {}},
      // Without any CR a lone LF ends a line; with one CR anywhere an LF is text again.
      {"bare LF", bareLf + "3 \n12,40\n", fields, {3, 12, 40}},
      {"bare LF, one CR at the end", bareLf + "\r", {{1, bareLf.substr(5, 40)}}, {}},
      {"bare LF, a CR only behind Ctrl-Z", bareLf + "7\n\x1A\r\n", fields, {7}},
      {"Ctrl-Z in field 5",
       Lines(with(plus(canonical, {"3 "}), 5,
                  "ab\x1A"
                  "cd")),
       firstFive,
       {}},
      {"ten fields then flags",
       Lines(
           plus(std::vector<std::string>(canonical.begin(), canonical.begin() + 11), {"5 ", "7 "})),
       tenThenFlags,
       {}},
      {"last line without CR LF", Lines(canonical) + "7", fields, {7}},
      {"flag lines",
       Lines(plus(canonical, {"5 ", "1,2,3", "3 4 ", "40 ", "5"})),
       fields,
       {1, 2, 3, 4, 5, 40}},
      {"flags out of range",
       Lines(plus(canonical, {"0", "41", "-3", "abc", "", "\t7"})),
       fields,
       {}},
      {"flags cut and wrapped",
       Lines(plus(canonical, {"6abc", "65545", "&H1F"})),
       fields,
       {6, 9, 31}},
  };
  for (const auto& c : cases) {
    const std::string path = Path("case.dir");
    Write(path, c.bytes);
    const auto [record, flags, dropped] = Loaded(path);
    for (int f = 1; f <= kFieldCount; ++f) {
      const auto it = c.fields.find(f);
      Text expected(static_cast<size_t>(FieldWidth(f)), ' ');
      if (it != c.fields.end()) kit::SetFixed(expected, it->second);
      EXPECT_EQ(record.Field(f), expected) << c.what << ", field " << f;
    }
    for (int n = 1; n <= kFlagSlots; ++n)
      EXPECT_EQ(flags.IsSet(n), c.slots.count(n) == 1) << c.what << ", slot " << n;
  }
}

// Lines after the fields that set no flag 1-40 are counted as dropped, the first few kept
// (cut short) to be shown; blank lines and lines that set a flag are held by the format.
TEST_F(DirectoryFile, LinesThatSetNoFlagAreCountedAsDropped) {
  const std::string head = Lines(CanonicalLines());
  const std::string wide(100, 'w');
  std::string twelve;
  for (char c = 'a'; c <= 'l'; ++c) twelve += "note " + std::string(1, c) + "\r\n";
  const struct {
    const char* what;
    std::string tail;
    std::uint64_t count;
    std::vector<std::string> kept;
    std::set<int> slots;
  } cases[] = {
      {"flags only", "3 \r\n40 \r\n", 0, {}, {3, 40}},
      {"notes and numbers",
       "sysop is Bob\r\n5 \r\n0\r\n99 \r\n-3\r\n",
       4,
       {"sysop is Bob", "0", "99", "-3"},
       {5}},
      {"blank lines", "\r\n   \r\n\t\r\n7\r\n\r\n", 0, {}, {7}},
      {"a line that sets a flag keeps its note", "5 sysop\r\n0,12\r\n", 0, {}, {5, 12}},
      {"blanks around, commas and quotes", "  \"Bob\" , x  \r\n,\r\n", 2, {"\"Bob\" , x", ","}, {}},
      {"last line without a line end", "7\r\nsee you", 1, {"see you"}, {7}},
      {"a stray LF ends a line too", "x\ny\r\n", 2, {"x", "y"}, {}},
      {"a long line is cut", wide + "\r\n", 1, {wide.substr(0, 81)}, {}},
      {"the first ten are kept",
       twelve,
       12,
       {"note a", "note b", "note c", "note d", "note e", "note f", "note g", "note h", "note i",
        "note j"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("case.dir");
    Write(path, head + c.tail);
    const Document document = Loaded(path);
    EXPECT_EQ(document.dropped.Count(), c.count);
    EXPECT_EQ(document.dropped.Kept(), std::vector<Text>(c.kept.begin(), c.kept.end()));
    for (int n = 1; n <= kFlagSlots; ++n)
      EXPECT_EQ(document.flags.IsSet(n), c.slots.count(n) == 1) << "slot " << n;
  }
  // LF line ends count the same lines.
  Write(Path("lf.dir"), "2.00\n" + std::string(16, '\n') + "hello\n7\n0\n");
  const Document lf = Loaded(Path("lf.dir"));
  EXPECT_EQ(lf.dropped.Count(), 2u);
  EXPECT_EQ(lf.dropped.Kept(), (std::vector<Text>{"hello", "0"}));
}

// A line-ended file is saved in the canonical CR LF form with every field and flag.
TEST_F(DirectoryFile, LfFileIsSavedWithCrLf) {
  auto lines = CanonicalLines();
  lines[10] = "F";  // field 10 is one character wide
  std::string bareLf;
  for (const auto& l : lines) bareLf += l + "\n";
  const std::string path = Path("unix.dir");
  Write(path, bareLf + "3 \n");
  const Document document = Loaded(path);
  ASSERT_TRUE(SaveDirectoryFile(path, document, {}).Saved());
  EXPECT_EQ(Read(path), Lines(lines) + "3 \r\n");
}

TEST_F(DirectoryFile, RefusesFilesItMustNotEdit) {
  const auto canonical = CanonicalLines();
  auto withVersion = [&](const std::string& first) {
    auto lines = canonical;
    lines[0] = first;
    return Lines(lines);
  };
  const std::string notVersion = " is not a directory file of version 2.00";
  const std::string notRegular = " is not a regular file";
  struct Case {
    const char* what;
    std::string name;     // a name in the scratch directory, or an absolute path
    std::string bytes;    // written to the name unless it is absolute or set up below
    std::string message;  // what follows the name
  } cases[] = {
      {"trailing blank", "a.dir", withVersion("2.00 "), notVersion},
      {"2.0", "b.dir", withVersion("2.0"), notVersion},
      {"2.00a", "c.dir", withVersion("2.00a"), notVersion},
      {"empty first line", "d.dir", withVersion(""), notVersion},
      {"a text file", "notes.txt", "Shopping list\nmilk\n", notVersion},
      {"Ctrl-Z first", "z.dir", "\x1A" + Lines(canonical), notVersion},
      {"NUL bytes", "nul.dir", std::string(4096, '\0'), notVersion},
      {"a directory", "subdir", "", notRegular},
      {"a FIFO", "fifo", "", notRegular},
      {"a link to /dev/zero", "zero", "", notRegular},
      {"a socket", "socket", "", notRegular},
      {"/dev/null", "/dev/null", "", notRegular},
      // Reading the own memory at address 0 fails: a real I/O error.
      {"an I/O error", "/proc/self/mem", "", ": Input/output error"},
      {"a missing directory on the way", "notes.txt/x.dir", "", ": Not a directory"},
  };
  ASSERT_EQ(mkdir(Path("subdir").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("zero").c_str()), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const Case& c : cases) {
    const bool absolute = c.name[0] == '/';
    const std::string path = absolute ? c.name : Path(c.name);
    if (!c.bytes.empty()) Write(path, c.bytes);
    const LoadResult result = LoadDirectoryFile(path);
    EXPECT_FALSE(result.file.has_value()) << c.what;
    const bool ioError = c.message[0] == ':';
    const std::string expected = (ioError ? "cannot read " : "") + path + c.message;
    EXPECT_EQ(result.refusal, expected) << c.what;
  }
  close(sock);
}

// Root reads anything, so the file is tried as another user, in a child.
TEST_F(DirectoryFile, RefusesAFileWithoutReadPermission) {
  const std::string path = Path("secret.dir");
  Write(path, Lines(CanonicalLines()));
  ASSERT_EQ(chmod(path.c_str(), 0200), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const LoadResult result = LoadDirectoryFile(path);
    _exit(!result.file && result.refusal == "cannot read " + path + ": Permission denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(DirectoryFile, MissingAndEmptyFilesGiveABlankForm) {
  const LoadResult missing = LoadDirectoryFile(Path("none.dir"));
  ASSERT_TRUE(missing.file.has_value());
  EXPECT_EQ(missing.file->document.record, EntryRecord());
  EXPECT_EQ(missing.file->document.flags, FlagSet());
  EXPECT_EQ(missing.file->stamp.state, FileStamp::State::kMissing);

  Write(Path("empty.dir"), "");
  const LoadResult empty = LoadDirectoryFile(Path("empty.dir"));
  ASSERT_TRUE(empty.file.has_value());
  EXPECT_EQ(empty.file->document.record, EntryRecord());
  EXPECT_EQ(empty.file->stamp.state, FileStamp::State::kPresent);
  EXPECT_EQ(empty.file->stamp.content, "");
}

// A save that expects the file as loaded writes only when it still is, whatever another
// program did meanwhile: new bytes of any length, the same length with the old time put back
// (as cp -p and rsync -t --inplace leave it), the file removed, or created where none was. The
// same bytes under a new inode are the same text.
TEST_F(DirectoryFile, ASaveSeesEveryChangeOfTheBytesSinceLoading) {
  const std::string ours = Lines(CanonicalLines());
  std::string sameSize = ours;
  sameSize[8] = 'X';
  const auto rewrite = [](const std::string& path, const std::string& bytes) {
    struct stat before {};
    stat(path.c_str(), &before);
    Write(path, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  struct Case {
    const char* what;
    bool existed;
    std::function<void(const std::string&)> change;
    bool changed;
  } cases[] = {
      {"untouched", true, [](const std::string&) {}, false},
      {"longer", true, [&](const std::string& p) { rewrite(p, ours + "5 \r\n"); }, true},
      {"same size, time put back", true, [&](const std::string& p) { rewrite(p, sameSize); }, true},
      {"same bytes, new inode", true,
       [&](const std::string& p) {
         Write(p + ".new", ours);
         rename((p + ".new").c_str(), p.c_str());
       },
       false},
      {"removed", true, [](const std::string& p) { unlink(p.c_str()); }, true},
      {"created meanwhile", false, [&](const std::string& p) { Write(p, ""); }, true},
      {"still missing", false, [](const std::string&) {}, false},
  };
  const std::string saved = CanonicalBytes(EntryRecord(), {}, FlagSet());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("case" + std::to_string(++n) + ".dir");
    if (c.existed) Write(path, ours);
    const LoadResult loaded = LoadDirectoryFile(path);
    ASSERT_TRUE(loaded.file.has_value());
    c.change(path);
    const bool there = std::filesystem::exists(path);
    const std::string before = there ? Read(path) : "";
    SaveChecks checks;
    checks.expected = &loaded.file->stamp;
    int announced = 0;
    checks.beforeWriting = [&] { ++announced; };
    const SaveResult result = SaveDirectoryFile(path, Document(), {}, checks);
    EXPECT_EQ(result.outcome == SaveOutcome::kChangedOnDisk, c.changed);
    EXPECT_EQ(result.Saved(), !c.changed) << result.reason;
    EXPECT_EQ(announced, c.changed ? 0 : 1);
    if (c.changed) {
      EXPECT_EQ(std::filesystem::exists(path), there);
      if (there) {
        EXPECT_EQ(Read(path), before);
      }
      // What was seen, once agreed to, lets the next save go ahead.
      checks.expected = &result.seen;
      EXPECT_TRUE(SaveDirectoryFile(path, Document(), {}, checks).Saved());
    }
    EXPECT_EQ(Read(path), saved);
  }
}

// A file too large to hold is known by its inode, size and times: the change time, which no
// program can put back, tells a rewrite with the old modification time. In a child, so that the
// megabytes it moves leave the test program's heap as it was.
TEST_F(DirectoryFile, ALargeFileIsComparedByItsTimes) {
  const std::string path = Path("large.dir");
  const auto changeSeen = [&] {
    const std::string bytes = Lines(CanonicalLines()) + std::string(kComparedBytes, ' ');
    Write(path, bytes);
    const LoadResult loaded = LoadDirectoryFile(path);
    if (!loaded.file || loaded.file->stamp.content.has_value()) return false;
    SaveChecks checks;
    checks.expected = &loaded.file->stamp;
    struct stat before {};
    stat(path.c_str(), &before);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Write(path, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return SaveDirectoryFile(path, Document(), {}, checks).outcome == SaveOutcome::kChangedOnDisk &&
           Read(path) == bytes;
  };
  EXPECT_EXIT(std::exit(changeSeen() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(DirectoryFile, CanonicalFileRoundTripsByteForByte) {
  auto lines = CanonicalLines();
  lines[1] = "  Leading blanks kept";
  lines[10] = "";  // blank graphics field
  lines[11] = std::string(40, 'm');
  const std::string withoutFlags = Lines(lines);
  lines.insert(lines.end(), {"3 ", "17 ", "40 "});
  const std::string withFlags = Lines(lines);
  for (const std::string& bytes : {withoutFlags, withFlags}) {
    const std::string path = Path("PLV.DIR");
    Write(path, bytes);
    const auto [record, flags, dropped] = Loaded(path);
    const SaveResult result = SaveDirectoryFile(path, Document{record, flags}, {});
    ASSERT_TRUE(result.Saved()) << result.reason;
    EXPECT_EQ(Read(path), bytes);
  }
}

TEST(CanonicalBytes, TrimsFieldsAndWritesFlagLines) {
  EntryRecord record;
  kit::SetFixed(record.Field(1), "  My BBS");
  kit::SetFixed(record.Field(2), "555-1234\0\0 \0"s);
  std::string head = "2.00\r\n  My BBS\r\n555-1234\r\n";
  for (int f = 3; f <= kFieldCount; ++f) head += "\r\n";

  FlagSet flags;
  for (int n : {40, 3, 9, 12}) flags.Set(n);
  EXPECT_EQ(CanonicalBytes(record, {}, flags), head + "3 \r\n9 \r\n12 \r\n40 \r\n");

  // The set flags in catalogue order, each once where its number first stands, 1-40 only (1
  // is listed but not set); then the ones it does not list (40), in ascending order.
  FlagCatalogue catalogue;
  for (int n : {1, 9, 0, 9, 41, 3, 12}) catalogue.Add(n, "flag");
  EXPECT_EQ(CanonicalBytes(record, catalogue, flags), head + "9 \r\n3 \r\n12 \r\n40 \r\n");
  for (int n : {38, 2, 17}) flags.Set(n);
  EXPECT_EQ(CanonicalBytes(record, catalogue, flags),
            head + "9 \r\n3 \r\n12 \r\n2 \r\n17 \r\n38 \r\n40 \r\n");
}

TEST_F(DirectoryFile, NewFileGetsDefaultModeAndNoTemporaryRemains) {
  const mode_t old = umask(027);
  const SaveResult result =
      SaveDirectoryFile(Path("new.dir"), Document{EntryRecord(), FlagSet()}, {});
  umask(old);
  ASSERT_TRUE(result.Saved()) << result.reason;
  struct stat st;
  ASSERT_EQ(stat(Path("new.dir").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::set<std::string>{"new.dir"});
  EXPECT_EQ(Read(Path("new.dir")), CanonicalBytes(EntryRecord(), {}, FlagSet()));
}

TEST_F(DirectoryFile, ExistingFileKeepsModeAndGroup) {
  const std::string path = Path("PLV.DIR");
  Write(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  const bool groupChanged = chown(path.c_str(), static_cast<uid_t>(-1), 4242) == 0;  // root only
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  const SaveResult result = SaveDirectoryFile(path, Document{EntryRecord(), FlagSet()}, {});
  ASSERT_TRUE(result.Saved()) << result.reason;
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (groupChanged) {
    EXPECT_EQ(after.st_gid, 4242u);
  }
  EXPECT_EQ(Read(path), CanonicalBytes(EntryRecord(), {}, FlagSet()));
}

TEST_F(DirectoryFile, RefusedTargetsStayUntouched) {
  struct Case {
    const char* what;
    std::string name;
    std::string reason;
  } cases[] = {
      {"read-only file", "readonly.dir", std::strerror(EACCES)},
      {"directory", "subdir", std::strerror(EISDIR)},
      {"link to a directory", "dirlink", std::strerror(EISDIR)},
      {"fifo", "fifo", "Not a regular file"},
      {"missing directory", "nodir/x.dir", std::strerror(ENOENT)},
  };
  Write(Path("readonly.dir"), "original");
  ASSERT_EQ(chmod(Path("readonly.dir").c_str(), 0444), 0);
  ASSERT_EQ(mkdir(Path("subdir").c_str(), 0755), 0);
  ASSERT_EQ(symlink("subdir", Path("dirlink").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  const auto entries = Entries();
  for (const auto& c : cases) {
    const SaveResult result =
        SaveDirectoryFile(Path(c.name), Document{EntryRecord(), FlagSet()}, {});
    EXPECT_FALSE(result.Saved()) << c.what;
    EXPECT_EQ(result.reason, c.reason) << c.what;
    EXPECT_EQ(Entries(), entries) << c.what;
  }
  EXPECT_EQ(Read(Path("readonly.dir")), "original");
  EXPECT_TRUE(std::filesystem::is_empty(Path("subdir")));
}

TEST_F(DirectoryFile, SymbolicLinkTargetIsReplacedAndLinksStay) {
  Write(Path("real.dir"), "old");
  ASSERT_EQ(symlink("real.dir", Path("link1").c_str()), 0);
  ASSERT_EQ(symlink(Path("link1").c_str(), Path("link2").c_str()), 0);  // absolute, chained
  ASSERT_EQ(symlink("created.dir", Path("dangling").c_str()), 0);
  const std::string bytes = CanonicalBytes(EntryRecord(), {}, FlagSet());
  for (const char* name : {"link2", "dangling"}) {
    const SaveResult result = SaveDirectoryFile(Path(name), Document{EntryRecord(), FlagSet()}, {});
    ASSERT_TRUE(result.Saved()) << name << ": " << result.reason;
  }
  EXPECT_EQ(Read(Path("real.dir")), bytes);
  EXPECT_EQ(Read(Path("created.dir")), bytes);
  for (const char* link : {"link1", "link2", "dangling"})
    EXPECT_TRUE(std::filesystem::is_symlink(Path(link))) << link;
  EXPECT_EQ(Entries().size(), 5u);
}

// A link is followed only when it is the follower's or root's, whoever owns the directory it
// lies in and whatever its mode: the directory's owner aims the follower no more than a third
// user. Giving a link to another user needs root, so the follower is root.
TEST_F(DirectoryFile, OnlyTheFollowersAndRootsLinksAreLoadedAndSavedThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  constexpr uid_t kNobody = 65534, kThird = 65533;
  struct Case {
    const char* what;
    mode_t dirMode;
    uid_t dirOwner, dirGroup, linkOwner;
  } cases[] = {
      {"another user's link, sticky shared directory", 01777, 0, 0, kNobody},
      {"the owner's link in the owner's directory", 0755, kNobody, kNobody, kNobody},
      {"the owner's link in a group directory of root's", 02775, 0, kNobody, kNobody},
      {"a third user's link in another user's directory", 0777, kNobody, kNobody, kThird},
      {"our own link in another user's directory", 0755, kNobody, kNobody, 0},
      {"our own link in a sticky shared directory", 01777, 0, 0, 0},
  };
  const std::string original = Lines(CanonicalLines());
  const std::string saved = CanonicalBytes(EntryRecord(), {}, FlagSet());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool followed = c.linkOwner == 0;
    const std::string shared = Path("shared"), link = shared + "/PLV.DIR";
    const std::string refusal =
        "the symbolic link " + link + " belongs to another user, so it is not followed";
    Write(Path("victim"), original);
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(symlink(Path("victim").c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(chown(shared.c_str(), c.dirOwner, c.dirGroup), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.dirMode), 0);

    EXPECT_EQ(TextReader(link).IsOpen(), followed);
    const LoadResult loaded = LoadDirectoryFile(link);
    EXPECT_EQ(loaded.file.has_value(), followed);
    if (loaded.file) {
      EXPECT_EQ(loaded.file->document.record.Field(1), kit::Text("F1").append(38, ' '));
    } else {
      EXPECT_EQ(loaded.refusal, "cannot read " + link + ": " + refusal);
    }
    const SaveResult result = SaveDirectoryFile(link, Document{EntryRecord(), FlagSet()}, {});
    EXPECT_EQ(result.Saved(), followed) << result.reason;
    EXPECT_EQ(Read(Path("victim")), followed ? saved : original);
    if (!followed) {
      EXPECT_EQ(result.reason, refusal);
    }
    // A link to a file not yet there: refused, the file is not made.
    ASSERT_EQ(unlink(Path("victim").c_str()), 0);
    EXPECT_EQ(SaveDirectoryFile(link, Document{EntryRecord(), FlagSet()}, {}).Saved(), followed);
    EXPECT_EQ(test_support::Exists(Path("victim")), followed);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::filesystem::remove_all(shared);
  }
}

// A name that was reached without a link when it was loaded, or was missing then, and leads
// through one at the save is not written through it, whoever owns the link: someone who may
// write the directory put it there. One that was a link when loaded is saved through it.
TEST_F(DirectoryFile, ANameThatBecameALinkSinceItWasLoadedIsNotWrittenThrough) {
  const std::string original = Lines(CanonicalLines());
  const std::string victim = Path("victim"), name = Path("PLV.DIR");
  const Document blank{EntryRecord(), FlagSet()};
  const std::string saved = CanonicalBytes(EntryRecord(), {}, FlagSet());
  const auto MakeLink = [&] {
    std::filesystem::remove(name);
    ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> before, meanwhile;
    bool written;
  } cases[] = {
      {"a file, then a link", [&] { Write(name, original); }, MakeLink, false},
      {"missing, then a link", [] {}, MakeLink, false},
      {"a link both times", MakeLink, [] {}, true},
      {"a link, then a file", MakeLink,
       [&] {
         std::filesystem::remove(name);
         Write(name, original);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(name);
    Write(victim, original);
    c.before();
    const LoadResult loaded = LoadDirectoryFile(name);
    ASSERT_TRUE(loaded.file) << loaded.refusal;
    c.meanwhile();
    SaveChecks checks;
    checks.expected = &loaded.file->stamp;
    const SaveResult result = SaveDirectoryFile(name, blank, {}, checks);
    EXPECT_EQ(result.Saved(), c.written) << result.reason;
    if (!c.written) {
      EXPECT_EQ(result.outcome, SaveOutcome::kFailed);
      EXPECT_EQ(result.reason, name + " became a symbolic link since it was loaded");
      EXPECT_EQ(result.target, victim);
      EXPECT_EQ(Read(victim), original);
    }
    EXPECT_EQ(Read(name), c.written ? saved : original);
  }
}

// Someone puts a link and a file under the name by turns, over and over, while it is loaded and
// saved 100 times: every save either wrote a file that the name held or was refused; the link's
// target is never written.
TEST_F(DirectoryFile, ANameSwappedForALinkDuringLoadsAndSavesNeverLeadsTheWrite) {
  const std::string original = Lines(CanonicalLines());
  const std::string victim = Path("victim"), name = Path("PLV.DIR");
  const std::string nextLink = Path("next-link"), nextFile = Path("next-file");
  Write(victim, original);
  Write(name, original);
  // The swapping runs in a child process: a thread would leave the test process a malloc arena
  // of its own, address space that later tests under an address-space limit cannot spare.
  void* shared = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto& turns = *new (shared) std::atomic<long>(0);
  const pid_t swapper = fork();
  if (swapper == 0) {
    for (;;) {
      if (symlink(victim.c_str(), nextLink.c_str()) == 0) rename(nextLink.c_str(), name.c_str());
      const int fd = open(nextFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0 && write(fd, original.data(), original.size()) >= 0 && close(fd) == 0)
        rename(nextFile.c_str(), name.c_str());
      ++turns;
    }
  }
  ASSERT_GT(swapper, 0);
  int written = 0, refused = 0, throughLink = 0, other = 0;
  EntryRecord record;
  kit::SetFixed(record.Field(1), "saved");
  for (int round = 0; round < 100; ++round) {
    // Each round meets the swapping under way, not before it starts or between two turns.
    for (const long seen = turns; turns == seen;) std::this_thread::yield();
    const LoadResult loaded = LoadDirectoryFile(name);
    if (loaded.file && loaded.file->stamp.throughLink) {
      ++throughLink;  // the victim itself was loaded: saving it then is what was asked for
      continue;
    }
    if (!loaded.file) {
      ++other;
      continue;
    }
    SaveChecks checks;
    checks.expected = &loaded.file->stamp;
    const SaveResult result = SaveDirectoryFile(name, Document{record, FlagSet()}, {}, checks);
    if (result.Saved())
      ++written;
    else if (result.reason == name + " became a symbolic link since it was loaded")
      ++refused;
    else
      ++other;
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  munmap(shared, sizeof(std::atomic<long>));
  EXPECT_EQ(Read(victim), original);
  // Seen in the log: the race was run, not passed by.
  std::cout << written << " saved, " << refused << " refused as links, " << throughLink
            << " loaded through the link, " << other << " other\n";
}

TEST_F(DirectoryFile, WholeLongNameIsUsed) {
  const std::string name = std::string(150, 'L') + ".dir";
  EntryRecord record;
  kit::SetFixed(record.Field(1), "long");
  ASSERT_TRUE(SaveDirectoryFile(Path(name), Document{record, FlagSet()}, {}).Saved());
  EXPECT_EQ(Entries(), std::set<std::string>{name});
  EXPECT_EQ(Loaded(Path(name)).record, record);
}

// A file size limit stands in for a full disk: the write fails, and the save must report it
// rather than die of SIGXFSZ or leave a cut file.
TEST_F(DirectoryFile, FullDiskLeavesOriginalIntact) {
  const std::string path = Path("PLV.DIR");
  const std::string original = Lines(CanonicalLines());
  Write(path, original);
  EntryRecord record;
  for (int f = 1; f <= kFieldCount; ++f) kit::SetFixed(record.Field(f), std::string(40, 'z'));
  const test_support::ChildEnd end = test_support::RunUnderFileSizeLimit(64, [&] {
    const SaveResult result = SaveDirectoryFile(path, Document{record, FlagSet()}, {});
    return !result.Saved() && result.reason == std::strerror(EFBIG);
  });
  ASSERT_TRUE(end.exited) << "killed by signal " << end.signal;
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(Read(path), original);
  EXPECT_EQ(Entries(), std::set<std::string>{"PLV.DIR"});
}

// A save killed at any moment leaves the old file or the new one, never a mix or nothing. A
// child saves two records in turn, forever; it is killed after delays spread over a save's
// length, many times over.
TEST_F(DirectoryFile, KilledSaveLeavesOldOrNewFile) {
  const std::string path = Path("PLV.DIR");
  EntryRecord a, b;
  for (int f = 1; f <= kFieldCount; ++f) {
    kit::SetFixed(a.Field(f), std::string(40, 'a'));
    kit::SetFixed(b.Field(f), std::string(40, 'b'));
  }
  const std::string bytesA = CanonicalBytes(a, {}, FlagSet());
  const std::string bytesB = CanonicalBytes(b, {}, FlagSet());
  Write(path, bytesA);

  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(SaveDirectoryFile(path, Document{i % 2 ? a : b, {}}, {}).Saved());
  // Capped, so that a disk with slow fsync cannot make the test long.
  const auto perSave = std::min<std::chrono::steady_clock::duration>(
      (std::chrono::steady_clock::now() - started) / 10, std::chrono::milliseconds(20));

  std::mt19937 random(12345);
  constexpr int kKills = 150;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) SaveDirectoryFile(path, Document{i % 2 ? a : b, FlagSet()}, {});
    }
    // From before the first save has begun to a few saves in.
    std::this_thread::sleep_for(perSave * std::uniform_real_distribution<>(0.0, 3.0)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string now = Read(path);
    ASSERT_TRUE(now == bytesA || now == bytesB)
        << "kill " << kill << ": " << now.size() << " bytes";
  }
  // What a kill leaves behind is only ever the hidden temporary file, never a second name.
  for (const std::string& name : Entries())
    EXPECT_TRUE(name == "PLV.DIR" || name.rfind(".plv-edit-", 0) == 0) << name;
}

}  // namespace
}  // namespace app
