// Reading the flag catalogue "BBSFLAGS" into the lines of the flags list.
//
// The catalogue is a header line, then records of four items: a number (ignored), the flag
// number, a number (ignored), the description. Items follow the directory file's reading rules,
// so a record may stand on one line or be spread over several.
#pragma once

#include <cstddef>

#include "app/entry_record.h"
#include "app/text_reader.h"

namespace app {

// The description with every "/NOVICE" removed and "@ENTRY$(2)" replaced by "your BBS"
// (letter case ignored).
Text CleanDescription(Text description);

// An 80-character list line: a check mark in column 2 when checked, the cleaned description
// from column 4, cut or padded with spaces.
FlagItem MakeFlagItem(const Text& description, bool checked);

// Reads the header line and every record up to the end; checked items are those whose flag
// number is set in flags. roomHint (the expected record count) only saves reallocations.
FlagList ReadFlagCatalogue(TextReader& reader, const FlagSet& flags, std::size_t roomHint = 0);

}  // namespace app
