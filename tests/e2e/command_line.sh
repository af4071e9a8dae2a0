#!/usr/bin/env bash
# The command line with the real program: --help and --version (-h, -V) print on stdout and end
# without taking the terminal; --mouse, --no-mouse and -- come before the file words; a word like
# an option that names no file is refused, as are a pattern that matched nothing and an empty
# word after --; after -- each word is one file as written, without it the words are joined.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

version=$(sed -n 's/^project(plv-edit VERSION \([0-9.]*\).*/\1/p' "$PLV_SOURCE/CMakeLists.txt")

# --- --help in a terminal: the usage, and the editor never starts
start_pane "$PLV_EDIT" --help
check "--help ends with status 0" [ "$(wait_exit)" = 0 ]
screen=$(t capture-pane -p -S - -t e2e)  # with the lines scrolled off the top
check "--help starts with the synopsis" grep -qx "Usage: plv-edit \[--mouse | --no-mouse\] \[--\] \[FILE...\]" <<<"$screen"
for option in "--help, -h" "--version, -V" --mouse --no-mouse --print --json --set --set-from --catalogue "--  "; do
  check "--help lists $option" grep -qF -- "  $option" <<<"$screen"
done
check "--help says how to name a file like an option" grep -qF -- "./-x" <<<"$screen"
check "--help ends with the exit status" grep -qF "Exit status: 0" <<<"$screen"
check "--help does not start the editor" [ -z "$(grep -F 'Press the [ESC] key' <<<"$screen")" ]
stop_pane

# --- --version in a terminal: the project's version
start_pane "$PLV_EDIT" --version
check "--version ends with status 0" [ "$(wait_exit)" = 0 ]
check "--version prints the project version" [ "$(screen_row 1)" = "plv-edit $version" ]
stop_pane

# --- without a terminal both still work, on stdout only
check "--help on stdout, also without a terminal" \
  [ "$("$PLV_EDIT" --help </dev/null 2>/dev/null | head -1)" = "Usage: plv-edit [--mouse | --no-mouse] [--] [FILE...]" ]
check "--help writes nothing on stderr" [ -z "$("$PLV_EDIT" --help 2>&1 >/dev/null)" ]
check "--version without a terminal" [ "$("$PLV_EDIT" --version </dev/null)" = "plv-edit $version" ]
for option in --help --version; do
  check "a failed write of $option is status 1" \
    bash -c '"$0" "$1" >/dev/full 2>/dev/null; [ $? = 1 ]' "$PLV_EDIT" "$option"
  check "a failed write of $option says why in one line" [ "$("$PLV_EDIT" "$option" 2>&1 >/dev/full)" = \
    "plv-edit: cannot write to standard output: No space left on device" ]
done

# --- words that name several files (a shell's *.dir) show them in the board list, and nothing
# is created; words that join into an existing name, or of which none exists, still name one
# file; a word naming nothing among several existing ones is refused before the terminal is
# taken
touch "$E2E_DIR/a.dir" "$E2E_DIR/b.dir"
start_pane "$PLV_EDIT" a.dir b.dir
wait_for "Parlavine 2.00 board list"
check "several files: the board list of them (empty files are no boards)" \
  row_matches 1 '2 files  0 boards \(2 left out\)$'
keys Escape
check "several files: status 0" [ "$(wait_exit)" = 0 ]
check "several files: nothing created" [ ! -e "$E2E_DIR/a.dir b.dir" ]
stop_pane
start_pane "$PLV_EDIT" a.dir nothing.dir
check "a word naming nothing among several: status 1" [ "$(wait_exit)" = 1 ]
check "a word naming nothing among several: nothing created" [ ! -e "$E2E_DIR/a.dir nothing.dir" ]
stop_pane
rm "$E2E_DIR/a.dir" "$E2E_DIR/b.dir"

