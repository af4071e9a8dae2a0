#include "app/formats/text_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace app {
namespace {

using namespace std::string_literals;

// Runs one operation per letter: L ReadLine, I ReadItem, N ReadNumber, E AtEnd ("end"/"more").
std::vector<std::string> RunOps(TextReader& reader, const std::string& ops) {
  std::vector<std::string> out;
  for (const char op : ops) {
    switch (op) {
      case 'L':
        out.push_back(reader.ReadLine());
        break;
      case 'I':
        out.push_back(reader.ReadItem());
        break;
      case 'N':
        out.push_back(std::to_string(reader.ReadNumber()));
        break;
      case 'E':
        out.emplace_back(reader.AtEnd() ? "end" : "more");
        break;
    }
  }
  return out;
}

struct Case {
  std::string bytes;
  std::string ops;
  std::vector<std::string> expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    TextReader reader = TextReader::FromBytes(c.bytes);
    EXPECT_EQ(RunOps(reader, c.ops), c.expected) << "bytes '" << c.bytes << "' ops " << c.ops;
  }
}

TEST(TextReader, LinesEndAtCrWithOptionalLf) {
  RunCases({
      {"abc\r\ndef", "LLE", {"abc", "def", "end"}},
      {"a\rb\r\n", "LLE", {"a", "b", "end"}},  // bare CR ends a line
      {"a\r\r\nb", "LLL", {"a", "", "b"}},     // only one LF belongs to a CR
      {"a\r\n\nb", "LL", {"a", "\nb"}},
      {"a\nb\r\nc", "LL", {"a\nb", "c"}},        // bare LF is text
      {" \"x\", y \r\nz", "L", {" \"x\", y "}},  // commas, quotes, blanks stay
      {"", "LE", {"", "end"}},
      {"x", "LLE", {"x", "", "end"}},  // last line without CR LF
      {"a\0b\r\n"s, "L", {"a\0b"s}},
  });
}

// A text without a single CR was written with Unix line ends: there an LF ends a line.
TEST(TextReader, WithoutAnyCrLinesEndAtLf) {
  RunCases({
      {"a\nb\n", "LLE", {"a", "b", "end"}},
      {"a\n\nb", "LLLE", {"a", "", "b", "end"}},
      {"2.00,x\ny\n5 \n", "ILLNE", {"2.00", "x", "y", "5", "end"}},
      {"a\nb\rc", "LL", {"a\nb", "c"}},            // one CR anywhere: LF is text
      {"a\nb\x1A\r\n", "LLE", {"a", "b", "end"}},  // a CR behind Ctrl-Z is not text
  });
}

// A limited item is whole up to the limit; beyond it, one character more tells that it is
// longer, and the rest of it is not read.
TEST(TextReader, ALimitedItemStopsOneCharacterBeyondTheLimit) {
  const struct {
    std::string bytes;
    std::vector<std::string> items;  // the limited item, then the next whole one
  } cases[] = {
      {"2.00,x", {"2.00", "x"}},
      {"\"2.00\" x", {"2.00", "x"}},
      {"2.000,x", {"2.000", ""}},
      {"\"2.00000\",x", {"2.000", "00\""}},
      {std::string(1 << 20, 'A') + ",x", {"AAAAA", std::string((1 << 20) - 5, 'A')}},
  };
  for (const auto& c : cases) {
    TextReader reader = TextReader::FromBytes(c.bytes);
    const Text limited = reader.ReadItem(4);
    EXPECT_EQ((std::vector<std::string>{limited, reader.ReadItem()}), c.items)
        << c.bytes.substr(0, 20);
  }
}

TEST(TextReader, CtrlZEndsTheFile) {
  RunCases({
      {"ab\x1A"
       "cd\r\n",
       "LEL",
       {"ab", "end", ""}},
      {"\x1A"
       "abc",
       "EIN",
       {"end", "", "0"}},
      {"ab\r\n\x1A\r\n", "LE", {"ab", "end"}},
      {"\"a\x1A"
       "b\"",
       "IE",
       {"a", "end"}},  // even inside quotes
      {"12\x1A"
       "34",
       "NE",
       {"12", "end"}},
  });
}

