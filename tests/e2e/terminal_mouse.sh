#!/usr/bin/env bash
# The mouse, sent as the SGR reports a terminal writes: on the entry screen a click on a value
# area edits that field at the clicked cell and the wheel moves between fields; on the flags
# screen a click moves the bar, a click on the bar or the check column switches a flag, the
# wheel moves the bar, and the hidden cursor follows the bar; at the save question a click on
# Y or N answers. Clicks elsewhere do nothing. Reporting is on only while the program owns the
# terminal, and never with --no-mouse.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

# click COL ROW : a press and a release of the left button at the 1-based cell.
click() { keys -l $'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"; }
wheel_up() { keys -l $'\e'"[<64;40;10M"; }
wheel_down() { keys -l $'\e'"[<65;40;10M"; }
# cursor_at COL ROW : the pane's cursor is on the 1-based cell.
cursor_at() { [ "$(t display -p -t e2e '#{cursor_x},#{cursor_y}')" = "$(($1 - 1)),$(($2 - 1))" ]; }
mouse_flags() { t display -p -t e2e '#{mouse_standard_flag}#{mouse_sgr_flag}'; }

start_pane env SHELL=/bin/sh "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."
settle
check "reporting on while the program runs" test "$(mouse_flags)" = 11

# --- entry screen
click 29 4 # field 2, "555-0100", on its third character
check "click: field 2 edited at the clicked cell" within 5 cursor_at 29 4
keys -l "X"
wait_for "55X-0100"
click 70 3 # field 1, far beyond "Old Board"
check "click beyond the text: just after it" within 5 cursor_at 36 3
keys -l "!"
wait_for "Old Board!"
settle
before=$(screen_cells)
# A label, the frame, the title, the help area, the status bar, a release alone, the right button.
for cell in "5 6" "1 10" "20 1" "10 21" "5 25"; do click $cell; done
keys -l $'\e[<0;40;5m\e[<2;40;5M\e[<2;40;5m'
settle
check "clicks elsewhere: nothing changes" same_screen "$before"
check "clicks elsewhere: the cursor stays" cursor_at 37 3
wheel_down
check "wheel down: the next field" within 5 cursor_at 27 4
wheel_up
wheel_up
check "wheel up from field 1: field 16" within 5 cursor_at 27 18
keys F5
wait_for "Type 'exit'"
check "reporting off for a child" test "$(mouse_flags)" = 00
keys -l "exit"
keys Enter
wait_for "Press the [ESC] key to continue..."
check "reporting on again after the child" within 5 test "$(mouse_flags)" = 11
keys Escape

# --- flags screen: the hidden cursor stands at the start of the bar
wait_for "Parlavine BBS Flags"
check "flags: the cursor at the bar on opening" within 5 cursor_at 1 4
check "flags: the cursor hidden" test "$(cursor_flag)" = 0
keys Down
check "flags: the cursor follows Down" within 5 cursor_at 1 5
click 30 7 # Flag 4: the bar moves there
check "flags: a click moves the bar" within 5 cursor_at 1 7
check "flags: a click on another row switches nothing" not_on_screen "√ Flag 4"
click 50 7 # on the bar: switches
wait_for "√ Flag 4"
click 2 5 # check column of Flag 2: switched at once, the bar goes there
wait_for "√ Flag 2"
check "flags: the check column takes the bar" within 5 cursor_at 1 5
wheel_down
check "flags: wheel down moves the bar" within 5 cursor_at 1 6
wheel_up
wheel_up
check "flags: wheel up moves it back" within 5 cursor_at 1 4
settle
before=$(screen_cells)
for cell in "10 2" "10 3" "10 23" "10 25"; do click $cell; done
settle
check "flags: clicks off the list do nothing" same_screen "$before"
keys Escape

# --- save question: "Save these changes to x.dir (Y/N)?" from column 2; Y in 31, N in 33
wait_for "Save these changes to x.dir (Y/N)?"
settle
for col in 30 32 34 2; do click $col 25; done
wheel_down
settle
check "question: clicks beside the letters and the wheel do nothing" on_screen "(Y/N)?"
click 31 25
check "question: a click on Y saves" [ "$(wait_exit)" = 0 ]
check "question: the edits are saved" grep -q "Old Board!" "$E2E_DIR/x.dir"
check "the flags switched by clicks are saved" bash -c "[ \"\$(sed -n '18,\$p' '$E2E_DIR/x.dir' | tr -d '\r ' | tr '\n' ,)\" = 2,4, ]"
check "reporting off after the end" test "$(mouse_flags)" = 00
stop_pane

start_pane "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Parlavine BBS Flags"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
settle
cp -p "$E2E_DIR/x.dir" "$E2E_DIR/saved"
click 33 25
check "question: a click on N ends without saving" [ "$(wait_exit)" = 0 ]
check "question: N leaves the file alone" cmp -s "$E2E_DIR/x.dir" "$E2E_DIR/saved"
stop_pane

# --- --no-mouse: the terminal keeps the mouse for its own selection
start_pane "$BIN" --no-mouse x.dir
wait_for "Press the [ESC] key to continue..."
settle
check "--no-mouse: reporting stays off" test "$(mouse_flags)" = 00

e2e_done
