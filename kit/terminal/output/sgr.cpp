#include "kit/terminal/output/sgr.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kit {
namespace {

constexpr int kAttrCount = 4;  // bold, underline, blink, reverse, in bit order
constexpr const char* kOffParam[kAttrCount] = {"22", "24", "25", "27"};

// The parameters of a sequence that is exactly CSI parameters m, or false.
bool CsiParams(const std::string& seq, std::string& params) {
  if (seq.size() < 3 || seq.compare(0, 2, "\x1b[") != 0 || seq.back() != 'm') return false;
  params = seq.substr(2, seq.size() - 3);
  for (char c : params)
    if ((c < '0' || c > '9') && c != ';') return false;
  return true;
}

}  // namespace

// A combined SGR sequence, built on the stack: with at most two colours and four attributes it
// is never long, and the cost of every candidate is asked for often.
class SgrEncoder::Sequence {
 public:
  Sequence() { Add("\x1b["); }
  void Add(std::string_view s) {
    const size_t n = std::min(s.size(), sizeof data_ - size_);
    std::memcpy(data_ + size_, s.data(), n);
    size_ += n;
  }
  // Adds a parameter, with the separator before all but the first.
  void Param(std::string_view p) {
    if (params_++ > 0) Add(";");
    Add(p);
  }
  int params() const { return params_; }
  std::string_view view() const { return std::string_view(data_, size_); }

 private:
  char data_[96];
  size_t size_ = 0;
  int params_ = 0;
};

SgrEncoder::SgrEncoder(const TerminfoCaps& caps, ColorDepth depth)
    : reset_(caps.attrsOff),
      defaultColors_(caps.defaultColors),
      colors_(depth != ColorDepth::kMono) {
  const std::string* on[kAttrCount] = {&caps.bold, &caps.underline, &caps.blink, &caps.reverse};
  for (int i = 0; i < kAttrCount; ++i) {
    onSeq_[i] = *on[i];
    if (!onSeq_[i].empty()) supported_ |= static_cast<std::uint8_t>(1 << i);
  }
  const bool ansi = !caps.setaf.empty();
  setFg_ = ansi ? caps.setaf : caps.setf;
  setBg_ = ansi ? caps.setab : caps.setb;
  bgrColors_ = !ansi;

  // One combined sequence needs every piece in ECMA-48 form, and a reset among them; the
  // colours are looked at as they are first used.
  ecma_ = reset_.find("\x1b[m") != std::string::npos || reset_.find("\x1b[0m") != std::string::npos;
  resetParam_ = reset_.find("\x1b[m") != std::string::npos ? "" : "0";
  std::string p;
  for (int i = 0; i < kAttrCount && ecma_; ++i) {
    if (onSeq_[i].empty()) continue;
    ecma_ = CsiParams(onSeq_[i], p);
    onParam_[i] = p;
  }
  // A terminal whose underline ends with 24 knows the other ECMA-48 attribute-off codes.
  offCodes_ = ecma_ && caps.underlineOff == "\x1b[24m";
  defaultCodes_ = ecma_ && caps.defaultColors == "\x1b[39;49m";
}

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
  want.attrs = attrs & want.care;
  if (!colors_) want.fg = want.bg = kAnyColor;
  return want;
}

SgrWant SgrEncoder::EraseWant(int bg) const {
  SgrWant want;
  want.bg = colors_ ? bg : kAnyColor;
  want.care = (kSgrReverse | kSgrUnderline) & supported_;
  return want;
}

bool SgrEncoder::Satisfies(const SgrState& state, const SgrWant& want) {
  return state.known && (want.fg == kAnyColor || want.fg == state.fg) &&
         (want.bg == kAnyColor || want.bg == state.bg) &&
         ((state.attrs ^ want.attrs) & want.care) == 0;
}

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