TEST(TextReader, ItemsQuotedAndUnquotedWithSeparators) {
  RunCases({
      {"  abc , def\r\nx", "IIIE", {"abc ", "def", "x", "end"}},
      {"\"a, b\r\nc\"  ,next", "II", {"a, b\r\nc", "next"}},
      {"\"2.00\" extra\r\n", "IL", {"2.00", "extra"}},  // non-separator stays
      {"\"abc", "IE", {"abc", "end"}},                  // no closing quote
      {"\"\",x", "II", {"", "x"}},
      {",x", "II", {"", "x"}},
      {"\r\nx", "II", {"", "x"}},
      {"a\nb", "II", {"a", "b"}},           // lone LF separates
      {"a\r\n\nb", "III", {"a", "", "b"}},  // CR LF, then LF: two separators
      {"a\rb", "II", {"a", "b"}},
      {"a,,b", "III", {"a", "", "b"}},
      {"\tx,y", "II", {"\tx", "y"}},        // a tab is not a blank
      {"   ", "EIE", {"more", "", "end"}},  // blanks only: AtEnd consumes nothing
      {"\"a\"   \r\nb", "IL", {"a", "b"}},
      {"a\"b,c", "II", {"a\"b", "c"}},
      {"x,\"y\"z", "IIL", {"x", "y", "z"}},
      {"x,", "IE", {"x", "end"}},
  });
}

TEST(TextReader, NumberItemsEndAtBlanks) {
  RunCases({
      {"1 2 3", "NNNE", {"1", "2", "3", "end"}},
      {"1,2,3", "NNNE", {"1", "2", "3", "end"}},
      {"5 \r\n6 \r\n", "NNE", {"5", "6", "end"}},
      {"- 5", "NN", {"0", "5"}},
      {"\"- 5\"", "NE", {"0", "end"}},
      {"\" 42\"", "N", {"42"}},
      {"12abc def", "NN", {"12", "0"}},
      {"5 x\r\ny", "NLL", {"5", "x", "y"}},
      {"7 ,8", "NN", {"7", "8"}},
      {"a b", "NI", {"0", "b"}},
      {"40000 \r\n007,65541\n&H1F\r\n-3", "NNNNNE", {"-25536", "7", "5", "31", "-3", "end"}},
      {"12 \r", "NE", {"12", "end"}},
  });
}

// A flag line as the writer writes it ("12 \r\n") is recognised from its bytes at once; every
// near miss must read as the general rules read it.
TEST(TextReader, FlagLinesAndTheirNearMisses) {
  RunCases({
      {"5 \r\n", "NE", {"5", "end"}},
      {"40 \r\n1 \r\n9 \r\n10 \r\n", "NNNNE", {"40", "1", "9", "10", "end"}},
      {"0 \r\n00 \r\n99 \r\n", "NNNE", {"0", "0", "99", "end"}},
      {"12 \r\nabc", "NL", {"12", "abc"}},  // the position lands exactly behind the LF
      {"12 \r\n\r\n", "NLE", {"12", "", "end"}},
      {"123 \r\n4", "NN", {"123", "4"}},
      {"1234 \r\n", "NE", {"1234", "end"}},
      {"123456789 \r\n", "NE", {"-13035", "end"}},  // a run longer than the load wraps
      {"12345678 \r\n", "NE", {"24910", "end"}},    // 8 digits fill the load exactly
      {"12345678x \r\n7", "NN", {"24910", "7"}},    // a non-digit right behind 8 digits
      {"5\r\n6", "NN", {"5", "6"}},
      {"12\r\n6", "NN", {"12", "6"}},
      {"12  \r\n6", "NN", {"12", "6"}},
      {"12 \r6", "NN", {"12", "6"}},
      {"12 \n6", "NN", {"12", "6"}},
      {"12 \n\r\n", "NLE", {"12", "", "end"}},
      {"12 ,6", "NN", {"12", "6"}},
      {"12 \r\r\n", "NLE", {"12", "", "end"}},
      {"1: \r\n", "NL", {"1", ""}},  // ':' to '?' lie just above the digits
      {"?5 \r\n", "NN", {"0", "0"}},
      {"1? \r\n", "NL", {"1", ""}},
      {"/5 \r\n", "NN", {"0", "0"}},  // '/' lies just below them
      {"5/ \r\n", "NL", {"5", ""}},
      {"\xB5 \r\n", "NE", {"0", "end"}},  // a digit's code with bit 7 set
      {"1\x35 \r\n", "NE", {"15", "end"}},
      {"\x31\xB2 \r\n", "NE", {"1", "end"}},
      {" 5 \r\n", "NE", {"5", "end"}},
      {"-5 \r\n", "NE", {"-5", "end"}},
      {"5 \r\n\x1A"
       "7 \r\n",
       "NE",
       {"5", "end"}},
      {"5 \r\x1A\n", "NE", {"5", "end"}},
      {"12 \r", "NE", {"12", "end"}},
      {"12 ", "NE", {"12", "end"}},
      {"12", "NE", {"12", "end"}},
      {"1", "NE", {"1", "end"}},
      {"5 \r\n", "LE", {"5 ", "end"}},
      {"5 \r\n", "IE", {"5 ", "end"}},
  });
}

