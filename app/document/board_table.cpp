/*
 * Packs each board into one byte buffer as a fixed head, the name and length-prefixed fields, and
 * reads it back by following those lengths. Add appends a board and records where it starts; the
 * accessors go through that start, so Sort moves only the starts and the bytes stay put. Names and
 * fields are returned as views into the buffer, so a later Add or ShrinkToFit may leave them
 * dangling.
 */
#include "app/document/board_table.h"

#include <algorithm>

namespace app {
namespace {

constexpr std::size_t kSourceBytes = 4;
constexpr std::size_t kFlagsAt = kSourceBytes;
constexpr std::size_t kNameLengthAt = kFlagsAt + 1;
// The head is 4 + 1 + 2 bytes, so the name starts at byte 7.
constexpr std::size_t kNameAt = kNameLengthAt + 2;
constexpr std::size_t kLongestName = 0xFFFF;

std::size_t NameLength(const char* board) {
  // Low byte first, as Add writes it; without the unsigned char cast a byte of 0x80 or more could
  // sign-extend and spoil the length.
  return static_cast<std::size_t>(static_cast<unsigned char>(board[kNameLengthAt])) |
         static_cast<std::size_t>(static_cast<unsigned char>(board[kNameLengthAt + 1])) << 8;
}

std::uint32_t SourceOf(const char* board) {
  std::uint32_t source = 0;
  for (std::size_t b = 0; b < kSourceBytes; ++b)
    source |= static_cast<std::uint32_t>(static_cast<unsigned char>(board[b])) << (8 * b);
  return source;
}

std::string_view WithoutTrailingBlanks(const Text& text) {
  // A text that is empty or all blanks gives npos, and so an empty view.
  const std::size_t end = text.find_last_not_of(' ');
  return std::string_view(text).substr(0, end == Text::npos ? 0 : end + 1);
}

}  // namespace

void BoardTable::Add(std::string_view name, std::uint32_t source, const EntryRecord& record,
                     const FlagSet& flags) {
  name = name.substr(0, kLongestName);  // no file name comes near it
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  char head[kNameAt];
  for (std::size_t b = 0; b < kSourceBytes; ++b)
    head[b] = static_cast<char>((source >> (8 * b)) & 0xFF);
  int on = 0;
  for (int n = 1; n <= kFlagSlots; ++n) on += flags.IsSet(n) ? 1 : 0;
  head[kFlagsAt] = static_cast<char>(on);
  head[kNameLengthAt] = static_cast<char>(name.size() & 0xFF);
  head[kNameLengthAt + 1] = static_cast<char>(name.size() >> 8);
  bytes_.append(head, sizeof head);
  bytes_.append(name);
  for (int f = 1; f <= kFieldCount; ++f) {
    // A field holds at most its width; its length must fit the one byte that holds it.
    const std::string_view text =
        WithoutTrailingBlanks(record.Field(f)).substr(0, static_cast<size_t>(FieldWidth(f)));
    bytes_.push_back(static_cast<char>(text.size()));
    bytes_.append(text);
  }
}

void BoardTable::ShrinkToFit() {
  bytes_.shrink_to_fit();
  starts_.shrink_to_fit();
}

void BoardTable::Sort(const std::function<bool(std::string_view, std::string_view)>& less) {
  // Offsets are compared by the boards they point at, so they must be sorted against the same
  // unmoved buffer.
  std::stable_sort(starts_.begin(), starts_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const char* boardA = bytes_.data() + a;
    const char* boardB = bytes_.data() + b;
    const std::string_view nameA(boardA + kNameAt, NameLength(boardA));
    const std::string_view nameB(boardB + kNameAt, NameLength(boardB));
    if (less(nameA, nameB)) return true;
    if (less(nameB, nameA)) return false;
    return SourceOf(boardA) < SourceOf(boardB);
  });
}

std::string_view BoardTable::Name(int i) const {
  const char* board = At(i);
  return {board + kNameAt, NameLength(board)};
}

std::string_view BoardTable::Field(int i, int f) const {
  const char* board = At(i);
  const char* p = board + kNameAt + NameLength(board);
  // Each step skips a length byte and its text: for f = 3 after fields of 5 and 0 characters, p
  // moves by 6, then by 1.
  for (int k = 1; k < f; ++k) p += 1 + static_cast<unsigned char>(*p);
  return {p + 1, static_cast<unsigned char>(*p)};
}

int BoardTable::FlagsOn(int i) const { return static_cast<unsigned char>(At(i)[kFlagsAt]); }

std::uint32_t BoardTable::Source(int i) const { return SourceOf(At(i)); }

// Scans in the current order, so the first of several duplicates is found; 0 is free to mean none
// because boards count from 1.
int BoardTable::Find(std::uint32_t source, std::string_view name) const {
  for (int i = 1; i <= Count(); ++i)
    if (Source(i) == source && Name(i) == name) return i;
  return 0;
}

std::size_t BoardTable::BytesHeld() const {
  return bytes_.capacity() + starts_.capacity() * sizeof(std::uint32_t);
}

}  // namespace app
