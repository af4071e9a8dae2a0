/*
 * Turns a wanted look (colours and attributes) into the bytes that take the terminal there from
 * its present look, and keeps track of the result. The constructor reads the capabilities once and
 * picks one of two ways of writing: a single merged ECMA-48 sequence, or terminfo's own strings
 * one after another. WantFor and EraseWant say what a cell needs and which attributes matter for
 * it. Append and Cost ask Satisfies first and go to Build only when it fails, so a state that
 * already suits costs nothing. The caller's SgrState must match what the terminal was really sent.
 */
#include "kit/terminal_sgr.h"

namespace kit {
namespace {

constexpr int kAttrCount = 4;  // bold, underline, blink, reverse, in bit order
constexpr const char* kOffParam[kAttrCount] = {"22", "24", "25", "27"};

// The parameters of a sequence that is exactly CSI parameters m, or false.
bool CsiParams(const std::string& seq, std::string& params) {
  // Three bytes is the shortest form, ESC [ m, which gives empty parameters; ESC [ 1 m gives "1".
  if (seq.size() < 3 || seq.compare(0, 2, "\x1b[") != 0 || seq.back() != 'm') return false;
  params = seq.substr(2, seq.size() - 3);
  for (char c : params)
    if ((c < '0' || c > '9') && c != ';') return false;
  return true;
}

void AddParam(std::string& out, bool& first, const std::string& param) {
  if (!first) out += ';';
  out += param;
  first = false;
}

}  // namespace

// The merged form is tried first: each attribute and colour string is cut down to its parameters,
// and the first one that does not fit clears ecma_ and ends the cutting.
SgrEncoder::SgrEncoder(const TerminfoCaps& caps, ColorDepth depth)
    : reset_(caps.attrsOff),
      defaultColors_(caps.defaultColors),
      colors_(depth != ColorDepth::kMono) {
  const std::string* on[kAttrCount] = {&caps.bold, &caps.underline, &caps.blink, &caps.reverse};
  for (int i = 0; i < kAttrCount; ++i) {
    onSeq_[i] = *on[i];
    // An attribute the terminal lacks has no bit here, and WantFor and EraseWant mask with these
    // bits, so it never causes output.
    if (!onSeq_[i].empty()) supported_ |= static_cast<std::uint8_t>(1 << i);
  }
  const int fgCount = depth == ColorDepth::kColor16 ? 16 : depth == ColorDepth::kColor8 ? 8 : 0;
  const int bgCount = fgCount == 0 ? 0 : 8;
  const bool ansi = !caps.setaf.empty();
  // The older setf/setb number colours in the PC's blue-green-red order.
  auto color = [&](bool fg, int c) {
    // With setf, colour 1 is sent as 4 and colour 9 as 4 | 8 = 12: the low three bits are
    // reordered and the bright bit stays.
    const int n = ansi ? c : (TerminalColor(c & 7) | (c & 8));
    return Param(fg ? (ansi ? caps.setaf : caps.setf) : (ansi ? caps.setab : caps.setb), n);
  };
  for (int c = 0; c < fgCount; ++c) fgParam_[c] = color(true, c);
  for (int c = 0; c < bgCount; ++c) bgParam_[c] = color(false, c);

  // One combined sequence needs every piece in ECMA-48 form, and a reset among them.
  ecma_ = reset_.find("\x1b[m") != std::string::npos || reset_.find("\x1b[0m") != std::string::npos;
  // An empty first parameter counts as 0, so a sequence that begins ESC [ ; still starts with a
  // reset.
  resetParam_ = reset_.find("\x1b[m") != std::string::npos ? "" : "0";
  std::string p;
  for (int i = 0; i < kAttrCount && ecma_; ++i) {
    if (onSeq_[i].empty()) continue;
    ecma_ = CsiParams(onSeq_[i], p);
    onParam_[i] = p;
  }
  // Colours are cut down in place, so a failure halfway leaves a mix of bare parameters and whole
  // sequences.
  for (int c = 0; c < fgCount && ecma_; ++c) ecma_ = CsiParams(fgParam_[c], fgParam_[c]);
  for (int c = 0; c < bgCount && ecma_; ++c) ecma_ = CsiParams(bgParam_[c], bgParam_[c]);
  if (!ecma_) {  // back to whole sequences
    for (int c = 0; c < fgCount; ++c) fgParam_[c] = color(true, c);
    for (int c = 0; c < bgCount; ++c) bgParam_[c] = color(false, c);
  }
  // A terminal whose underline ends with 24 knows the other ECMA-48 attribute-off codes.
  offCodes_ = ecma_ && caps.underlineOff == "\x1b[24m";
  // Only this exact string shows that 39 and 49 can be sent separately, one colour at a time.
  defaultCodes_ = ecma_ && caps.defaultColors == "\x1b[39;49m";
}

// A blank has no glyph, so fewer things matter: without underline or reverse only the background
// shows, and bold or blink may stay as they are. The fewer bits in care, the more often Satisfies
// can skip output.
SgrWant SgrEncoder::WantFor(const TerminalStyle& style, bool blank) const {
  std::uint8_t attrs = 0;
  if (style.bold) attrs |= kSgrBold;
  if (style.underline) attrs |= kSgrUnderline;
  if (style.blink) attrs |= kSgrBlink;
  if (style.reverse) attrs |= kSgrReverse;
  SgrWant want;
  if (!blank || (style.underline && (supported_ & kSgrUnderline))) {
    want.fg = style.fg;
    want.bg = style.bg;
    want.care = kSgrAll;
  } else if (style.reverse && (supported_ & kSgrReverse)) {
    want.fg = style.fg;  // a reversed blank shows the foreground colour
    want.care = kSgrReverse | kSgrUnderline | kSgrBold;
  } else {
    want.bg = style.bg;
    want.care = kSgrReverse | kSgrUnderline;
  }
  want.care &= supported_;
  // Keeps attrs within care, so an ignored attribute is never asked for.
  want.attrs = attrs & want.care;
  if (!colors_) want.fg = want.bg = kAnyColor;
  return want;
}

// Erased cells are like plain blanks, hence the same care bits as WantFor's last case.
SgrWant SgrEncoder::EraseWant(int bg) const {
  SgrWant want;
  want.bg = colors_ ? bg : kAnyColor;
  want.care = (kSgrReverse | kSgrUnderline) & supported_;
  return want;
}

// An unknown state satisfies nothing. Otherwise the XOR finds differing attributes and care drops
// those that do not matter: bold left on is fine for a plain blank.
bool SgrEncoder::Satisfies(const SgrState& state, const SgrWant& want) {
  return state.known && (want.fg == kAnyColor || want.fg == state.fg) &&
         (want.bg == kAnyColor || want.bg == state.bg) &&
         ((state.attrs ^ want.attrs) & want.care) == 0;
}

// resetSent, when given, is written on every call. It becomes true only when BuildTerminfo sends
// the whole sgr0 string; a reset parameter inside a merged sequence leaves it false.
void SgrEncoder::Append(std::string& out, SgrState& state, const SgrWant& want,
                        bool* resetSent) const {
  bool reset = false;
  if (!Satisfies(state, want)) {
    SgrState after;
    Build(out, state, want, after, reset);
    state = after;
  }
  if (resetSent != nullptr) *resetSent = reset;
}

// Builds the real bytes and measures them, so the cost agrees with what Append would write from
// the same state.
int SgrEncoder::Cost(const SgrState& state, const SgrWant& want, SgrState* after) const {
  if (Satisfies(state, want)) {
    if (after != nullptr) *after = state;
    return 0;
  }
  std::string out;
  SgrState next;
  bool reset = false;
  Build(out, state, want, next, reset);
  if (after != nullptr) *after = next;
  return static_cast<int>(out.size());
}

void SgrEncoder::Build(std::string& out, const SgrState& state, const SgrWant& want,
                       SgrState& after, bool& reset) const {
  if (ecma_) {
    BuildEcma(out, state, want, after);
  } else {
    BuildTerminfo(out, state, want, after, reset);
  }
}

// Builds two candidates and takes the shorter. Adding underline to bold text may need only ESC [ 4
// m, while going from bold to plain takes 5 bytes as ESC [ 22 m but at most 4 as a reset.
void SgrEncoder::BuildEcma(std::string& out, const SgrState& state, const SgrWant& want,
                           SgrState& after) const {
  // From the present state: only what differs, if everything that must go off can.
  std::string step = "\x1b[";
  // ESC [ m without parameters would be a reset. Build runs only after Satisfies has failed, so
  // from a known state at least one difference is added here or stepOk turns false.
  bool first = true;
  SgrState stepped = state;
  bool stepOk = state.known;
  auto color = [&](int wanted, int& have, const std::string* params, const char* deflt) {
    if (wanted == kAnyColor || wanted == have) return;
    if (wanted == kDefaultColor) {
      // The step is still filled in after this, but it is discarded at the end.
      if (!defaultCodes_) stepOk = false;
      AddParam(step, first, deflt);
    } else {
      AddParam(step, first, params[wanted]);
    }
    have = wanted;
  };
  color(want.fg, stepped.fg, fgParam_, "39");
  color(want.bg, stepped.bg, bgParam_, "49");
  for (int i = 0; i < kAttrCount && stepOk; ++i) {
    const auto bit = static_cast<std::uint8_t>(1 << i);
    if (!(want.care & bit) || ((want.attrs ^ stepped.attrs) & bit) == 0) continue;
    if (want.attrs & bit) {
      AddParam(step, first, onParam_[i]);
    } else if (offCodes_) {
      AddParam(step, first, kOffParam[i]);
    } else {
      stepOk = false;
    }
    // The bit is known to differ here, so flipping it gives the wanted value; attributes outside
    // care keep their present value.
    stepped.attrs ^= bit;
  }
  step += 'm';

  // From a reset: the wanted attributes and colours only.
  std::string fresh = "\x1b[" + resetParam_;
  SgrState reset;
  reset.known = true;
  reset.fg = reset.bg = kDefaultColor;
  reset.attrs = 0;
  for (int i = 0; i < kAttrCount; ++i) {
    const auto bit = static_cast<std::uint8_t>(1 << i);
    if ((want.care & want.attrs & bit) == 0) continue;
    fresh += ';';
    fresh += onParam_[i];
    reset.attrs |= bit;
  }
  // Negative values need no parameter: the reset already gives the default colour, and any colour
  // will do for the rest.
  if (want.fg >= 0) {
    fresh += ';';
    fresh += fgParam_[want.fg];
    reset.fg = want.fg;
  }
  if (want.bg >= 0) {
    fresh += ';';
    fresh += bgParam_[want.bg];
    reset.bg = want.bg;
  }
  fresh += 'm';
  if (fresh.size() == 4 && resetParam_.empty()) fresh = "\x1b[m";

  // On a tie the step wins, and what the want does not care about stays unchanged.
  if (stepOk && step.size() <= fresh.size()) {
    out += step;
    after = stepped;
  } else {
    out += fresh;
    after = reset;
  }
}

void SgrEncoder::BuildTerminfo(std::string& out, const SgrState& state, const SgrWant& want,
                               SgrState& after, bool& reset) const {
  // Without combined sequences an attribute goes off only with everything else (sgr0).
  bool fromReset = !state.known || ((state.attrs & ~want.attrs) & want.care) != 0 ||
                   (want.fg == kDefaultColor && state.fg != kDefaultColor) ||
                   (want.bg == kDefaultColor && state.bg != kDefaultColor);
  after = state;
  if (fromReset) {
    out += reset_;
    reset = true;
    after.known = true;
    after.attrs = 0;
    // sgr0 does not always reset colours; op does where it exists.
    after.fg = after.bg = kUnknownColor;
    if (!defaultColors_.empty() && (want.fg == kDefaultColor || want.bg == kDefaultColor)) {
      // This resets both colours, so it must come before the wanted ones: for a default foreground
      // on background 4, op goes first and bgParam_[4] follows.
      out += defaultColors_;
      after.fg = after.bg = kDefaultColor;
    }
  }
  for (int i = 0; i < kAttrCount; ++i) {
    const auto bit = static_cast<std::uint8_t>(1 << i);
    if ((want.care & want.attrs & bit) == 0 || (after.attrs & bit) != 0) continue;
    out += onSeq_[i];
    after.attrs |= bit;
  }
  // After a reset without op the colour is unknown, which differs from any wanted number, so it is
  // sent again.
  if (want.fg >= 0 && want.fg != after.fg) {
    out += fgParam_[want.fg];
    after.fg = want.fg;
  }
  if (want.bg >= 0 && want.bg != after.bg) {
    out += bgParam_[want.bg];
    after.bg = want.bg;
  }
}

}  // namespace kit
