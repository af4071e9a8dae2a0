// Sequential reader of a text file by lines, items and numbers, with the directory file's
// reading rules: blanks before items, quoted and unquoted items, CR / CR LF / LF separators,
// Ctrl-Z or the physical end ending the file. Lines end at a CR; in a text that holds no CR at
// all (written by a Unix editor) they end at an LF instead. The file is read in blocks into one
// reused buffer; every rule needs one character of lookahead at most, so nothing is ever moved
// back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/posix/unique_fd.h"
#include "kit/text/text.h"

namespace app {

using kit::Text;

class TextReader {
 public:
  // Opens the named file; anything but a readable regular file gives a reader that is not open.
  explicit TextReader(const std::string& name);
  // Reads from an open descriptor (normally of a regular file), which the reader takes over;
  // size, the file's size when known (negative when not), bounds the block it reads in.
  explicit TextReader(int fd, off_t size = -1);
  // A reader over bytes already in memory (always open).
  static TextReader FromBytes(std::string bytes);

  bool IsOpen() const { return open_; }
  // The C library's error number of a read that failed (the text ended there), or 0.
  int Error() const { return error_; }
  // False when the file held no byte at all (an empty file, or nothing could be read).
  bool HadBytes() const { return hadBytes_; }
  // Everything up to the next CR (consumed, with an LF right behind it); up to the next LF
  // (consumed) when the text holds no CR. Only the first limit characters are kept: the rest
  // of a longer line is read past without being held.
  Text ReadLine(size_t limit = Text::npos);
  // One item, quoted or unquoted, with the separator behind it consumed. An item longer than
  // limit comes back as its first limit + 1 characters, the rest of it left unread: enough to
  // tell that it is not a short word looked for, without holding a huge one.
  Text ReadItem(size_t limit = Text::npos);
  // Where ScanItem hands an item's characters, piece by piece as they are read.
  class ItemSink {
   public:
    // Takes the piece, or its first characters, and says how many it took; fewer than the
    // piece holds end the item there, the rest of it left unread.
    virtual size_t Take(std::string_view piece) = 0;

   protected:
    ~ItemSink() = default;
  };
  // One item as ReadItem reads it, handed to sink instead of held; the separator behind it is
  // consumed unless sink ended the item early.
  void ScanItem(ItemSink& sink);
  // One item converted to a signed 16-bit number (decimal, or &H hexadecimal). The item is
  // converted as it is read, so one of any length is never held.
  std::int16_t ReadNumber();
  // True at the end of the file, before a Ctrl-Z, or when not open; consumes nothing. A reader
  // that is not open holds no characters, so the position test covers that case too.
  bool AtEnd() const { return pos_ >= len_; }
  // Whether the separator behind the last item was a line end (a CR, an LF or CR LF); an item
  // followed by a comma or by more items on its line leaves it false.
  bool LineEnded() const { return lineEnded_; }
  // From now on keeps a copy of the characters that reading items consumes, from the first
  // that is not a blank or a tab, line ends left out, up to limit + 1 of them: enough to show
  // a line, and to tell that it was longer, without holding a huge one. TakeEcho gives the
  // copy without its trailing blanks and stops keeping.
  void StartEcho(size_t limit);
  Text TakeEcho();
  void Close();

 private:
  TextReader() = default;
  // Reads the first block, in a buffer no larger than a file of size bytes needs.
  void Start(off_t size);
  // Takes the bytes as the whole file, cut at the first Ctrl-Z.
  void Adopt(std::string bytes);
  // Whether the text (up to a Ctrl-Z) holds a CR anywhere; looks ahead in the file without
  // consuming anything. Asked only once a line meets an LF before any CR was seen, so a text
  // with CR line ends is never read twice.
  bool TextHoldsCr();
  // Loads the next block once the current one is used up; false at the end of the file.
  bool Refill();
  // Keeps the invariant that AtEnd can rely on: a character is waiting unless the file is done.
  void EnsureData() {
    if (pos_ >= len_) Refill();
  }
  // The next character without consuming it, or -1 at the end.
  int Peek();
  void SkipBlanks();
  // Behind an item: blanks, then one comma, CR (LF), or LF.
  void SkipSeparator();
  // Passes blanks, then hands one item's characters to sink block by block: up to the closing
  // quote (consumed), the first delimiter of the table (not consumed), or the end. False when
  // sink took fewer than it was handed, which ends the item there, the rest of it unread.
  bool Scan(ItemSink& sink, const bool* delimiters);
  // Behind a whole item: its separator, and the next block when this one is used up.
  void FinishItem() {
    SkipSeparator();
    EnsureData();
  }
  // Moves past count characters of the block, copying them to the echo while it is kept.
  void Consume(size_t count) {
    if (echoing_) Echo(count);
    pos_ += count;
  }
  void Echo(size_t count);

  kit::UniqueFd file_;  // open while blocks are still to come
  std::string buffer_;  // the current block, then a CR that stops every scan
  size_t pos_ = 0;      // next character in the block
  size_t len_ = 0;      // readable characters in the block
  bool open_ = false;
  bool hadBytes_ = false;
  int error_ = 0;
  char lineEnd_ = 0;  // CR or LF once settled (by the first CR seen or the first LF in a line)
  bool lineEnded_ = false;
  bool echoing_ = false;
  size_t echoLimit_ = 0;
  Text echo_;
};

}  // namespace app
