#!/usr/bin/env bash
# Bracketed paste: text pasted into the entry screen is typed into the fields, a line break
# moving on as Enter does; nothing in a paste acts as a key (an F5 sequence opens no shell, an
# Esc leaves no screen); the flags screen and the save question ignore pastes. The mode is on
# only while the program owns the terminal.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

# paste TEXT : pastes the text as the terminal does, with paste markers when the program in
# the pane asked for them; tmux sends each line feed as a carriage return.
paste() {
  t set-buffer -b clip -- "$1"
  t paste-buffer -p -d -b clip -t e2e
}

# --- two lines fill two fields; the capitals rule holds; the next field is reached
start_pane env SHELL=/bin/sh "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."
paste $'New Board\n555-abc9\n'
wait_for "555-ABC9"
check "paste: the first line in field 1" grep -q "BBS system name........ New Board" <(screen_row 3)
check "paste: the second line in field 2, in capitals" grep -q "Telephone #1........... 555-ABC9" <(screen_row 4)
settle
check "paste: the line breaks moved on to field 3" test "$(t display -p -t e2e '#{cursor_y}')" = 4

# --- an F5 sequence and an Esc inside a paste do nothing; the characters around them are typed
paste $'12\e[15~34\e'
wait_for "Baud rate #1........... 1234"
settle
check "paste: no shell was opened" not_on_screen "Type 'exit'"
check "paste: Esc did not leave the screen" on_screen "Press the [ESC] key to continue..."
keys -l "5"
wait_for "Baud rate #1........... 12345"
keys Escape
wait_for "Parlavine BBS Flags"
settle
flags=$(screen_cells)
paste $' \n'
settle
check "flags screen: a paste of Space and Enter changes nothing" same_screen "$flags"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
settle
paste "y"
settle
check "save question: a pasted y does not answer" on_screen "Save these changes to x.dir (Y/N)?"
answer y
check "the run ends normally" [ "$(wait_exit)" = 0 ]
check "the pasted fields are saved" grep -q "New Board" "$E2E_DIR/x.dir"
check "capitals saved" grep -q "555-ABC9" "$E2E_DIR/x.dir"
check "the third field saved" grep -q "12345" "$E2E_DIR/x.dir"
stop_pane

# --- the mode is off for a child (F5) and after the end: the paste arrives without markers
start_pane env SHELL=/bin/sh sh -c "'$BIN' y.dir; exec cat -v"
wait_for "Press the [ESC] key to continue..."
keys F5
wait_for "Type 'exit'"
keys -l "cat -v"
keys Enter
paste $'in child\n'
wait_for "in child"
check "F5 shell: pasted without markers" not_on_screen "[200~"
keys C-d
keys -l "exit"
keys Enter
wait_for "Press the [ESC] key to continue..."
paste $'Back\n'
wait_for "BBS system name........ Back"
keys Escape
wait_for "Parlavine BBS Flags"
keys Escape
wait_for "Save these changes to y.dir (Y/N)?"
answer n
wait_gone "Parlavine"
paste $'after exit\n'
wait_for "after exit"
check "after exit: pasted without markers" not_on_screen "[200~"

e2e_done
