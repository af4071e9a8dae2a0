#!/usr/bin/env bash
# A hangup or SIGTERM with unsaved edits keeps them: the edited text, as a save would write it,
# goes to x.dir.save beside the file, or, where the file's directory takes no new file, to the
# user's state directory, and one line names it; the file itself is not written. Without edits
# nothing is written and nothing said.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

OLD="2.00${CRLF}Old Board${CRLF}"
export XDG_CONFIG_HOME="$E2E_DIR/.no-settings" XDG_CONFIG_DIRS="$E2E_DIR/.no-settings"

# expected DIR : what a save of the edit " II" writes, made by the twin on a copy.
expected() {
  printf '%s' "$OLD" >"$E2E_DIR/expected.dir"
  "$PLV_EDIT" --set "name=Old Board II" "$E2E_DIR/expected.dir"
}

# edit_then SIGNAL DIR [USER] : starts the form on DIR/x.dir (as USER, with a home of its own),
# appends " II" to the name unless SIGNAL ends in "!" (then no edit), and sends the signal.
edit_then() {
  local sig=${1%!} dir=$2 as=()
  if [ -n "${3:-}" ]; then
    mkdir -p "$E2E_DIR/home-$3"
    chown "$3:$3" "$E2E_DIR/home-$3"
    as=(setpriv --reuid="$3" --regid="$3" --clear-groups -- env HOME="$E2E_DIR/home-$3")
  fi
  start_pane bash -c 'cd "$0" && exec "$@"' "$dir" "${as[@]}" "$PLV_EDIT" x.dir
  wait_for "Press the [ESC] key to continue..."
  if [ "$1" = "$sig" ]; then
    keys End
    keys -l " II"
    wait_for "Old Board II"
  fi
  settle
  kill -"$sig" "$(program_pid)"
}

mkdir "$E2E_DIR/open"
printf '%s' "$OLD" >"$E2E_DIR/open/x.dir"
expected
edit_then HUP "$E2E_DIR/open"
check "SIGHUP: status 129" [ "$(wait_exit)" = 129 ]
check "SIGHUP: one line names the kept edits" \
  on_screen "plv-edit: the edits to x.dir are kept in x.dir.save"
stop_pane
check "SIGHUP: the edits are in x.dir.save" cmp "$E2E_DIR/open/x.dir.save" "$E2E_DIR/expected.dir"
check "SIGHUP: the file is as it was" cmp "$E2E_DIR/open/x.dir" <(printf '%s' "$OLD")

edit_then TERM! "$E2E_DIR/open"
check "no edits: status 143" [ "$(wait_exit)" = 143 ]
check "no edits: nothing said" not_on_screen "plv-edit:"
stop_pane
check "no edits: nothing more written" [ "$(ls "$E2E_DIR/open" | tr '\n' ' ')" = "x.dir x.dir.save " ]

if [ "$(id -u)" != 0 ]; then
  echo "skip: a directory the user may not write: needs root to make another user's file"
  e2e_done
fi
chmod 755 "$E2E_DIR"
mkdir -m 755 "$E2E_DIR/closed"
printf '%s' "$OLD" >"$E2E_DIR/closed/x.dir"
chown 65533:65533 "$E2E_DIR/closed/x.dir"
kept="$E2E_DIR/home-65533/.local/state/plv-edit/$(sed 's/%/%25/g; s|/|%2F|g' <<<"$E2E_DIR/closed/x.dir").save"
edit_then TERM "$E2E_DIR/closed" 65533
check "closed directory: status 143" [ "$(wait_exit)" = 143 ]
check "closed directory: the line names the state directory's copy" \
  same_output "plv-edit: the edits to x.dir are kept in $kept" \
  bash -c "tmux -L '$E2E_SOCKET' capture-pane -p -J -t e2e | grep '^plv-edit:'"
stop_pane
check "closed directory: the edits are in the user's state directory" cmp "$kept" "$E2E_DIR/expected.dir"
check "closed directory: nothing else appeared beside the file" [ "$(ls -A "$E2E_DIR/closed")" = x.dir ]

e2e_done
