#include "app/text_reader.h"

// Placeholder until the reader lands.
namespace app {
TextReader::TextReader(const std::string&) {}
TextReader TextReader::FromBytes(std::string bytes) {
  TextReader r;
  r.data_ = std::move(bytes);
  r.open_ = true;
  return r;
}
Text TextReader::ReadLine() { return {}; }
Text TextReader::ReadItem() { return {}; }
std::int16_t TextReader::ReadNumber() { return 0; }
bool TextReader::AtEnd() const { return true; }
void TextReader::Close() { open_ = false; }
}  // namespace app
