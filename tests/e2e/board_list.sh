#!/usr/bin/env bash
# The board list: plv-edit FOLDER shows every board of the folder a row, in file-name order,
# with the files that are no boards left out and counted. Enter opens a board in the form as a
# single file opens; after "Y" the list shows again, read afresh, the bar on the same file and
# its row as the file now is. F5 reads the folder again, Ins makes a new board, several FILE
# words list those files, a failed save ends with its line and status 1, and Ctrl-C inside a
# board comes back to the list with that board unsaved.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

board() { printf '2.00\r\n%s\r\n%s\r\n%s\r\n' "$2" "$3" "$4" >"$1"; }
# fail_to_save_beta : starts the list of boards, edits beta.dir (read-only), answers Y to
# save it and N at the retry question, and waits for the list again.
fail_to_save_beta() {
  start_pane "$PLV_EDIT" boards
  wait_for "Parlavine 2.00 board list"
  keys Down Enter
  append_to_board " X" boards/beta.dir
  answer_at "Save these changes" y
  wait_for "Not saved:"
  answer_at "Not saved:" n
  wait_for "Parlavine 2.00 board list"
}
# screen_rows FIRST LAST : those rows of the screen.
screen_rows() { screen_text | sed -n "$1,$2p"; }
# bar_on ROW : the bar is on that row: its cells are drawn on black, the other rows on grey.
bar_on() { [ "$(cells_at "$1,3" | cut -d/ -f2)" = 40 ]; }

mkdir -p "$E2E_DIR/boards/sub"
board "$E2E_DIR/boards/night.dir" "Night Owl BBS" "1-555-0100" "28800"
board "$E2E_DIR/boards/Alpha.DIR" "Alpha Centauri" "1-555-0199" "9600"
board "$E2E_DIR/boards/zed.dir" "Zed's Place" "1-555-0142" "2400"
printf 'not a board\r\n' >"$E2E_DIR/boards/notes.txt"
board "$E2E_DIR/boards/sub/deep.dir" "Deep" "1" "1"
cp "$E2E_DIR/boards/night.dir" "$E2E_DIR/night.before"

start_pane env SHELL=/bin/sh "$PLV_EDIT" boards
wait_for "Parlavine 2.00 board list"
check "the title: the folder, its boards and the files left out" \
  row_matches 1 '^ Parlavine 2\.00 board list +boards  3 boards \(1 left out\)$'
check "the column heads" [ "$(screen_row 2)" = \
  " File         BBS system name                 Telephone #1         Baud   Flags" ]
check "the rows in file-name order, each in its columns" same_output \
  "$(printf '%s\n' \
    " Alpha.DIR    Alpha Centauri                  1-555-0199           9600       0" \
    " night.dir    Night Owl BBS                   1-555-0100           28800      0" \
    " zed.dir      Zed's Place                     1-555-0142           2400       0")" \
  screen_rows 3 5
check "the status bar" row_matches 25 '^ Enter edit  Ins new  / find  Esc leave$'

# Enter on night.dir, a new name, Y: back at the list, its row as the file now is.
keys Down Enter
append_to_board " II" boards/night.dir
answer_at "Save these changes" y
wait_for "Night Owl BBS II"
check "the list again, its row as the file now is" row_matches 4 '^ night\.dir +Night Owl BBS II +1-555-0100'
check "the bar on the same file" bar_on 4
check "the file holds the edit, whole" cmp -s "$E2E_DIR/boards/night.dir" \
  <(printf '2.00\r\nNight Owl BBS II\r\n1-555-0100\r\n28800\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n')

# F5: a board changed and one added from the shell show once the shell ends.
wait_idle
keys F5
wait_for "Type 'exit' to return to PLV-EDIT"
keys -l "printf '2.00\r\nZed Changed\r\n' >boards/zed.dir; printf '2.00\r\nBeta\r\n' >boards/beta.dir; exit"
keys Enter
wait_for "Zed Changed"
check "after F5 the changed board shows changed" row_matches 6 '^ zed\.dir +Zed Changed'
check "and the new one in its place" row_matches 4 '^ beta\.dir +Beta'
check "the bar still on night.dir" bar_on 5
check "four boards now" row_matches 1 'boards  4 boards \(1 left out\)$'

