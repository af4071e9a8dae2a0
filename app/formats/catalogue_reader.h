// Reading the flag catalogue "BBSFLAGS": a header line, then records of four items: a number
// (ignored), the flag number, a number (ignored), the description. Items follow the directory
// file's reading rules, so a record may stand on one line or be spread over several.
#pragma once

#include <string>
#include <vector>

#include "app/document/document.h"
#include "app/document/flag_catalogue.h"
#include "app/formats/text_reader.h"

namespace app {

// Reads the header line and every record up to the end. A description has every "/NOVICE"
// removed, then "@ENTRY$(2)" replaced by "your BBS" (letter case ignored).
FlagCatalogue ReadFlagCatalogue(TextReader& reader);

// Which catalogue a run uses, and what it holds.
struct FoundCatalogue {
  enum class Outcome {
    kNotFound,    // no place holds a readable regular file
    kUnreadable,  // the file at place could not be read whole (or held in memory): none is used
    kFound,       // the catalogue at place
  };
  Outcome outcome = Outcome::kNotFound;
  std::string place;        // kUnreadable, kFound: the file
  FlagCatalogue catalogue;  // kFound: its entries
};

// The catalogue in the first of the places that holds a readable regular file.
FoundCatalogue FindFlagCatalogue(const std::vector<std::string>& places);

// FindFlagCatalogue's catalogue: empty when none is found, when reading the file fails, or when
// the catalogue is too large to hold in memory.
FlagCatalogue LoadFlagCatalogue(const std::vector<std::string>& places);

}  // namespace app
