/*
 * Loads a file into memory whole and parses it there: Adopt cuts the bytes at the first Ctrl-Z,
 * then pos_ only moves forward through data_ as lines, items and numbers are taken, until Close
 * resets it. ReadItem and ReadNumber share NextItem, which finds an item's bounds and steps over
 * its separator. A reader that is not open yields empty texts and zeros.
 */
#include "app/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z: the text ends here even when bytes follow

// Reads the whole file; a read error ends the text where it happened, as the end would.
bool ReadWholeFile(const std::string& name, std::string& out) {
  int fd;
  do fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  // A directory opens on POSIX but can never be read as text.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return false;
  }
  // The extra byte lets the end be seen without growing the buffer: a 100-byte file gets 101, so
  // after 100 bytes the next read still has room and returns 0.
  size_t capacity =
      S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 64 * 1024;
  size_t length = 0;
  out.resize(capacity);
  while (true) {
    // A read with no room left would return 0 and pass for the end of the file.
    if (length == out.size()) out.resize(out.size() * 2);
    const ssize_t n = read(fd, out.data() + length, out.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    length += static_cast<size_t>(n);
  }
  out.resize(length);
  close(fd);
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The item's text as a number: "&" plus one character introduces hexadecimal digits (read
// up to the first character that is not one), otherwise an optional sign and decimal
// digits. Reduced modulo 65536, so it never overflows.
std::int16_t ConvertNumber(const char* p, const char* end) {
  while (p < end && *p == ' ') ++p;
  std::uint16_t value = 0;
  if (p < end && *p == '&') {
    // The character after "&" is skipped unchecked; a lone "&" gives 0.
    p += (end - p >= 2) ? 2 : 1;
    for (int d; p < end && (d = HexValue(*p)) >= 0; ++p)
      value = static_cast<std::uint16_t>(value * 16u + static_cast<unsigned>(d));
    return static_cast<std::int16_t>(value);
  }
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  for (; p < end && IsDigit(*p); ++p)
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
  // Negating in unsigned arithmetic wraps cleanly: "-1" becomes 65535, which is returned as -1.
  // Likewise "40000" comes back as -25536.
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

}  // namespace

TextReader::TextReader(const std::string& name) {
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) return;
  Adopt(std::move(bytes));
}

TextReader TextReader::FromBytes(std::string bytes) {
  TextReader r;
  r.Adopt(std::move(bytes));
  return r;
}

void TextReader::Adopt(std::string bytes) {
  data_ = std::move(bytes);
  // The cut ignores context, so a Ctrl-Z inside quotes ends the text as well.
  const void* stop = std::memchr(data_.data(), kEndOfFile, data_.size());
  if (stop != nullptr)
    data_.resize(static_cast<size_t>(static_cast<const char*>(stop) - data_.data()));
  pos_ = 0;
  open_ = true;
}

bool TextReader::AtEnd() const { return !open_ || pos_ >= data_.size(); }

void TextReader::Close() {
  open_ = false;
  data_.clear();
  data_.shrink_to_fit();
  pos_ = 0;
}

Text TextReader::ReadLine() {
  // An empty line also returns an empty text, so only AtEnd tells the two apart.
  if (AtEnd()) return {};
  const char* base = data_.data();
  const size_t size = data_.size();
  const void* cr = std::memchr(base + pos_, '\r', size - pos_);
  // Only a CR ends a line: a lone LF stays in the text, and a last line without a CR runs to the
  // end.
  const size_t stop =
      cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - base) : size;
  Text line(base + pos_, stop - pos_);
  pos_ = stop;
  if (pos_ < size) {
    ++pos_;  // the CR
    if (pos_ < size && base[pos_] == '\n') ++pos_;
  }
  return line;
}

void TextReader::SkipBlanks() {
  while (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
}

// Takes one separator at most, so "a,,b" still yields an empty item between the commas.
void TextReader::SkipSeparator() {
  SkipBlanks();
  if (pos_ >= data_.size()) return;
  const char c = data_[pos_];
  if (c == ',' || c == '\n') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  }
}

// Gives the item's bounds as offsets into data_, with pos_ already past the separator. A number
// item also stops at a blank, so "12 34" holds two numbers but is one text item.
void TextReader::NextItem(bool numberItem, size_t& begin, size_t& end) {
  SkipBlanks();
  const size_t size = data_.size();
  if (pos_ >= size) {
    begin = end = pos_;
    return;
  }
  const char* base = data_.data();
  if (base[pos_] == '"') {
    begin = pos_ + 1;
    // Quotes have no escape: the next one closes the item, and without one the item takes all the
    // rest, line ends included.
    const void* q = std::memchr(base + begin, '"', size - begin);
    if (q == nullptr) {
      end = pos_ = size;
      return;
    }
    end = static_cast<size_t>(static_cast<const char*>(q) - base);
    pos_ = end + 1;
  } else {
    begin = pos_;
    size_t p = pos_;
    while (p < size) {
      const char c = base[p];
      if (c == ',' || c == '\r' || c == '\n' || (numberItem && c == ' ')) break;
      ++p;
    }
    end = pos_ = p;
  }
  SkipSeparator();
}

Text TextReader::ReadItem() {
  if (AtEnd()) return {};
  size_t begin, end;
  NextItem(false, begin, end);
  return Text(data_, begin, end - begin);
}

std::int16_t TextReader::ReadNumber() {
  if (AtEnd()) return 0;
  size_t begin, end;
  NextItem(true, begin, end);
  return ConvertNumber(data_.data() + begin, data_.data() + end);
}

}  // namespace app
