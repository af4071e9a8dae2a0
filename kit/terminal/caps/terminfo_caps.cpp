#include "kit/terminal/caps/terminfo_caps.h"

#include <term.h>

#include <cstring>

namespace kit {
namespace {

// tputs reports each byte through a callback without context; it is called only from Expand,
// one string at a time.
std::string* gPaddedSink = nullptr;
int GatherByte(int c) {
  gPaddedSink->push_back(static_cast<char>(c));
  return c;
}

// The string with its padding ($<...>) turned into what tputs sends at this line speed.
std::string Expand(const char* s) {
  std::string out;
  if (s == nullptr) return out;
  if (std::strstr(s, "$<") == nullptr) return s;
  gPaddedSink = &out;
  tputs(s, 1, GatherByte);
  gPaddedSink = nullptr;
  return out;
}

// A capability from the loaded entry, or null when the terminal lacks it (absent, or
// cancelled: (char*)-1). The standard ones are read through term.h's variables, which index
// the entry directly; extended ones are looked up by name.
const char* Valid(const char* s) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the cancelled mark is that pointer
  return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}
const char* Extended(const char* name) { return Valid(tigetstr(name)); }

std::string Fixed(const char* s) { return Expand(Valid(s)); }
std::string Template(const char* s) {
  s = Valid(s);
  return s == nullptr ? std::string() : std::string(s);
}
bool Flag(int value) { return value > 0; }

}  // namespace

TerminfoCaps LoadTerminfoCaps() {
  TerminfoCaps c;
  c.enterCa = Fixed(enter_ca_mode);
  c.exitCa = Fixed(exit_ca_mode);
  c.keypadOn = Fixed(keypad_xmit);
  c.keypadOff = Fixed(keypad_local);
  c.wrapOn = Fixed(enter_am_mode);
  c.wrapOff = Fixed(exit_am_mode);
  c.insertOff = Fixed(exit_insert_mode);
  c.lineSetEnable = Fixed(ena_acs);
  c.lineSetOn = Fixed(enter_alt_charset_mode);
  c.lineSetOff = Fixed(exit_alt_charset_mode);
  c.lineSetChars = Fixed(acs_chars);
  c.attrsOff = Fixed(exit_attribute_mode);
  c.bold = Fixed(enter_bold_mode);
  c.reverse = Fixed(enter_reverse_mode);
  c.underline = Fixed(enter_underline_mode);
  c.blink = Fixed(enter_blink_mode);
  c.underlineOff = Fixed(exit_underline_mode);
  c.defaultColors = Fixed(orig_pair);
  c.cursorHide = Fixed(cursor_invisible);
  c.cursorNormal = Fixed(cursor_normal);
  c.clear = Fixed(clear_screen);
  c.clearToEnd = Fixed(clr_eos);
  c.clearLine = Fixed(clr_eol);
  c.home = Fixed(cursor_home);
  c.carriageReturn = Fixed(carriage_return);
  c.up1 = Fixed(cursor_up);
  c.down1 = Fixed(cursor_down);
  c.left1 = Fixed(cursor_left);
  c.right1 = Fixed(cursor_right);
  c.beep = Fixed(bell);
  c.cup = Template(cursor_address);
  c.hpa = Template(column_address);
  c.vpa = Template(row_address);
  c.cuu = Template(parm_up_cursor);
  c.cud = Template(parm_down_cursor);
  c.cuf = Template(parm_right_cursor);
  c.cub = Template(parm_left_cursor);
  c.ech = Template(erase_chars);
  c.scrollRegion = Template(change_scroll_region);
  c.setaf = Template(set_a_foreground);
  c.setab = Template(set_a_background);
  c.setf = Template(set_foreground);
  c.setb = Template(set_background);
  c.setShape = Template(Extended("Ss"));
  c.shapeReset = Fixed(Extended("Se"));
  if (c.shapeReset.empty() && !c.setShape.empty()) c.shapeReset = Param(c.setShape, 0);
  c.pasteOn = Fixed(Extended("BE"));
  c.pasteOff = Fixed(Extended("BD"));
  c.reportsMouse = Valid(key_mouse) != nullptr;
  c.colors = max_colors;
  c.autoMargins = Flag(auto_right_margin);
  c.eatsNewline = Flag(eat_newline_glitch);
  c.eraseInColor = Flag(back_color_erase);
  c.moveInStandout = Flag(move_standout_mode);
  c.hardCopy = Flag(hard_copy);
  const std::pair<const char*, KeyCode> keys[] = {
      {key_up, key::kUp},       {key_down, key::kDown},  {key_left, key::kLeft},
      {key_right, key::kRight}, {key_home, key::kHome},  {key_end, key::kEnd},
      {key_find, key::kHome},   {key_select, key::kEnd}, {key_a1, key::kHome},
      {key_c1, key::kEnd},      {key_a3, key::kPgUp},    {key_c3, key::kPgDn},
      {key_ppage, key::kPgUp},  {key_npage, key::kPgDn}, {key_ic, key::kIns},
      {key_dc, key::kDel},      {key_f1, key::kF1},      {key_f2, key::kF2},
      {key_f3, key::kF3},       {key_f4, key::kF4},      {key_f5, key::kF5},
      {key_f6, key::kF6},       {key_f7, key::kF7},      {key_f8, key::kF8},
      {key_f9, key::kF9},       {key_f10, key::kF10},    {key_f11, key::kF11},
      {key_f12, key::kF12},
  };
  for (const auto& [s, code] : keys)
    if (Valid(s) != nullptr) c.keys.emplace_back(s, code);
  return c;
}

namespace {

// The expansion of a template made only of plain characters and %i, %p1%d, %p2%d and %%,
// the form nearly every terminal's cursor and colour strings take; false for anything else
// (padding included), which goes to tiparm.
bool ExpandSimple(const std::string& capability, int a, int b, std::string& out) {
  int p[2] = {a, b};
  for (size_t i = 0; i < capability.size(); ++i) {
    const char c = capability[i];
    if (c == '$' && i + 1 < capability.size() && capability[i + 1] == '<') return false;
    if (c != '%') {
      out += c;
      continue;
    }
    if (capability.compare(i, 2, "%%") == 0) {
      out += '%';
      ++i;
    } else if (capability.compare(i, 2, "%i") == 0) {
      ++p[0];
      ++p[1];
      ++i;
    } else if (capability.compare(i, 5, "%p1%d") == 0 || capability.compare(i, 5, "%p2%d") == 0) {
      out += std::to_string(p[capability[i + 2] - '1']);
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string Param(const std::string& capability, int a, int b) {
  std::string out;
  if (capability.empty() || ExpandSimple(capability, a, b, out)) return out;
  return Expand(tiparm(capability.c_str(), a, b));
}

}  // namespace kit
