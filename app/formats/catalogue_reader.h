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

// The catalogue in the first of the places that holds a readable regular file; empty when none
// does, when reading that file fails, or when the catalogue is too large to hold in memory.
FlagCatalogue LoadFlagCatalogue(const std::vector<std::string>& places);

}  // namespace app
