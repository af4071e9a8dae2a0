#include "kit/terminfo_caps.h"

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

// The raw capability, or null when the terminal lacks it (tigetstr gives (char*)-1 for a
// name that is not a string capability).
const char* Raw(const char* name) {
  char* s = tigetstr(name);
  return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

std::string Fixed(const char* name) { return Expand(Raw(name)); }
std::string Template(const char* name) {
  const char* s = Raw(name);
  return s == nullptr ? std::string() : std::string(s);
}
bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

TerminfoCaps LoadTerminfoCaps() {
  TerminfoCaps c;
  c.enterCa = Fixed("smcup");
  c.exitCa = Fixed("rmcup");
  c.keypadOn = Fixed("smkx");
  c.keypadOff = Fixed("rmkx");
  c.wrapOn = Fixed("smam");
  c.wrapOff = Fixed("rmam");
  c.lineSetEnable = Fixed("enacs");
  c.lineSetOn = Fixed("smacs");
  c.lineSetOff = Fixed("rmacs");
  c.lineSetChars = Fixed("acsc");
  c.attrsOff = Fixed("sgr0");
  c.bold = Fixed("bold");
  c.reverse = Fixed("rev");
  c.underline = Fixed("smul");
  c.blink = Fixed("blink");
  c.underlineOff = Fixed("rmul");
  c.defaultColors = Fixed("op");
  c.cursorHide = Fixed("civis");
  c.cursorNormal = Fixed("cnorm");
  c.clear = Fixed("clear");
  c.clearToEnd = Fixed("ed");
  c.clearLine = Fixed("el");
  c.home = Fixed("home");
  c.carriageReturn = Fixed("cr");
  c.up1 = Fixed("cuu1");
  c.down1 = Fixed("cud1");
  c.left1 = Fixed("cub1");
  c.right1 = Fixed("cuf1");
  c.beep = Fixed("bel");
  c.cup = Template("cup");
  c.hpa = Template("hpa");
  c.vpa = Template("vpa");
  c.cuu = Template("cuu");
  c.cud = Template("cud");
  c.cuf = Template("cuf");
  c.cub = Template("cub");
  c.ech = Template("ech");
  c.setaf = Template("setaf");
  c.setab = Template("setab");
  c.setf = Template("setf");
  c.setb = Template("setb");
  c.setShape = Template("Ss");
  c.shapeReset = Fixed("Se");
  if (c.shapeReset.empty() && !c.setShape.empty()) c.shapeReset = Param(c.setShape, 0);
  c.colors = tigetnum("colors");
  c.autoMargins = Flag("am");
  c.eatsNewline = Flag("xenl");
  c.eraseInColor = Flag("bce");
  c.moveInStandout = Flag("msgr");
  c.hardCopy = Flag("hc");
  return c;
}

std::string Param(const std::string& capability, int a, int b) {
  if (capability.empty()) return std::string();
  return Expand(tiparm(capability.c_str(), a, b));
}

}  // namespace kit