# Ctrl-C and Y inside a board: back at the list, the board unsaved.
keys Home Enter
wait_for "Press the [ESC] key to continue..."
keys -l "Lost"
wait_for "Lost"
keys C-c
wait_for "Quit without saving (Y/N)?"
answer_at "Quit without saving" y
wait_for "Parlavine 2.00 board list"
check "Ctrl-C and Y: the board unsaved" cmp -s "$E2E_DIR/boards/Alpha.DIR" \
  <(printf '2.00\r\nAlpha Centauri\r\n1-555-0199\r\n9600\r\n')
wait_idle
keys Escape
check "Esc at the list ends with status 0" [ "$(wait_exit)" = 0 ]
stop_pane

# An empty folder: the list says so; Ins makes a new board there, and it shows.
mkdir "$E2E_DIR/empty"
start_pane "$PLV_EDIT" empty
wait_for "No boards here. Press [Ins] for a new one."
check "an empty folder: the note on row 3" [ "$(screen_row 3)" = " No boards here. Press [Ins] for a new one." ]
check "and no boards in the title" row_matches 1 'empty  0 boards$'
keys IC
wait_for "New board's file name:"
keys -l "First.DIR"
keys Enter
wait_for "empty/First.DIR (new)"
append_to_board "My First" empty/First.DIR
answer_at "Save these changes" y
wait_for "My First"
check "the new board's row" row_matches 3 '^ First\.DIR +My First'
check "under the bar" bar_on 3
check "the new board was written whole" cmp -s "$E2E_DIR/empty/First.DIR" \
  <(printf '2.00\r\nMy First\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n')
wait_idle
keys C-c
check "Ctrl-C at the list ends at once with status 130" [ "$(wait_exit)" = 130 ]
stop_pane

# Several FILE words: those files, a folder's boards among them; one that is no board is left out.
start_pane "$PLV_EDIT" boards/zed.dir boards/notes.txt boards/sub
wait_for "Parlavine 2.00 board list"
keys End Enter
wait_for "Press the [ESC] key to continue..."
check "several words: a board opens under its path" row_matches 1 ' boards/zed\.dir$'
keys Escape
answer_at "Save these changes" n
wait_for "Parlavine 2.00 board list"
check "several words: the files in the title" row_matches 1 '3 files  2 boards \(1 left out\)$'
# rows_begun : the beginnings of rows 3 and 4 (file and name), without the blanks after them.
rows_begun() { screen_rows 3 4 | cut -c1-30 | sed 's/ *$//'; }
check "several words: each board by its file name" same_output \
  "$(printf '%s\n' " deep.dir     Deep" " zed.dir      Zed Changed")" rows_begun
keys Escape
check "several words: status 0" [ "$(wait_exit)" = 0 ]
stop_pane

# A failed save: N at the retry question comes back to the list; at the end its line, status 1.
chmod 444 "$E2E_DIR/boards/beta.dir"
fail_to_save_beta
check "after N at the retry question the list again" on_screen " beta.dir     Beta "
wait_idle
keys Escape
check "a failed save ends with status 1" [ "$(wait_exit)" = 1 ]
check "and its line" [ "$(screen_row 1)" = "plv-edit: cannot write boards/beta.dir: Permission denied" ]
check "the read-only board is untouched" cmp -s "$E2E_DIR/boards/beta.dir" <(printf '2.00\r\nBeta\r\n')
stop_pane

# The same failed save, then a hangup at the list: the run still ends through its way out, the
# line written before the program dies of the signal, and nothing kept (nothing is unsaved).
fail_to_save_beta
wait_idle
kill -HUP "$(program_pid)"
check "a hangup at the list: status 129" [ "$(wait_exit)" = 129 ]
check "and the failed save's line" on_screen "plv-edit: cannot write boards/beta.dir: Permission denied"
check "the read-only board is untouched after the hangup" \
  cmp -s "$E2E_DIR/boards/beta.dir" <(printf '2.00\r\nBeta\r\n')
check "no edits kept for it" [ ! -e "$E2E_DIR/boards/beta.dir.save" ]
stop_pane

e2e_done
