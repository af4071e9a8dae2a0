/*
 * Converts field text between stored code page 437 bytes and UTF-8, in both directions.
 * PrintedValue and JsonValue walk the right-trimmed field byte by byte and differ in their
 * escapes. CodesFromValue walks a UTF-8 value, hands each backslash to Unescape, and gives up with
 * a reason in error at the first thing it cannot store.
 */
#include "app/cli/field_value.h"

#include <cstdint>
#include <cstdio>

#include "app/document/field_table.h"
#include "kit/text/cp437.h"
#include "kit/text/text.h"
#include "kit/text/utf8.h"

namespace app {
namespace {

bool IsControl(std::uint8_t code) { return code < 32 || code == 127; }

std::string Hex2(unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", value & 0xFF);
  return digits;
}

std::string CodePoint(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// The code of the escape at value[pos] (a backslash), pos moved behind it; -1 with the reason
// in error when it is none.
int Unescape(std::string_view value, size_t& pos, std::string& error) {
  if (pos + 1 < value.size() && value[pos + 1] == '\\') {
    pos += 2;
    return '\\';
  }
  if (pos + 3 < value.size() && value[pos + 1] == 'x') {
    // The length test above makes both digits readable. For \x1b they are 1 and 11, so the code is
    // 1 * 16 + 11 = 27.
    const int high = kit::HexDigitValue(value[pos + 2]), low = kit::HexDigitValue(value[pos + 3]);
    if (high >= 0 && low >= 0) {
      const int code = high * 16 + low;
      if (code < 128) {
        pos += 4;
        return code;
      }
      // Above 7f a code could mean a PC character or a Latin-1 one: the character says which.
      error = "\\x" + Hex2(static_cast<unsigned>(code)) +
              " is beyond \\x7f; write the character itself";
      return -1;
    }
  }
  // Reached by a backslash at the end, by an unknown letter after it, and by \x without two hex
  // digits; pos stays on the backslash.
  error = "a backslash starts \\xNN (00-7f) or \\\\; write \\\\ for one backslash";
  return -1;
}

}  // namespace

std::string PrintedValue(const kit::Text& field) {
  std::string out;
  for (const char byte : kit::TrimRight(field)) {
    // Plain char may be signed; without the cast, codes from 128 up could turn negative and pass
    // for control codes.
    const auto code = static_cast<std::uint8_t>(byte);
    if (IsControl(code))
      out += "\\x" + Hex2(code);
    else if (code == '\\')
      out += "\\\\";
    else
      kit::AppendUtf8(out, kit::Cp437Unicode(code));
  }
  return out;
}

std::string JsonValue(const kit::Text& field) {
  std::string out = "\"";
  for (const char byte : kit::TrimRight(field)) {
    const auto code = static_cast<std::uint8_t>(byte);
    switch (code) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (IsControl(code))
          out += "\\u00" + Hex2(code);
        else
          kit::AppendUtf8(out, kit::Cp437Unicode(code));
    }
  }
  return out + "\"";
}

std::optional<kit::Text> CodesFromValue(std::string_view value, std::string& error) {
  kit::Text codes;
  size_t pos = 0;
  while (pos < value.size()) {
    int code;
    if (value[pos] == '\\') {
      code = Unescape(value, pos, error);
      if (code < 0) return std::nullopt;
    } else {
      // DecodeUtf8 moves pos, so the start is kept to name the offending byte.
      const size_t start = pos;
      const char32_t c = kit::DecodeUtf8(value, pos);
      if (c == kit::kNotUtf8) {
        error = "byte 0x" + Hex2(static_cast<std::uint8_t>(value[start])) + " is not UTF-8";
        return std::nullopt;
      }
      // Control characters skip the code page lookup and stand for themselves: a typed tab is code
      // 9.
      code = c < 32 || c == 127 ? static_cast<int>(c) : kit::Cp437FromUnicode(c);
      if (code < 0) {
        error = CodePoint(c) + " has no code page 437 form";
        return std::nullopt;
      }
    }
    // Tested after both branches, so \x0d is refused just like a raw CR.
    if (code == kLineEnd) {
      error = "code 13 (CR) would end the field's line in the file";
      return std::nullopt;
    }
    if (code == kEndOfText) {
      error = "code 26 (Ctrl-Z) would end the file's text";
      return std::nullopt;
    }
    codes += static_cast<char>(code);
  }
  return codes;
}

}  // namespace app
