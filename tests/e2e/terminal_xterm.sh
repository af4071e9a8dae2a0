#!/usr/bin/env bash
# The program in xterm under Xvfb, driven with xdotool as a user drives it: the first screen's
# lines and colours as in tmux, the key run of entry_screen giving the same file, a click on Y
# whose press and release come together leaving nothing at the shell's prompt, the shell's text
# from before the program back after it, and Ctrl-Z and fg. Then in an ISO-8859-1 locale: the
# PC characters Latin-1 has shown as themselves, and one typed there stored as its PC code.
# The screen is read through xterm's own print-immediate dump (text and colours).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
DATA="$PLV_SOURCE/tests/e2e/data"

for tool in Xvfb xterm xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skip: needs $tool (packages xvfb, xterm, xdotool)"
    exit 0
  fi
done

# --- the X server, on a display number it picks itself
XVFB_PID= XTERM_PID=
x_cleanup() {
  [ -n "$XTERM_PID" ] && kill "$XTERM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  e2e_cleanup
}
trap x_cleanup EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
XVFB_PID=$!
if ! within 10 test -s "$E2E_DIR/display"; then
  echo "skip: Xvfb cannot start here: $(tail -1 "$E2E_DIR/xvfb.log")"
  exit 0
fi
export DISPLAY=":$(cat "$E2E_DIR/display")"

mkdir -p "$E2E_DIR/dumps"
WINDOW=
# start_xterm LANG : an 80x25 xterm in that locale (TERM xterm-256color) running an interactive bash in
# $E2E_DIR, its prompt "$ "; Ctrl-Shift-F12 dumps its screen. Waits for the prompt.
start_xterm() {
  LANG="$1" LC_ALL="$1" xterm -geometry 80x25 -tn xterm-256color \
    -xrm "XTerm*printFileImmediate: $E2E_DIR/dumps/screen" -xrm 'XTerm*printModeImmediate: 2' \
    -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-immediate()' \
    -e env -C "$E2E_DIR" LANG="$1" LC_ALL="$1" PS1='$ ' SHELL=/bin/sh \
    XDG_CONFIG_HOME="$E2E_DIR/.no-settings" XDG_CONFIG_DIRS="$E2E_DIR/.no-settings" \
    bash --norc --noprofile -i 2>"$E2E_DIR/xterm.log" &
  XTERM_PID=$!
  within 10 window_found || e2e_timeout "the xterm window"
  xdotool windowfocus --sync "$WINDOW"
  xwait_for '$'
}
stop_xterm() {
  kill "$XTERM_PID" 2>/dev/null
  within 5 ended "$XTERM_PID"
  XTERM_PID=
}
window_found() {
  WINDOW=$(xdotool search --onlyvisible --pid "$XTERM_PID" 2>/dev/null | head -1) && [ -n "$WINDOW" ]
}

# dump : the screen as xterm prints it: one line a row, each cell in its colours (SGR).
dump() {
  rm -f "$E2E_DIR/dumps/"*
  xdotool key --clearmodifiers ctrl+shift+F12
  within 10 dump_written || e2e_timeout "xterm to dump its screen"
  cat "$E2E_DIR/dumps/"*
}
dump_written() { [ "$(cat "$E2E_DIR/dumps/"* 2>/dev/null | wc -l)" -ge 25 ]; }
# xscreen_text : the dump's text, rows without their trailing blanks.
xscreen_text() { dump | head -25 | sed 's/\x1b#5//; s/\x1b\[[0-9;:]*m//g; s/\r$//; s/ *$//'; }
# xscreen_cells : the dump's cells as screen_cells writes them, without the blank cells that end
# a row (tmux's capture leaves those out, whatever their colours).
xscreen_cells() {
  dump | head -25 | sed 's/\x1b#5//; s/\r$//' |
    /usr/bin/python3 "$PLV_SOURCE/tests/e2e/tools/cells.py" | sed -E 's/(  \/[^ ]*)+$//; s/^ \/[^ ]*$//'
}
xlines_used() { xscreen_text | grep .; }
x_on_screen() { xscreen_text | grep -qF -- "$1"; }
x_not_on_screen() { ! x_on_screen "$1"; }
xwait_for() { within 10 x_on_screen "$1" || { xscreen_text >&2; e2e_timeout "$1"; }; }
xwait_gone() { within 10 x_not_on_screen "$1" || { xscreen_text >&2; e2e_timeout "$1 to go"; }; }
# xtype TEXT / xkeys KEY... : typing and keys, as the keyboard sends them.
xtype() { xdotool type --delay 20 -- "$1"; }
xkeys() { xdotool key --delay 20 "$@"; }
# xclick COL ROW : the left button pressed and released at once on the 1-based cell.
xclick() {
  local width height
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"
  width=$WIDTH height=$HEIGHT
  xdotool mousemove --window "$WINDOW" $(((2 * $1 - 1) * width / 160)) $(((2 * $2 - 1) * height / 50)) click 1
}
# x_program_pid : the program's process, found by its private path.
x_program_pid() { pgrep -n -f "^$BIN "; }