TEST(TextReader, NumberConversion) {
  struct NumberCase {
    std::string item;
    int expected;
  } cases[] = {
      {"12abc", 12},
      {"+7", 7},
      {"-5", -5},
      {"5.9", 5},
      {"40000", -25536},
      {"65541", 5},
      {"32767", 32767},
      {"32768", -32768},
      {"-32768", -32768},
      {"123456789", -13035},
      {"99999999999999999999", -1},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&H", 0},
      {"&", 0},
      {"&HFFFF", -1},
      {"&H10000", 0},
      {"&X7f", 127},
      {"&H1G2", 1},
      {"&HZ", 0},
      {"abc", 0},
      {"", 0},
      {"+", 0},
      {"-", 0},
      {"--5", 0},
      {"\t5", 0},
      {"007", 7},
      // Longer than a block: converted as it goes by, never held.
      {std::string(300000, ' ') + "-12", -12},
      {std::string(300000, '0') + "7", 7},
      {"&H" + std::string(300000, '0') + "1F", 31},
  };
  for (const auto& c : cases) {
    TextReader quoted = TextReader::FromBytes("\"" + c.item + "\"");
    EXPECT_EQ(quoted.ReadNumber(), c.expected) << "item '" << c.item << "'";
  }
}

TEST(TextReader, NotOpenReadsNothing) {
  for (const char* name : {"/nonexistent-dir/none", "/"}) {
    TextReader reader(name);
    EXPECT_FALSE(reader.IsOpen()) << name;
    EXPECT_EQ(RunOps(reader, "ELINE"), (std::vector<std::string>{"end", "", "", "0", "end"}));
    reader.Close();  // closing a reader that is not open does nothing
  }
  TextReader closed = TextReader::FromBytes("abc");
  closed.Close();
  EXPECT_EQ(RunOps(closed, "EL"), (std::vector<std::string>{"end", ""}));
}

class TextReaderFile : public ::testing::Test {
 protected:
  test_support::TempDir temp_;
  const std::string dir_ = temp_.path();
};

TEST_F(TextReaderFile, ReadsTheWholeFile) {
  const std::string path = dir_ + "/f";
  std::string bytes = "first line\r\n";
  for (int i = 0; i < 50000; ++i) bytes += std::to_string(i % 40 + 1) + " \r\n";
  std::ofstream(path, std::ios::binary) << bytes;
  TextReader reader(path);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.ReadLine(), "first line");
  long sum = 0, count = 0;
  while (!reader.AtEnd()) sum += reader.ReadNumber(), ++count;
  EXPECT_EQ(count, 50000);
  EXPECT_EQ(sum, 50000L / 40 * (40 * 41 / 2));
}

// The file is read in blocks of 64 KiB; whatever straddles a block boundary (a CR and its LF,
// a quoted item, a number, blanks, Ctrl-Z) must read exactly as from one piece of memory. Each
// piece is slid across the boundary one offset at a time behind a first line that fills the
// block.
TEST_F(TextReaderFile, BlockBoundariesAreInvisible) {
  const size_t block = 64 * 1024;
  const std::string pieces[] = {
      "12 \r\n5 \r\n",
      "40 \r\n1 \r\n123 \r\n",
      "\"a, b\"  ,x",
      "abc\r\ndef",
      "  \r\n7",
      "&H1F,3",
      "12345678 ",
      "\r\n\r\n\n",
      "ab\x1A"  // NOLINT(bugprone-suspicious-missing-comma): split to end the escape
      "cd",
      "1\r\x1A",
      "\"" + std::string(block + 9, 'q') + "\"",
      std::string(block + 5, '8') + ",4",
  };
  const std::string opSets[] = {"LIIIII", "LNNNNN", "LLLLLL", "LINLNI", "LNLNLN"};
  const std::string path = dir_ + "/blocks";
  for (const auto& piece : pieces) {
    for (size_t at = block - 10; at <= block + 2; ++at) {
      const std::string bytes = std::string(at - 2, 'w') + "\r\n" + piece + "\r\n9";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      for (const auto& ops : opSets) {
        TextReader fromFile(path), fromMemory = TextReader::FromBytes(bytes);
        ASSERT_EQ(RunOps(fromFile, ops), RunOps(fromMemory, ops))
            << "piece '" << piece.substr(0, 20) << "' at " << at << " ops " << ops;
      }
    }
  }
}

