#!/usr/bin/env bash
# A save killed (SIGKILL) in the middle of a rewrite in place, made slow by a write(2) that
# stalls half way (tests/e2e/shims/slow_write.cpp): the file is left a mix of old and new, and
# its recovery copy x.dir~plv holds the old text exactly. The next start on the file says where
# the copy is, in the form (on the terminal's own screen once the form is left) and in the
# twin, and no later save writes over the copy.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SHIM="$PLV_TOOLS/libslow_write.so"
[ -f "$SHIM" ] || { echo "FAIL: $SHIM was not built" >&2; exit 1; }

cd "$E2E_DIR" || exit 1
export XDG_STATE_HOME="$E2E_DIR/state"
blank_board "An Old Board With A Long Name" >x.dir
ln x.dir second.dir  # two names: the file is rewritten in place
cp x.dir old.dir

LD_PRELOAD="$SHIM" PLV_SLOW_FILE="$E2E_DIR/x.dir" PLV_SLOW_MARK="$E2E_DIR/stalled" \
  "$PLV_EDIT" --set "name=New" x.dir 2>/dev/null &
saver=$!
within 10 [ -e stalled ] || { echo "FAIL: the rewrite never began" >&2; kill -9 $saver; exit 1; }
kill -9 $saver
wait $saver 2>/dev/null

check "the recovery copy holds the old text exactly" cmp x.dir~plv old.dir
check "the file itself is a mix, neither old nor new" \
  bash -c '! cmp -s x.dir old.dir && ! cmp -s x.dir <(printf "%s\r\n" 2.00 New "" "" "" "" "" "" "" "" "" "" "" "" "" "" "")'

NOTE="plv-edit: x.dir~plv holds x.dir as it was before a save that did not finish"
"$PLV_EDIT" --print x.dir >printed 2>said
check "--print: status 0" [ $? = 0 ]
check "--print names the copy in one line" same_output "$NOTE" cat said
check "--print still prints the fields" grep -q '^phone1=' printed

# A rewrite in place now would need a recovery copy of its own: the earlier one is in the way.
"$PLV_EDIT" --set "name=Again" x.dir 2>said
check "--set: status 1" [ $? = 1 ]
check "--set names the copy, then why it did not save" same_output "$NOTE
plv-edit: cannot write x.dir: a recovery copy from an earlier save is in the way: x.dir~plv" cat said
check "the copy is as it was" cmp x.dir~plv old.dir

# The form says it before it takes the terminal; it is there when the form is left.
start_pane bash -c 'cd "$0" && exec "$1" x.dir' "$E2E_DIR" "$PLV_EDIT"
wait_for "Press the [ESC] key to continue..."
keys Escape
answer n
check "the form: status 0" [ "$(wait_exit)" = 0 ]
check "the form: the line is on the terminal's screen afterwards" on_screen "${NOTE}"
stop_pane
check "the copy is still as it was" cmp x.dir~plv old.dir

# Opened from the board list, the board's copy is named when the list ends.
start_pane bash -c 'cd "$0" && exec "$1" .' "$E2E_DIR" "$PLV_EDIT"
wait_for "Parlavine 2.00 board list"
keys /
wait_for " Find:"
keys -l "x.dir"
keys Enter
wait_gone " Find:"
wait_idle
keys Enter
wait_for "Parlavine 2.00 PLV.DIR editor"
check "the list opened x.dir" row_matches 1 ' \./x\.dir *$'
keys Escape
answer n
wait_for "Parlavine 2.00 board list"
wait_idle
keys Escape
check "the list: status 0" [ "$(wait_exit)" = 0 ]
check "the list: the line is on the terminal's screen afterwards" \
  on_screen "plv-edit: ./x.dir~plv holds ./x.dir as it was before a save that did not finish"
stop_pane
check "the copy is as it was after the list" cmp x.dir~plv old.dir

e2e_done
