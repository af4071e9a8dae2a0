#include "app/formats/text_reader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "app/disk/regular_file.h"
#include "app/document/field_table.h"

namespace app {

namespace {

constexpr char kSentinel = kLineEnd;      // behind the block: every scan stops at a CR
constexpr size_t kPadding = 1;            // the sentinel behind the data
constexpr size_t kBlockSize = 64 * 1024;  // small enough to stay in the cache, as wc does
constexpr char kUnsettled = 0;            // how lines end: no CR seen yet, no LF met in a line

using DelimiterTable = std::array<bool, 256>;

constexpr DelimiterTable MakeTable(bool blankEnds) {
  DelimiterTable t{};
  t[','] = t['\r'] = t['\n'] = true;
  t[' '] = blankEnds;
  return t;
}
constexpr DelimiterTable kItemEnds = MakeTable(false);
constexpr DelimiterTable kNumberEnds = MakeTable(true);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The item's text as a number, converted as it streams by: "&" plus one character introduces
// hexadecimal digits (read up to the first character that is not one), otherwise an optional
// sign and decimal digits. Reduced modulo 65536, so it never overflows.
class NumberScan final : public TextReader::ItemSink {
 public:
  size_t Take(std::string_view piece) override {
    for (size_t i = 0; i < piece.size() && step_ != Step::kDone; ++i) Next(piece[i]);
    return piece.size();  // the whole item is read, whatever of it counts
  }
  std::int16_t Value() const {
    return static_cast<std::int16_t>(negative_ ? static_cast<std::uint16_t>(0u - value_) : value_);
  }

 private:
  enum class Step : std::uint8_t { kBlanks, kHexPrefix, kHexDigits, kDigits, kDone };

  void Next(char c) {
    switch (step_) {
      case Step::kBlanks:
        if (c == ' ') return;
        if (c == '&') {
          step_ = Step::kHexPrefix;
          return;
        }
        step_ = Step::kDigits;
        if (c == '-' || c == '+') {
          negative_ = c == '-';
          return;
        }
        [[fallthrough]];
      case Step::kDigits:
        if (!IsDigit(c)) {
          step_ = Step::kDone;
          return;
        }
        value_ = static_cast<std::uint16_t>(value_ * 10u + static_cast<unsigned>(c - '0'));
        return;
      case Step::kHexPrefix:  // normally the H; skipped whatever it is
        step_ = Step::kHexDigits;
        return;
      case Step::kHexDigits: {
        const int d = kit::HexDigitValue(c);
        if (d < 0) {
          step_ = Step::kDone;
          return;
        }
        value_ = static_cast<std::uint16_t>(value_ * 16u + static_cast<unsigned>(d));
        return;
      }
      case Step::kDone:
        return;
    }
  }

  Step step_ = Step::kBlanks;
  bool negative_ = false;
  std::uint16_t value_ = 0;
};

// An item kept whole up to limit characters; a longer one as its first limit + 1.
class KeptText final : public TextReader::ItemSink {
 public:
  explicit KeptText(size_t limit) : limit_(limit) {}
  size_t Take(std::string_view piece) override {
    if (Cut()) return 0;
    const size_t room = limit_ - text_.size();
    const size_t taken = piece.size() > room ? room + 1 : piece.size();
    text_.append(piece.data(), taken);
    return taken;
  }
  // True once the item has shown itself longer than the limit.
  bool Cut() const { return text_.size() > limit_; }
  Text Release() { return std::move(text_); }

