// What the board list shows and searches of each board of a folder: the name it is shown
// under, its sixteen fields and how many flags it has on, packed into one buffer, so that a
// folder of thousands of boards costs little more than their text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/document.h"

namespace app {

class BoardTable {
 public:
  // Adds a board: its name, the place it came from (a number the caller gives meaning to, such
  // as the folder it lies in), its record and flags. Fields keep their text without the
  // filling blanks at the right.
  void Add(std::string_view name, std::uint32_t source, const EntryRecord& record,
           const FlagSet& flags);
  // Gives back the room that adding left over.
  void ShrinkToFit();
  // Puts the boards in the order of less over their names (boards of one name by source),
  // keeping the order of equal ones.
  void Sort(const std::function<bool(std::string_view, std::string_view)>& less);

  int Count() const { return static_cast<int>(starts_.size()); }
  // Board i, 1-based: its name, field f (1-16) without trailing blanks, its flags switched on,
  // its source.
  std::string_view Name(int i) const;
  std::string_view Field(int i, int f) const;
  int FlagsOn(int i) const;
  std::uint32_t Source(int i) const;

  // The board with this source and name, or 0.
  int Find(std::uint32_t source, std::string_view name) const;

  // The bytes the table holds, for the memory goal.
  std::size_t BytesHeld() const;

 private:
  const char* At(int i) const { return bytes_.data() + starts_[static_cast<std::size_t>(i - 1)]; }

  // Each board: source (4 bytes), flags on (1), name length (2), the name, then each field as
  // its length (1) and its text.
  std::string bytes_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace app
