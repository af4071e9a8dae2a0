/*
 * Keeps the help wording in a constant table and hands it out one line at a time. The entry editor
 * looks up a field's topic number in its layout table and asks for that topic's lines, so the
 * order of topics here must match those numbers; the four telephone fields, for example, share
 * topic 2. Short topics spell out their blank lines as "", since an omitted element would be a
 * null pointer.
 */
#include "app/screens/field_help.h"

#include <array>

namespace app {
namespace {

using Topic = std::array<const char*, kHelpLinesPerTopic>;

// The wording is the program's own and is shown as it stands.
constexpr std::array<Topic, kHelpTopicCount> kTopics = {{
    {"This is the name of your bulletin board system.", "", ""},
    {"This is the telephone number to dial to connect with your system.",
     "Parlavine provide up to four different numbers in case you have",
     "more telephone lines or 'hunt' groups."},
    {"This is the MAXIMUM baud rate that this telephone number or 'hunt'",
     "group will support.  Enter the actual value - Parlavine will always",
     "limit the caller to the maximum baud rate THEIR modem supports."},
    {"Enter 'N' in this field to use monochrome graphics on your BBS",
     "Use 'Y' for ANSI color graphics.  You may use 'R' for RIP emulation",
     "or 'V' for VT-100 emulation"},
    {"This is the command to use on your system to open your QWK mail door.", "", ""},
    {"If your BBS supports foreign languages at the PCBoard login then this",
     "entry must contain the language number for the DEFAULT PCBoard prompts.",
     "Leaving this entry blank will cause Parlavine to use the default value."},
    {"This entry is of interest to PCBoard systems.  If you wish the caller",
     "to use RIP emulation then this field stores the RIP langauge number", "defined on your BBS."},
    {"This is the name of the script for Parlavine to execute when calling", "your system.", ""},
    {"If you restrict access to your QWK mail door to a particular conference",
     "you need to place that conference number in this entry.  If you leave",
     "this entry blank then Parlavine will not attempt to join a conference."},
    {"Parlavine uses this entry to tell when it should split long replies",
     "into two (or more) messages.", ""},
}};

}  // namespace

kit::Text HelpLine(int topic, int line) {
  // Must come before the casts below: topic 0 would turn into index -1, a huge size_t, and the
  // array's operator[] is not required to check it.
  if (topic < 1 || topic > kHelpTopicCount || line < 1 || line > kHelpLinesPerTopic) return {};
  return kTopics[static_cast<size_t>(topic - 1)][static_cast<size_t>(line - 1)];
}

}  // namespace app
