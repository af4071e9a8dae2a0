// A locale's character set as nl_langinfo(CODESET) names it ("UTF-8", "ISO-8859-1", ...),
// through iconv: the bytes that show a character, and the character that typed bytes make.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace kit {

// True for the names of UTF-8 ("UTF-8", "utf8", ...).
bool IsUtf8Codeset(std::string_view name);

class Codeset {
 public:
  // A codeset iconv does not know has no characters beyond ASCII.
  explicit Codeset(std::string name);
  ~Codeset();
  Codeset(const Codeset&) = delete;
  Codeset& operator=(const Codeset&) = delete;

  const std::string& Name() const { return name_; }
  bool IsUtf8() const { return utf8_; }

  // The bytes that stand for c, or empty when the codeset has no such character.
  std::string Encode(char32_t c);

  struct Decoded {
    enum class Outcome {
      kInvalid,     // no character of the codeset starts so
      kIncomplete,  // the start of a character: more bytes are to come
      kCharacter,
    };
    Outcome outcome = Outcome::kInvalid;
    char32_t c = 0;
  };
  // Decodes bytes as exactly one character.
  Decoded Decode(std::string_view bytes);

 private:
  std::string name_;
  bool utf8_;
  // Opened on first use, so that a codeset that is never converted costs nothing at start-up.
  iconv_t encoder_;
  iconv_t decoder_;
  bool encoderOpened_ = false;
  bool decoderOpened_ = false;
};

}  // namespace kit
