// Builds a text file's bytes in memory, line by line, each line ending CR LF; the bytes reach
// the disk in one save (SaveFile), so nothing is written before the whole text is known.
#pragma once

#include <string>

#include "kit/text/text.h"

namespace app {

class TextWriter {
 public:
  // Appends the text, then CR LF.
  void WriteLine(const kit::Text& text);
  // Appends the number in decimal (minus sign when negative, no leading zeros), a space, CR LF.
  void WriteNumber(int number);
  // Everything written so far.
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace app