 private:
  size_t limit_;
  Text text_;
};

}  // namespace

TextReader::TextReader(const std::string& name) {
  const OpenedFile opened = OpenRegularFile(name);
  if (opened.outcome != OpenedFile::Outcome::kOpened) return;
  file_.Reset(opened.fd);
  Start(opened.info.st_size);
}

TextReader::TextReader(int fd, off_t size) : file_(fd) { Start(size); }

void TextReader::Start(off_t size) {
  // No more than the file needs, yet never empty: a file that grew since it was examined is
  // still read to its end, in blocks of that size.
  const size_t block = size >= 0 && static_cast<std::uint64_t>(size) < kBlockSize
                           ? static_cast<size_t>(size) + 1
                           : kBlockSize;
  buffer_.assign(block + kPadding, kSentinel);
  open_ = true;
  Refill();
}

bool TextReader::TextHoldsCr() {
  if (std::memchr(buffer_.data(), '\r', len_) != nullptr) return true;
  // The whole text is in the block when the file is already done with.
  if (file_.get() < 0) return false;
  // Without a way to look ahead (a pipe) the usual rule stands: lines end at CR.
  off_t offset = lseek(file_.get(), 0, SEEK_CUR);
  if (offset < 0) return true;
  std::string block(buffer_.size() - kPadding, '\0');
  for (;;) {
    ssize_t n;
    do n = pread(file_.get(), block.data(), block.size(), offset);
    while (n < 0 && errno == EINTR);
    if (n < 0) error_ = errno;
    if (n <= 0) return false;
    size_t length = static_cast<size_t>(n);
    const void* stop = std::memchr(block.data(), kEndOfText, length);
    if (stop != nullptr)
      length = static_cast<size_t>(static_cast<const char*>(stop) - block.data());
    if (std::memchr(block.data(), '\r', length) != nullptr) return true;
    if (stop != nullptr) return false;
    offset += n;
  }
}

TextReader TextReader::FromBytes(std::string bytes) {
  TextReader r;
  r.Adopt(std::move(bytes));
  return r;
}

void TextReader::Adopt(std::string bytes) {
  hadBytes_ = !bytes.empty();
  buffer_ = std::move(bytes);
  const void* stop = std::memchr(buffer_.data(), kEndOfText, buffer_.size());
  len_ = stop != nullptr ? static_cast<size_t>(static_cast<const char*>(stop) - buffer_.data())
                         : buffer_.size();
  buffer_.resize(len_);
  lineEnd_ = std::memchr(buffer_.data(), '\r', len_) != nullptr ? '\r' : '\n';
  buffer_.append(kPadding, kSentinel);
  pos_ = 0;
  open_ = true;
}

bool TextReader::Refill() {
  pos_ = len_ = 0;
  if (buffer_.empty()) buffer_.assign(kPadding, kSentinel);
  buffer_[0] = kSentinel;
  if (file_.get() < 0) return false;
  ssize_t n;
  do n = read(file_.get(), buffer_.data(), buffer_.size() - kPadding);
  while (n < 0 && errno == EINTR);
  // A read error ends the text where it happened, as the end of the file would.
  if (n < 0) error_ = errno;
  if (n <= 0) {
    file_.Reset();
    return false;
  }
  hadBytes_ = true;
  len_ = static_cast<size_t>(n);
  if (const void* stop = std::memchr(buffer_.data(), kEndOfText, len_); stop != nullptr) {
    len_ = static_cast<size_t>(static_cast<const char*>(stop) - buffer_.data());
    file_.Reset();
  }
  buffer_[len_] = kSentinel;
  // One CR anywhere settles how lines end; until one is seen it is open.
  if (lineEnd_ == kUnsettled && std::memchr(buffer_.data(), '\r', len_) != nullptr) lineEnd_ = '\r';
  return len_ > 0;
}

int TextReader::Peek() {
  if (pos_ >= len_ && !Refill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

void TextReader::Close() {
  file_.Reset();
  open_ = echoing_ = false;
  echo_ = Text();
  buffer_ = std::string();
  pos_ = len_ = 0;
}

void TextReader::SkipBlanks() {
  while (true) {
    const char* b = buffer_.data();
    size_t p = pos_;
    while (b[p] == ' ') ++p;
    Consume(p - pos_);
    if (p < len_ || !Refill()) return;
  }
}

void TextReader::SkipSeparator() {
  SkipBlanks();
  const int c = Peek();
  lineEnded_ = c == '\r' || c == '\n';
  if (c == ',') {
    Consume(1);
  } else if (c == '\n') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (Peek() == '\n') ++pos_;
  }
}

void TextReader::StartEcho(size_t limit) {
  echo_.clear();
  echoLimit_ = limit;
  echoing_ = true;
}

Text TextReader::TakeEcho() {
  echoing_ = false;
  const size_t last = echo_.find_last_not_of(" \t");
  echo_.resize(last == Text::npos ? 0 : last + 1);
  return std::move(echo_);
}

void TextReader::Echo(size_t count) {
  const char* from = buffer_.data() + pos_;
  if (echo_.empty()) {  // leading blanks are no part of what a line shows
    while (count > 0 && (*from == ' ' || *from == '\t')) ++from, --count;
  }
  const size_t room = echoLimit_ + 1 - echo_.size();
  echo_.append(from, std::min(count, room));
}

bool TextReader::Scan(ItemSink& sink, const bool* delimiters) {
  SkipBlanks();
  if (pos_ >= len_) return true;
  const bool quoted = buffer_[pos_] == '"';
  if (quoted) Consume(1);
  while (pos_ < len_ || Refill()) {
    const char* b = buffer_.data();
    size_t end = pos_;
    if (quoted) {
      const void* q = std::memchr(b + pos_, '"', len_ - pos_);
      end = q != nullptr ? static_cast<size_t>(static_cast<const char*>(q) - b) : len_;
    } else {
      while (!delimiters[static_cast<unsigned char>(b[end])]) ++end;  // the sentinel stops it
    }
    const size_t count = end - pos_;
    const size_t taken = sink.Take(std::string_view(b + pos_, count));
    Consume(taken);
    if (taken < count) return false;
    if (end < len_) {
      if (quoted) Consume(1);  // the closing quote
      return true;
    }
  }
  return true;
}

Text TextReader::ReadLine(size_t limit) {
  Text line;
  if (AtEnd()) return line;
  // Appends the block's characters from the position up to at, as far as the limit allows.
  const auto keep = [&](size_t at) {
    line.append(buffer_.data() + pos_, std::min(at - pos_, limit - line.size()));
  };
  while (pos_ < len_ || Refill()) {
    const char* b = buffer_.data();
    // No CR so far: an LF ends the line only when none follows anywhere either, which is
    // looked up once, from the first LF that matters on.
    if (lineEnd_ == kUnsettled && std::memchr(b + pos_, '\n', len_ - pos_) != nullptr)
      lineEnd_ = TextHoldsCr() ? '\r' : '\n';
    const void* end =
        lineEnd_ == kUnsettled ? nullptr : std::memchr(b + pos_, lineEnd_, len_ - pos_);
    if (end == nullptr) {
      keep(len_);
      pos_ = len_;
      continue;
    }
    const size_t at = static_cast<size_t>(static_cast<const char*>(end) - b);
    keep(at);
    pos_ = at + 1;
    if (lineEnd_ == '\r' && Peek() == '\n') ++pos_;
    break;
  }
  EnsureData();
  return line;
}

Text TextReader::ReadItem(size_t limit) {
  KeptText kept(limit);
  if (Scan(kept, kItemEnds.data()) && !kept.Cut()) FinishItem();
  return kept.Release();
}

void TextReader::ScanItem(ItemSink& sink) {
  if (Scan(sink, kItemEnds.data())) FinishItem();
}

std::int16_t TextReader::ReadNumber() {
  NumberScan scan;
  Scan(scan, kNumberEnds.data());
  FinishItem();
  return scan.Value();
}

}  // namespace app