int SgrEncoder::Cost(const SgrState& state, const SgrWant& want, SgrState* after) const {
  if (Satisfies(state, want)) {
    if (after != nullptr) *after = state;
    return 0;
  }
  // The renderer weighs the same few changes over and over: a small cache of them.
  auto pack = [](int color) { return static_cast<std::uint64_t>(color + 3) & 31; };
  const std::uint64_t key =
      pack(state.fg) | pack(state.bg) << 5 | static_cast<std::uint64_t>(state.attrs) << 10 |
      static_cast<std::uint64_t>(state.known) << 14 | pack(want.fg) << 15 | pack(want.bg) << 20 |
      static_cast<std::uint64_t>(want.attrs) << 25 | static_cast<std::uint64_t>(want.care) << 29;
  CostEntry& entry = costs_[(key * 0x9E3779B97F4A7C15ull) >> 56];
  if (entry.key != key) {
    Prepare(want);
    size_t size = 0;
    if (ecma_) {
      size = BuildEcma(state, want, entry.after).view().size();
    } else {
      std::string out;
      bool reset = false;
      BuildTerminfo(out, state, want, entry.after, reset);
      size = out.size();
    }
    entry.key = key;
    entry.cost = static_cast<int>(size);
  }
  if (after != nullptr) *after = entry.after;
  return entry.cost;
}

void SgrEncoder::Prepare(const SgrWant& want) const {
  for (const bool fg : {true, false}) {
    const int c = fg ? want.fg : want.bg;
    if (c < 0 || !(fg ? fgSeq_ : bgSeq_)[c].empty()) continue;
    // The older setf/setb number colours in the PC's blue-green-red order.
    const int n = bgrColors_ ? (TerminalColor(c & 7) | (c & 8)) : c;
    std::string& seq = (fg ? fgSeq_ : bgSeq_)[c];
    seq = Param(fg ? setFg_ : setBg_, n);
    if (ecma_ && !CsiParams(seq, (fg ? fgParam_ : bgParam_)[c])) {
      ecma_ = false;
      costs_.fill(CostEntry{});  // they were for combined sequences
    }
  }
}

void SgrEncoder::Build(std::string& out, const SgrState& state, const SgrWant& want,
                       SgrState& after, bool& reset) const {
  Prepare(want);
  if (ecma_) {
    out += BuildEcma(state, want, after).view();
  } else {
    BuildTerminfo(out, state, want, after, reset);
  }
}

SgrEncoder::Sequence SgrEncoder::BuildEcma(const SgrState& state, const SgrWant& want,
                                           SgrState& after) const {
  // From the present state: only what differs, if everything that must go off can.
  Sequence step;
  SgrState stepped = state;
  bool stepOk = state.known;
  auto color = [&](int wanted, int& have, const std::string* params, const char* deflt) {
    if (wanted == kAnyColor || wanted == have) return;
    if (wanted == kDefaultColor) {
      if (!defaultCodes_) stepOk = false;
      step.Param(deflt);
    } else {
      step.Param(params[wanted]);
    }
    have = wanted;
  };
  color(want.fg, stepped.fg, fgParam_, "39");
  color(want.bg, stepped.bg, bgParam_, "49");
  for (int i = 0; i < kAttrCount && stepOk; ++i) {
    const auto bit = static_cast<std::uint8_t>(1 << i);
    if (!(want.care & bit) || ((want.attrs ^ stepped.attrs) & bit) == 0) continue;
    if (want.attrs & bit) {
      step.Param(onParam_[i]);
    } else if (offCodes_) {
      step.Param(kOffParam[i]);
    } else {
      stepOk = false;
    }
    stepped.attrs ^= bit;
  }
  step.Add("m");

  // From a reset: the wanted attributes and colours only.
  Sequence fresh;
  fresh.Param(resetParam_);
  SgrState reset;
  reset.known = true;
  reset.fg = reset.bg = kDefaultColor;
  reset.attrs = 0;
  for (int i = 0; i < kAttrCount; ++i) {
    const auto bit = static_cast<std::uint8_t>(1 << i);
    if ((want.care & want.attrs & bit) == 0) continue;
    fresh.Param(onParam_[i]);
    reset.attrs |= bit;
  }
  if (want.fg >= 0) {
    fresh.Param(fgParam_[want.fg]);
    reset.fg = want.fg;
  }
  if (want.bg >= 0) {
    fresh.Param(bgParam_[want.bg]);
    reset.bg = want.bg;
  }
  fresh.Add("m");

  if (stepOk && step.params() > 0 && step.view().size() <= fresh.view().size()) {
    after = stepped;
    return step;
  }
  after = reset;
  return fresh;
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
  if (want.fg >= 0 && want.fg != after.fg) {
    out += fgSeq_[want.fg];
    after.fg = want.fg;
  }
  if (want.bg >= 0 && want.bg != after.bg) {
    out += bgSeq_[want.bg];
    after.bg = want.bg;
  }
}

}  // namespace kit