BIN=$(private_program bin)
cp "$DATA/entry_before.dir" "$E2E_DIR/test.dir"

start_xterm C.UTF-8
xtype "clear; echo before the program; $BIN test.dir"
xkeys Return
xwait_for "Press the [ESC] key to continue..."
check "first screen: the text as in tmux" diff -u "$DATA/entry_screen.txt" <(xscreen_text)
check "first screen: the colours as in tmux" diff -u "$DATA/entry_screen.cells" <(xscreen_cells)

# The key run of entry_screen.sh, typed on xterm's keyboard: the same file.
xkeys End
xtype " II"
xkeys Home Insert
xtype "The "
xkeys Return
xtype "1-555-0199"
xkeys Return End BackSpace BackSpace BackSpace
xtype "400"
xkeys Down Down Down Down Down Down Down
xtype "r"
xwait_for "Graphics (Y/N/R/V)..... R"
xwait_for "Mail door command...... QWK"
xkeys End
xtype " open"
xwait_for "QWK OPEN"
xkeys Escape
xwait_for "Save these changes to test.dir (Y/N)?"
# A click on its Y, pressed and released at once, once the question waits (it drops what
# comes while it beeps).
wait_idle "$(x_program_pid)"
xclick $(($(xscreen_text | sed -n 25p | awk '{ print index($0, "(Y/N)") }') + 1)) 25
xwait_gone "Parlavine"
check "the click on Y saved: the file of the key run, byte for byte" cmp "$DATA/entry_after.dir" "$E2E_DIR/test.dir"
xtype "echo after the program"
xkeys Return
xwait_for "after the program"
check "after the end: the shell's text from before, nothing of the click at the prompt" \
  same_output "$(printf '%s\n' 'before the program' '$ echo after the program' 'after the program' '$')" \
  xlines_used

# Ctrl-Z and fg: the shell gets the terminal, and the screen comes back as it was.
xtype "clear; $BIN test.dir"
xkeys Return
xwait_for "Press the [ESC] key to continue..."
wait_idle "$(x_program_pid)"
before=$(xscreen_cells)
xkeys ctrl+z
xwait_for "Stopped"
check "Ctrl-Z: the shell has the terminal" x_not_on_screen "Parlavine"
xtype "fg"
xkeys Return
xwait_for "Press the [ESC] key to continue..."
wait_idle "$(x_program_pid)"
check "fg: the screen as it was" same_output "$before" xscreen_cells
xkeys Escape
xwait_for "Save these changes to test.dir (Y/N)?"
wait_idle "$(x_program_pid)"
xkeys n
xwait_gone "Parlavine"
check "n kept the file" cmp "$DATA/entry_after.dir" "$E2E_DIR/test.dir"
stop_xterm

# --- ISO-8859-1: a locale of its own, made here (localedef, package locales)
mkdir -p "$E2E_DIR/locale"
if ! localedef -i en_US -f ISO-8859-1 "$E2E_DIR/locale/en_US.ISO-8859-1" >/dev/null 2>&1; then
  echo "skip: ISO-8859-1: localedef cannot make the locale here (package locales)"
  e2e_done
fi
export LOCPATH="$E2E_DIR/locale"
"$BIN" --set "name=Café Zürich ½" "$E2E_DIR/latin.dir"
start_xterm en_US.ISO-8859-1
xtype "clear; $BIN latin.dir"
xkeys Return
xwait_for "Press the [ESC] key to continue..."
# The dump writes the line-drawing set's characters between SO and SI.
check "ISO-8859-1: é, ü and ½ as themselves, the frame in the line-drawing set" \
  same_output $'\x0ex\x0f BBS system name........ Café Zürich ½' \
  bash -c 'sed -n 3p <<<"$1" | sed "s/ *\x0ex\x0f\$//"' _ "$(xscreen_text)"
wait_idle "$(x_program_pid)"
xkeys End
xtype " é"
xwait_for "Café Zürich ½ é"
xkeys Escape
xwait_for "Save these changes to latin.dir (Y/N)?"
wait_idle "$(x_program_pid)"
xkeys y
xwait_gone "Parlavine"
"$BIN" --set "name=Café Zürich ½ é" "$E2E_DIR/expected.dir"
check "ISO-8859-1: é typed is stored as its PC code" cmp "$E2E_DIR/expected.dir" "$E2E_DIR/latin.dir"
stop_xterm
e2e_done
