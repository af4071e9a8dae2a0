/*
 * Looks for a flag catalogue in the given places and renders the result as plain lines or as one
 * JSON object. FindFlagCatalogue does the search; its outcome sets the exit status and steers what
 * the text says. Paths and descriptions go through the printing helper of the chosen format before
 * they join the text.
 */
#include "app/cli/catalogue_text.h"

#include "app/cli/field_value.h"
#include "app/cli/record_text.h"
#include "app/formats/catalogue_reader.h"
#include "kit/text/printable.h"

namespace app {
namespace {

using Outcome = FoundCatalogue::Outcome;

std::string Lines(const FoundCatalogue& found, const std::vector<std::string>& places) {
  if (found.outcome == Outcome::kUnreadable)
    return "cannot read " + kit::Printable(found.place) + ", so no catalogue is used\n";
  if (found.outcome == Outcome::kNotFound) {
    std::string text = "no catalogue found; looked for";
    // The separator changes after the first place: a and b give "looked for a, b", and an empty
    // list ends in "looked for nothing".
    const char* separator = " ";
    for (const std::string& place : places) {
      (text += separator) += kit::Printable(place);
      separator = ", ";
    }
    return text + (places.empty() ? " nothing\n" : "\n");
  }
  std::string text = kit::Printable(found.place) + "\n";
  const FlagCatalogue& catalogue = found.catalogue;
  for (int i = 1; i <= catalogue.Count(); ++i)
    text += std::to_string(catalogue.Item(i).number) + "\t" +
            PrintedValue(kit::Text(catalogue.Description(i))) + "\n";
  return text;
}

std::string Json(const FoundCatalogue& found, const std::vector<std::string>& places) {
  std::string text = "{\"catalogue\": ";
  if (found.outcome == Outcome::kFound) {
    text += JsonName(found.place);
  } else {
    // An unreadable catalogue comes here too, so in JSON it looks the same as one not found.
    text += "null, \"looked-in\": [";
    const char* separator = "";
    for (const std::string& place : places) {
      (text += separator) += JsonName(place);
      separator = ", ";
    }
    text += "]";
  }
  text += ", \"flags\": [";
  const FlagCatalogue& catalogue = found.catalogue;
  for (int i = 1; i <= catalogue.Count(); ++i)
    text += std::string(i > 1 ? ", " : "") +
            "{\"number\": " + std::to_string(catalogue.Item(i).number) +
            ", \"description\": " + JsonValue(kit::Text(catalogue.Description(i))) + "}";
  return text + "]}\n";
}

}  // namespace

ActionOutcome ShowCatalogue(const std::vector<std::string>& places, bool json) {
  const FoundCatalogue found = FindFlagCatalogue(places);
  // The text goes to stdout even with status 1; message and note stay empty.
  return {found.outcome == Outcome::kFound ? 0 : 1,
          json ? Json(found, places) : Lines(found, places),
          {},
          {}};
}

}  // namespace app
