/*
 * Turns a loaded document into text: KEY=VALUE lines, a one-line JSON object, or a note on dropped
 * lines. The first two both walk the fields by number and take each key from FieldSpecOf, so their
 * keys and order agree. Dropped lines go through one helper, which is given the escaping function
 * of the form being written.
 */
#include "app/cli/record_text.h"

#include <cstdio>

#include "app/cli/field_keys.h"
#include "app/cli/field_value.h"
#include "app/cli/flag_list.h"
#include "kit/text/utf8.h"

namespace app {
namespace {

// A dropped line as a value: escaped as a field is, and one that was cut ends in "...".
std::string DroppedValue(const Text& line, std::string (*value)(const kit::Text&)) {
  // The line is cut and gets its dots before the escaping, so no escape sequence is split and the
  // dots land inside the quotes that JsonValue supplies.
  return DroppedLines::WasCut(line) ? value(line.substr(0, DroppedLines::kLineWidth) + "...")
                                    : value(line);
}

}  // namespace

std::string RecordLines(const Document& document) {
  std::string text;
  for (int f = 1; f <= kFieldCount; ++f)
    text += FieldSpecOf(f).key + ("=" + PrintedValue(document.record.Field(f))) + "\n";
  text += kFlagsKey + ("=" + FlagListText(document.flags)) + "\n";
  const DroppedLines& dropped = document.dropped;
  for (const Text& line : dropped.Kept()) text += "# " + DroppedValue(line, PrintedValue) + "\n";
  // Count includes the kept lines: 12 dropped with 10 kept gives "# ... 2 more".
  if (dropped.Count() > dropped.Kept().size())
    text += "# ... " + std::to_string(dropped.Count() - dropped.Kept().size()) + " more\n";
  return text;
}

std::string DroppedNote(const DroppedLines& dropped) {
  // Returns before front() is reached, which needs a kept line.
  if (dropped.Empty()) return {};
  const std::uint64_t count = dropped.Count();
  return "dropped " + std::to_string(count) + (count == 1 ? " line" : " lines") +
         " the format does not hold (setting no flag 1-40), the first \"" +
         DroppedValue(dropped.Kept().front(), PrintedValue) + "\"";
}

std::string RecordJson(const Document& document, std::string_view file) {
  std::string text = "{\"file\": " + JsonName(file);
  for (int f = 1; f <= kFieldCount; ++f)
    text += std::string(", \"") + FieldSpecOf(f).key + "\": " + JsonValue(document.record.Field(f));
  text += std::string(", \"") + kFlagsKey + "\": [" + FlagListText(document.flags, ", ") + "]";
  const DroppedLines& dropped = document.dropped;
  if (!dropped.Empty()) {
    text += ", \"dropped\": [";
    const char* separator = "";
    for (const Text& line : dropped.Kept()) {
      (text += separator) += DroppedValue(line, JsonValue);
      separator = ", ";
    }
    text += "]";
    // The list holds the first lines only; the count says how many there were.
    if (dropped.Count() > dropped.Kept().size())
      text += ", \"dropped-count\": " + std::to_string(dropped.Count());
  }
  return text + "}\n";
}

std::string JsonName(std::string_view name) {
  std::string out = "\"";
  // DecodeUtf8 moves pos past what it read; the loop has no step of its own.
  for (size_t pos = 0; pos < name.size();) {
    const char32_t c = kit::DecodeUtf8(name, pos);
    if (c == U'"' || c == U'\\') {
      (out += '\\') += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      kit::AppendUtf8(out, c == kit::kNotUtf8 ? U'\ufffd' : c);
    }
  }
  return out + '"';
}

}  // namespace app
