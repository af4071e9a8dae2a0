/*
 * Converts one character at a time between Unicode and a locale's codeset. Encoding to UTF-8 skips
 * iconv; the other conversions use one descriptor per direction, opened on first use and closed by
 * the destructor. Each conversion first puts its descriptor back in the initial shift state, so
 * nothing carries over from an earlier call, even a failed one. Since calls share the descriptors,
 * two threads must not use one Codeset at once.
 */
#include "kit/text/codeset.h"

#include <cerrno>
#include <utility>

#include "kit/text/utf8.h"

namespace kit {
namespace {

// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure is that pointer
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

// opened is set even when iconv_open fails, so an unknown codeset is tried once and later calls
// get kClosed straight away.
iconv_t Open(iconv_t& cd, bool& opened, const char* to, const char* from) {
  if (!opened) {
    cd = iconv_open(to, from);
    opened = true;
  }
  return cd;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsUtf8Codeset(std::string_view name) {
  std::string letters;
  for (const char c : name)
    if (c != '-' && c != '_') letters += UpperAscii(c);
  return letters == "UTF8";
}

// utf8_ is computed from name_, not from the moved-from argument, so name_ must stay declared
// before it.
Codeset::Codeset(std::string name)
    : name_(std::move(name)), utf8_(IsUtf8Codeset(name_)), encoder_(kClosed), decoder_(kClosed) {}

Codeset::~Codeset() {
  if (encoder_ != kClosed) iconv_close(encoder_);
  if (decoder_ != kClosed) iconv_close(decoder_);
}

std::string Codeset::Encode(char32_t c) {
  char utf8[4];
  const int length = EncodeUtf8(c, utf8);
  if (utf8_) return std::string(utf8, static_cast<size_t>(length));
  const iconv_t cd = Open(encoder_, encoderOpened_, name_.c_str(), "UTF-8");
  if (cd == kClosed) return c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = utf8;
  size_t inLeft = static_cast<size_t>(length);
  char out[16];
  char* outNext = out;
  size_t outLeft = sizeof out;
  if (iconv(cd, &in, &inLeft, &outNext, &outLeft) == static_cast<size_t>(-1)) return {};
  // A codeset with shift states ends in its initial state.
  iconv(cd, nullptr, nullptr, &outNext, &outLeft);
  return std::string(out, static_cast<size_t>(outNext - out));
}

Codeset::Decoded Codeset::Decode(std::string_view bytes) {
  using Outcome = Decoded::Outcome;
  // The fixed byte order brings no byte order mark and matches the shifts that assemble the result
  // below.
  const iconv_t cd = Open(decoder_, decoderOpened_, "UTF-32LE", name_.c_str());
  if (cd == kClosed) {
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80)
      return {Outcome::kCharacter, static_cast<char32_t>(bytes[0])};
    return {};
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string in(bytes);
  char* inNext = in.data();
  size_t inLeft = in.size();
  // Room for two characters, so a second one shows up as 8 bytes produced and is refused.
  unsigned char out[8];
  char* outNext = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  const size_t done = iconv(cd, &inNext, &inLeft, &outNext, &outLeft);
  const size_t produced = sizeof out - outLeft;
  if (done == static_cast<size_t>(-1) && errno == E2BIG) return {};  // more than one character
  // EINVAL means the input ends inside a character, such as a lone 0xC3 in UTF-8. If a whole
  // character came before it, the input is invalid instead.
  if (done == static_cast<size_t>(-1) && errno == EINVAL && produced == 0)
    return {Outcome::kIncomplete};
  if (done == static_cast<size_t>(-1) || inLeft != 0 || produced != 4) return {};
  const char32_t c = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                     static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
  return {Outcome::kCharacter, c};
}

}  // namespace kit
