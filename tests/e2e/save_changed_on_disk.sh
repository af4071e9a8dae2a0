#!/usr/bin/env bash
# Another program writes the file while it is being edited (or creates it, for a new file):
# after Y the bottom line asks whether to replace it. Y replaces it; N and Esc go back to the
# form with every edit kept, where N to the save question ends without writing (status 0) and
# Y asks again while the file is still changed; no other key answers. A file nobody touched is
# saved without the second question.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

OURS="2.00${CRLF}Our Board${CRLF}"
THEIRS="2.00${CRLF}Their Board, written meanwhile${CRLF}"
printf '%s' "$THEIRS" >"$E2E_DIR/theirs"
QUESTION="x.dir was changed by another program. Replace it (Y/N)?"
FORM_HINT="Press the [ESC] key to continue..."
SAVE_QUESTION="Save these changes to x.dir (Y/N)?"

# board_file NAME : the canonical file of a form that holds NAME in its first field only.
board_file() {
  local f
  printf '%s' "2.00${CRLF}$1${CRLF}"
  for ((f = 2; f <= 16; f++)); do printf '%s' "$CRLF"; done
}
board_file "Our Board II" >"$E2E_DIR/ours-edited"
board_file " II" >"$E2E_DIR/new-edited"

# type_ignored KEYS... : types keys that must not answer the question, and waits until the
# program has read them and waits again: the question is still there.
type_ignored() {
  local pid before
  pid=$(program_pid)
  wait_idle "$pid"
  before=$(read_bytes "$pid")
  keys "$@"
  within 10 test "$(read_bytes "$pid")" -ge $((before + $#)) || e2e_timeout "the keys to be read"
  wait_idle "$pid"
}

# edit EXISTED : edits x.dir (present with OURS when EXISTED is 1), " II" typed at the end of
# the name; another program writes THEIRS at the save question; Y brings the question.
edit() {
  rm -f "$E2E_DIR/x.dir"
  [ "$1" = 1 ] && printf '%s' "$OURS" >"$E2E_DIR/x.dir"
  start_pane "$PLV_EDIT" x.dir
  append_to_board " II" x.dir
  cp "$E2E_DIR/theirs" "$E2E_DIR/x.dir.new" && mv "$E2E_DIR/x.dir.new" "$E2E_DIR/x.dir"
  answer_at "$SAVE_QUESTION" y
  wait_for "$QUESTION"
  check "existed=$1: the question is on the bottom line" [ "$(screen_row 25 | sed 's/ *$//')" = " $QUESTION" ]
  type_ignored x Enter
  check "existed=$1: other keys do not answer" on_screen "$QUESTION"
}

# form_name : the board's name as the form shows it, from its label to the frame.
form_name() { screen_row 3 | sed -E 's/^.*name\.+ //; s/ *│ *$//'; }

# back_to_the_form EXISTED KEY : KEY at the question shows the form again, the edit on it.
back_to_the_form() {
  local name
  name=$([ "$1" = 1 ] && echo "Our Board II" || echo " II")
  answer_at "$QUESTION" "$2"
  wait_for "$FORM_HINT"
  check "existed=$1, $2: back on the form, the edit kept" [ "$(form_name)" = "$name" ]
  check "existed=$1, $2: their file untouched meanwhile" cmp -s "$E2E_DIR/theirs" "$E2E_DIR/x.dir"
}

for existed in 1 0; do
  edited=$([ "$existed" = 1 ] && echo ours-edited || echo new-edited)

  edit "$existed"
  answer_at "$QUESTION" Y
  check "existed=$existed, Y: status 0" [ "$(wait_exit)" = 0 ]
  check "existed=$existed, Y: replaced by the edited form" cmp -s "$E2E_DIR/$edited" "$E2E_DIR/x.dir"
  stop_pane

  # N, then N to the save question: their file stays.
  edit "$existed"
  back_to_the_form "$existed" n
  keys Escape
  wait_for "$SAVE_QUESTION"
  answer n
  check "existed=$existed, N then N: status 0" [ "$(wait_exit)" = 0 ]
  check "existed=$existed, N then N: their file stays" cmp -s "$E2E_DIR/theirs" "$E2E_DIR/x.dir"
  stop_pane

  # Esc, then Y to the save question: asked again, and Y replaces it with the kept edit.
  edit "$existed"
  back_to_the_form "$existed" Escape
  keys Escape
  wait_for "$SAVE_QUESTION"
  answer_at "$SAVE_QUESTION" y
  wait_for "$QUESTION"
  answer_at "$QUESTION" y
  check "existed=$existed, Esc then Y: status 0" [ "$(wait_exit)" = 0 ]
  check "existed=$existed, Esc then Y: the edit written" cmp -s "$E2E_DIR/$edited" "$E2E_DIR/x.dir"
  stop_pane
done

# Untouched: Y saves at once.
printf '%s' "$OURS" >"$E2E_DIR/x.dir"
start_pane "$PLV_EDIT" x.dir
append_to_board " II" x.dir
answer y
check "untouched: status 0" [ "$(wait_exit)" = 0 ]
check "untouched: saved without asking again" cmp -s "$E2E_DIR/ours-edited" "$E2E_DIR/x.dir"

e2e_done
