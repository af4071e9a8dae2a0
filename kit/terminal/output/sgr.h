// Colours and attributes on a terminal: the state the terminal is in, what a cell needs of
// it, and the shortest sequence from one to the other. Where every attribute and colour
// capability of the terminal is an ECMA-48 SGR sequence, the changed parameters go out in one
// sequence (or a reset and the wanted ones, when that is shorter); elsewhere the terminfo
// strings are sent one after another.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/terminal/caps/terminfo_caps.h"
#include "kit/terminal/output/style.h"

namespace kit {

inline constexpr std::uint8_t kSgrBold = 1;
inline constexpr std::uint8_t kSgrUnderline = 2;
inline constexpr std::uint8_t kSgrBlink = 4;
inline constexpr std::uint8_t kSgrReverse = 8;
inline constexpr std::uint8_t kSgrAll = 15;

// In a want: whatever colour the terminal has. In a state: a colour nobody knows.
inline constexpr int kAnyColor = -2;
inline constexpr int kUnknownColor = -3;

struct SgrState {
  int fg = kUnknownColor;
  int bg = kUnknownColor;
  std::uint8_t attrs = kSgrAll;
  bool known = false;  // false: even the attributes are unknown; the next change resets all
  bool operator==(const SgrState&) const = default;
};

struct SgrWant {
  int fg = kAnyColor;  // a terminal colour, kDefaultColor or kAnyColor
  int bg = kAnyColor;
  std::uint8_t attrs = 0;  // wanted values of the attributes in care
  std::uint8_t care = 0;   // the attributes that show
  bool operator==(const SgrWant&) const = default;
};

class SgrEncoder {
 public:
  SgrEncoder(const TerminfoCaps& caps, ColorDepth depth);

  // What a cell in this style needs. A blank cell shows only its background, or, in reverse
  // video, its foreground; an underlined blank shows everything. Attributes the terminal
  // cannot show are left out.
  SgrWant WantFor(const TerminalStyle& style, bool blank) const;
  // What an erase needs to leave blanks of background bg (reverse video and underline off).
  SgrWant EraseWant(int bg) const;

  // True when the state already shows what want asks for.
  static bool Satisfies(const SgrState& state, const SgrWant& want);
  // Appends the shortest sequence that brings state to want and updates state. resetSent
  // (when given) tells whether the terminal's full reset (sgr0) went out, which may also
  // have left the line-drawing set.
  void Append(std::string& out, SgrState& state, const SgrWant& want,
              bool* resetSent = nullptr) const;
  // The bytes Append would add; after (when given) receives the state it would leave.
  int Cost(const SgrState& state, const SgrWant& want, SgrState* after = nullptr) const;

 private:
  // Expands the colours want needs, if not done yet.
  void Prepare(const SgrWant& want) const;
  void Build(std::string& out, const SgrState& state, const SgrWant& want, SgrState& after,
             bool& reset) const;
  class Sequence;
  Sequence BuildEcma(const SgrState& state, const SgrWant& want, SgrState& after) const;
  void BuildTerminfo(std::string& out, const SgrState& state, const SgrWant& want, SgrState& after,
                     bool& reset) const;

  std::string reset_;           // sgr0
  std::string defaultColors_;   // op
  bool colors_ = false;         // colours are set at all; without, they stay the defaults
  std::uint8_t supported_ = 0;  // attributes the terminal can show
  // Every capability used is one CSI ... m sequence; a colour found otherwise ends it.
  mutable bool ecma_ = false;
  bool offCodes_ = false;      // the terminal knows the ECMA-48 attribute-off codes (22-27)
  bool defaultCodes_ = false;  // 39 and 49 give the default colours
  std::string resetParam_;     // "" or "0"
  std::string onParam_[4];     // bold, underline, blink, reverse
  std::string onSeq_[4];
  std::string setFg_, setBg_;  // colour templates
  bool bgrColors_ = false;     // numbered in the PC's order (setf, setb)
  // Colours as whole sequences and as ECMA-48 parameters, expanded when first used.
  mutable std::string fgSeq_[16], bgSeq_[16], fgParam_[16], bgParam_[16];
  struct CostEntry {
    std::uint64_t key = ~0ull;
    SgrState after;
    int cost = 0;
  };
  mutable std::array<CostEntry, 256> costs_;
};

}  // namespace kit
