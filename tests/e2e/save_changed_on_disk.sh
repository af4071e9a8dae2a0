#!/usr/bin/env bash
# Another program writes the file while it is being edited (or creates it, for a new file):
# after Y the bottom line asks whether to replace it. Y replaces it, N ends without writing,
# with status 0 as after N to the save question; no other key answers. A file nobody touched
# is saved without the second question.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

OURS="2.00${CRLF}Our Board${CRLF}"
THEIRS="2.00${CRLF}Their Board, written meanwhile${CRLF}"
printf '%s' "$THEIRS" >"$E2E_DIR/theirs"
QUESTION="x.dir was changed by another program. Replace it (Y/N)?"

# press_until KEY TEXT : presses KEY once the program waits for a key (past the question's
# beep, which drops what is typed meanwhile) and waits for TEXT.
press_until() {
  wait_idle
  keys "$1"
  wait_for "$2"
}

# edit EXISTED ANSWER : edits x.dir (present with OURS when EXISTED is 1), has another program
# write THEIRS at the save question, answers Y, then ANSWER to the second question.
edit() {
  rm -f "$E2E_DIR/x.dir"
  [ "$1" = 1 ] && printf '%s' "$OURS" >"$E2E_DIR/x.dir"
  start_pane "$PLV_EDIT" x.dir
  wait_for "Press the [ESC] key to continue..."
  keys Escape
  wait_for "Save these changes to x.dir (Y/N)?"
  cp "$E2E_DIR/theirs" "$E2E_DIR/x.dir.new" && mv "$E2E_DIR/x.dir.new" "$E2E_DIR/x.dir"
  press_until y "$QUESTION"
  check "existed=$1: the question is on the bottom line" [ "$(screen_row 25 | sed 's/ *$//')" = " $QUESTION" ]
  keys x Enter Escape  # no answer
  sleep 0.3
  check "existed=$1: other keys do not answer" grep -qF "$QUESTION" <(screen_text)
  answer "$2"
  check "existed=$1, $2: status 0" [ "$(wait_exit)" = 0 ]
  stop_pane
}

edit 1 n
check "N leaves the other program's file" cmp "$E2E_DIR/theirs" "$E2E_DIR/x.dir"
edit 1 Y
check "Y replaces it with the edited form" grep -q "^Our Board" "$E2E_DIR/x.dir"
edit 0 N
check "N leaves a file created meanwhile" cmp "$E2E_DIR/theirs" "$E2E_DIR/x.dir"
edit 0 y
check "Y replaces a file created meanwhile" grep -q "^2.00" "$E2E_DIR/x.dir"
check "... with the blank form" [ "$(sed -n 2p "$E2E_DIR/x.dir")" = $'\r' ]

# Untouched: Y saves at once.
printf '%s' "$OURS" >"$E2E_DIR/x.dir"
start_pane "$PLV_EDIT" x.dir
wait_for "Press the [ESC] key to continue..."
keys End
keys -l " II"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer y
check "untouched: status 0" [ "$(wait_exit)" = 0 ]
check "untouched: saved without asking again" grep -q "^Our Board II" "$E2E_DIR/x.dir"

e2e_done
