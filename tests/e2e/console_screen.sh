#!/usr/bin/env bash
# The console on a real terminal: glyphs, colours, monochrome and the ASCII fallbacks,
# drawn by the console probe.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
PROBE=${PLV_TOOLS:?PLV_TOOLS must name the build directory}/console_probe
ESC=$'\e'

# --- colour terminal, UTF-8 locale
start_pane "$PROBE"
wait_for "PROBE READY"
check "single box corners" grep -q '^┌─────────────────┐ ╔═' <(screen_row 3)
check "double and mixed boxes" grep -qF '╚═════════════════╝ ╘═════════════════╛ ╙─────────────────╜' <(screen_row 6)
check "half blocks, check mark, full block, shades" grep -qF 'glyphs: ▄▄▀▀√█░▓' <(screen_row 8)
check "attr 30 is bright yellow on blue" test "$(cells_at 10,1 10,2 | tr -d '\n')" = " /44a93/44"
check "attr 112 is black on grey" grep -qE "$ESC\[(30m$ESC\[47m|30;47m)attr 112" <(screen_escapes | sed -n 11p)
check "attr 15 is bright white" grep -qE "$ESC\[97m(${ESC}\[40m)?attr 15" <(screen_escapes | sed -n 12p)
check "colour display" grep -qF 'color: yes' <(screen_row 13)
keys q
check "exit status 0" test "$(wait_exit)" = 0
check "the prompt comes back on a cleared screen" test "$(screen_text | grep -c .)" = 1
stop_pane

# --- NO_COLOR: monochrome, 112 as reverse video, no colours at all
start_pane env NO_COLOR=1 "$PROBE"
wait_for "PROBE READY"
check "monochrome display" grep -qF 'color: no' <(screen_row 13)
check "attr 112 is reverse video" grep -qE "$ESC\[7mattr 112" <(screen_escapes | sed -n 11p)
check "attr 15 is bold" grep -qE "$ESC\[1mattr 15" <(screen_escapes | sed -n 12p)
check "no colour escapes" bash -c "! grep -qE '\[(3|4|9)[0-7]m' <<<\"\$1\"" _ "$(screen_escapes)"
stop_pane

# --- vt100 in the C locale: the line-drawing set and ASCII look-alikes
E2E_TERM=vt100 E2E_LANG=C start_pane "$PROBE"
wait_for "PROBE READY"
# tmux keeps line-set cells as the set's letters between SO and SI (l q k: corners and line).
SO=$'\x0e'
check "line set corners" grep -qF "${SO}lqqqqqqqqqqqqqqqqqk" <(screen_escapes | sed -n 3p)
check "double lines drawn single" test "$(screen_escapes | sed -n 6p | grep -oF 'mqqqqqqqqqqqqqqqqqj' | wc -l)" = 4
check "line set verticals" grep -qE '^x style 1 {9}x x style 2 {9}x x style 3 {9}x x style 4 {9}x$' <(screen_row 4)
check "look-alikes for half blocks and check mark" grep -qF 'glyphs: __^^v' <(screen_row 8)
check "no blanks where glyphs belong" bash -c "! grep -qF 'glyphs:   ' <<<\"\$1\"" _ "$(screen_row 8)"
check "vt100 has no colours: monochrome" grep -qF 'color: no' <(screen_row 13)
stop_pane

# --- 8-colour terminal: bright foregrounds as bold
E2E_TERM=xterm start_pane "$PROBE"
wait_for "PROBE READY"
check "attr 30 on 8 colours is bold yellow on blue" grep -qE "attr 30" <(screen_escapes | sed -n 10p)
check "bold used for the bright foreground" grep -qE "$ESC\[1m" <(screen_escapes | sed -n 10p)
check "blue background" grep -qE "44m" <(screen_escapes | sed -n 10p)
e2e_done
