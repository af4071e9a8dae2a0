#!/usr/bin/env bash
# Saves that cannot succeed, with the real program after a real edit: a full disk, the
# directory removed and the file replaced by a directory while the screens are up. Each asks
# whether to try again; N leaves the original as it was (where it is still there), leaves no
# temporary file, tells the user on the terminal and ends with status 1.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BIN=$(private_program bin)
chmod 755 "$E2E_DIR" "$E2E_DIR/bin"

# fault CASE SETUP BEFORE_ANSWER REASON : edits x.dir in $E2E_DIR/CASE (after running SETUP
# there), runs BEFORE_ANSWER at the save question, answers y (and y to a question whether to
# replace a file that is gone), n to the retry question and checks the outcome.
fault() {
  local name=$1 setup=$2 before_answer=$3 reason=$4 dir="$E2E_DIR/$1" original
  mkdir -p "$dir"
  printf '%s' "2.00${CRLF}Old Board${CRLF}555-0100${CRLF}" >"$dir/x.dir"
  original=$(md5sum <"$dir/x.dir")
  cp "$dir/x.dir" "$E2E_DIR/$name.orig"
  (cd "$dir" && eval "$setup")
  start_pane bash -c "cd '$dir' && $launch"
  wait_for "Press the [ESC] key to continue..."
  check "$name: the file loaded" grep -q 'Old Board' <(screen_row 3)
  keys End
  keys -l " II"
  wait_for "Old Board II"
  keys Escape
  wait_for "Save these changes to x.dir (Y/N)?"
  eval "$before_answer"
  answer_at "Save these changes" y
  within 5 on_screen "Not saved:" || answer_at "Replace it (Y/N)?" y
  wait_for "Not saved: $reason. Try again (Y/N)?"
  answer_at "Not saved:" n
  check "$name: status 1" [ "$(wait_exit)" = 1 ]
  # The message may be longer than a row: the rows it wraps over are read as one line.
  check "$name: the user is told why" \
    [ "$(t capture-pane -p -J -t e2e | sed -n 1p)" = "plv-edit: cannot write x.dir: $reason" ]
  if [ -f "$dir/x.dir" ]; then
    check "$name: the original is byte-identical" [ "$(md5sum <"$dir/x.dir")" = "$original" ]
  fi
  if [ -d "$dir" ]; then
    check "$name: no temporary file left" \
      bash -c '[ -z "$(find "$1" -name ".plv-edit-*")" ]' _ "$dir"
  fi
  stop_pane
}

launch="ulimit -f 0 && exec '$BIN' x.dir"
fault full-disk ":" ":" "File too large"

launch="exec '$BIN' x.dir"
fault directory-removed ":" 'rm -rf "$dir"' "No such file or directory"
check "directory-removed: nothing recreated" [ ! -e "$E2E_DIR/directory-removed" ]

fault file-replaced-by-directory ":" 'rm "$dir/x.dir"; mkdir "$dir/x.dir"' "Is a directory"
check "file-replaced-by-directory: the directory is left empty" \
  [ -d "$E2E_DIR/file-replaced-by-directory/x.dir" -a -z "$(ls -A "$E2E_DIR/file-replaced-by-directory/x.dir")" ]

e2e_done
