/*
 * Collects lines in one string; numbers go through WriteLine too, so 12 becomes "12 " plus CR LF.
 */
#include "app/formats/text_writer.h"

namespace app {

void TextWriter::WriteLine(const kit::Text& text) {
  bytes_ += text;
  bytes_ += "\r\n";
}

void TextWriter::WriteNumber(int number) { WriteLine(std::to_string(number) + " "); }

}  // namespace app