# edits_file NAME WORDS... : the program started with WORDS edits the file NAME: the question
# names it and "y" creates it.
edits_file() {
  local name=$1
  shift
  start_pane "$PLV_EDIT" "$@"
  wait_for "Press the [ESC] key to continue..."
  keys Escape
  wait_for "(Y/N)?"
  check "$* edits '$name'" [ "$(screen_row 25)" = " Save these changes to $name (Y/N)?" ]
  answer y
  check "$* ends with status 0" [ "$(wait_exit)" = 0 ]
  check "$* saved '$name'" [ -f "$E2E_DIR/$name" ]
  stop_pane
}

edits_file t.dir --no-mouse t.dir
edits_file "v.dir --help" v.dir --help
edits_file --help -- --help
edits_file "--version x" --no-mouse -- "--version x"  # one word after --, as written
edits_file "u.dir --no-mouse" u.dir --no-mouse
edits_file ./--hepl ./--hepl
touch "$E2E_DIR/t.dir --help"  # t.dir exists too, but the joined name is edited
edits_file "t.dir --help" t.dir --help
edits_file "My BBS.DIR" My BBS.DIR  # none of the words exists: a new file's name
check "no file is named after an option" \
  [ -z "$(cd "$E2E_DIR" && ls -A | grep -vxF -e t.dir -e --help -e '--version x' -e 'v.dir --help' \
    -e 'u.dir --no-mouse' -e --hepl -e 't.dir --help' -e 'My BBS.DIR')" ]
rm -f "$E2E_DIR"/*

# --- the words, in the terminal: what each refuses before taking it, and which file each edits
printf '2.00\r\nLead\r\n' >"$E2E_DIR/lead.dir"
printf '2.00\r\nDash\r\n' >"$E2E_DIR/-x"
# refused STATUS LINE WORDS... : the program ends with STATUS, LINE first on the screen, and
# leaves the folder as it was.
refused() {
  local status=$1 line=$2 before
  shift 2
  before=$(cd "$E2E_DIR" && ls -A | tr '\n' '|')
  start_pane "$PLV_EDIT" "$@"
  check "[$*]: status $status" [ "$(wait_exit)" = "$status" ]
  check "[$*]: says '$line'" [ "$(t capture-pane -p -J -t e2e | head -1)" = "$line" ]
  check "[$*]: nothing written" [ "$(cd "$E2E_DIR" && ls -A | tr '\n' '|')" = "$before" ]
  check "[$*]: lead.dir as it was" [ "$(cat "$E2E_DIR/lead.dir")" = $'2.00\r\nLead\r' ]
  stop_pane
}
refused 1 "plv-edit: no file matches '*.DIR'" '*.DIR'
refused 1 "plv-edit: no file matches 'b[0-9].dir'" --no-mouse -- 'b[0-9].dir'
refused 2 "plv-edit: unknown option '-y'" -y
refused 2 "plv-edit: unknown option '--hepl'" --no-mouse --hepl
refused 2 "plv-edit: an empty FILE word names no file" -- ""
refused 2 "plv-edit: a blank FILE word ' ' names no file" -- " "
start_pane "$PLV_EDIT" -h
check "-h: status 0" [ "$(wait_exit)" = 0 ]
check "-h: the usage" grep -q "^Usage: plv-edit" <(t capture-pane -p -S - -t e2e)
stop_pane
start_pane "$PLV_EDIT" -V
check "-V: status 0" [ "$(wait_exit)" = 0 ]
check "-V: the version" grep -qx "plv-edit $version" <(t capture-pane -p -t e2e)
stop_pane
edits_file "lead.dir" " lead.dir"      # without --, the blank is taken off: the file there
edits_file " lead.dir" -- " lead.dir"  # after --, the leading blank is the name's
edits_file " lead.dir" " lead.dir"     # and without, once a file has that name as written
edits_file "-x" -x                     # an existing file of an option's name
edits_file "-z.dir" -- -z.dir          # and a new one after --

e2e_done