// Whether lines end at CR or LF is settled by the whole text, not by the first block.
TEST_F(TextReaderFile, LineEndsAreSettledByTheWholeFile) {
  const std::string big(200000, 'x');
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\n" + big + "\r\nb", {"a\n" + big, "b"}},
      {"a\n" + big + "\nb", {"a", big, "b"}},
      {"a\n" + big + "\x1A\r\n", {"a", big}},
  };
  const std::string path = dir_ + "/ends";
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    TextReader reader(path);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
    EXPECT_EQ(lines, c.lines) << c.lines.size();
  }
}

// A limited line keeps its first characters; the rest of it is read past, in memory and across
// the file's blocks alike, and the next line reads whole.
TEST_F(TextReaderFile, ALimitedLineKeepsItsStartAndReadsPastTheRest) {
  const std::string big(200000, 'x');
  const struct {
    std::string bytes;
    size_t limit;
    std::vector<std::string> lines;  // the limited line, then the next whole one
  } cases[] = {
      {"abcdef\r\nxy", 3, {"abc", "xy"}},
      {"ab\r\nxy", 3, {"ab", "xy"}},
      {"abc\rxy", 0, {"", "xy"}},
      {"abcdef\nxy\n", 3, {"abc", "xy"}},  // no CR: LF ends lines
      {"abc\x1A"
       "def\r\nxy",
       2,
       {"ab", ""}},
      {big + "\r\nnext", 40, {std::string(40, 'x'), "next"}},
      {big + "\nnext", 40, {std::string(40, 'x'), "next"}},
      {big, 40, {std::string(40, 'x'), ""}},
  };
  const std::string path = dir_ + "/limited";
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    TextReader fromFile(path), fromMemory = TextReader::FromBytes(c.bytes);
    for (TextReader* reader : {&fromFile, &fromMemory}) {
      const Text limited = reader->ReadLine(c.limit);
      EXPECT_EQ((std::vector<std::string>{limited, reader->ReadLine()}), c.lines)
          << c.bytes.substr(0, 20) << " limit " << c.limit;
    }
  }
}

// What the loader needs to tell an empty file and a failed read from a short text.
TEST_F(TextReaderFile, TellsEmptyFilesAndReadErrors) {
  const std::string empty = dir_ + "/empty", ctrlZ = dir_ + "/ctrlz";
  std::ofstream(empty, std::ios::binary).flush();
  std::ofstream(ctrlZ, std::ios::binary) << "\x1A";
  TextReader emptyReader(empty), ctrlZReader(ctrlZ), memory("/proc/self/mem");
  EXPECT_TRUE(emptyReader.IsOpen());
  EXPECT_FALSE(emptyReader.HadBytes());
  EXPECT_EQ(emptyReader.Error(), 0);
  EXPECT_TRUE(ctrlZReader.HadBytes());
  EXPECT_TRUE(ctrlZReader.AtEnd());
  // Address 0 of the own memory cannot be read: a real read error, which ends the text.
  EXPECT_TRUE(memory.AtEnd());
  EXPECT_EQ(memory.Error(), EIO);
  EXPECT_FALSE(memory.HadBytes());
}

// A FIFO under the name is never opened: nothing waits for a writer that may never come.
TEST_F(TextReaderFile, RefusesAFifoWithoutWaiting) {
  const std::string path = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  TextReader reader(path);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_TRUE(reader.AtEnd());
}

// A descriptor of unknown length (a pipe) is read block by block to its end; with no way to
// look ahead, lines end at CR as usual.
TEST_F(TextReaderFile, ReadsAPipeOfUnknownLength) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string bytes = std::string(300000, 'x') + "\r\nlast";
  std::thread writer([&] {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(ends[1]);
  });
  TextReader reader(ends[0]);
  const bool open = reader.IsOpen();
  const Text first = reader.ReadLine(), second = reader.ReadLine();
  const bool atEnd = reader.AtEnd();
  writer.join();
  ASSERT_TRUE(open);
  EXPECT_EQ(first, std::string(300000, 'x'));
  EXPECT_EQ(second, "last");
  EXPECT_TRUE(atEnd);
}

}  // namespace
}  // namespace app
