/*
 * Keeps all descriptions end to end in one string, each found again by the offset and length in
 * its item.
 */
#include "app/document/flag_catalogue.h"

#include <algorithm>
#include <limits>

namespace app {

bool FlagCatalogue::Add(int number, std::string_view description) {
  const std::string_view shown = description.substr(0, kDescriptionWidth);
  // Tested before anything is appended, so a refusal leaves items and text in step.
  if (descriptions_.size() + shown.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  FlagItem item;
  item.offset = static_cast<std::uint32_t>(descriptions_.size());
  // At most 77 after the cut above, so it fits the byte.
  item.length = static_cast<std::uint8_t>(shown.size());
  item.number = static_cast<std::int16_t>(number);
  items_.push_back(item);
  descriptions_.append(shown);
  return true;
}

std::string_view FlagCatalogue::Description(int i) const {
  const FlagItem& item = Item(i);
  return std::string_view(descriptions_).substr(item.offset, item.length);
}

}  // namespace app
