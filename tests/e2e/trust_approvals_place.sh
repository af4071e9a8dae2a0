#!/usr/bin/env bash
# Approvals are kept only where nobody but the user (or root) can change the way to them. A
# user whose XDG_STATE_HOME lies in another user's directory, where a link leads to a file of
# the user's holding an approval line, is asked all the same and the file stays as it was;
# root with another user's HOME (sudo -E) neither follows that user's link nor makes anything
# in that home. Both hear why on stderr at exit. Other users are numeric ids without an
# account (setpriv), so nothing is added to the system's user list; giving files to them
# needs root.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ "$(id -u)" != 0 ]; then
  echo "skip: needs root to run as, and give files to, other users"
  exit 0
fi

user=64000      # the one who runs the editor in the first case
attacker=65534  # another user
chmod 755 "$E2E_DIR"
program=$(private_program bin)
chmod 755 "$E2E_DIR/bin"
note="approvals of help programs are neither read nor written, so ./PLV-BBS.EXE is asked about at every start"

# owned_dir UID DIR... : makes the directories, owned by that user, 0755.
owned_dir() {
  local uid=$1
  shift
  mkdir -p "$@" && chown "$uid:$uid" "$@" && chmod 755 "$@"
}
# put_help DIR UID : a help program in DIR, owned by UID, that notes its run in DIR/ran.log.
put_help() {
  printf '#!/bin/sh\necho ran >>ran.log\n' >"$1/PLV-BBS.EXE"
  chown "$2:$2" "$1/PLV-BBS.EXE"
  chmod 755 "$1/PLV-BBS.EXE"
}
# start_in DIR COMMAND... : the editor started by COMMAND in DIR, its stderr in DIR/err.txt.
start_in() {
  local dir=$1
  shift
  stop_pane
  start_pane "$@" bash -c 'cd "$1" && exec "$0" 2>err.txt' "$program" "$dir"
}
# yes_then_quit DIR : answers the question with y, sees the help program run, quits unsaved.
yes_then_quit() {
  wait_for "Run it now and on F1? [y/N]"
  keys -l y
  keys Enter
  wait_for "Press the [ESC] key to continue..."
  check "$2: y runs it" [ "$(cat "$1/ran.log")" = ran ]
  keys Escape
  wait_for "Save these changes"
  answer n
  wait_exit >/dev/null
}

# --- a user, XDG_STATE_HOME in another user's directory
work="$E2E_DIR/work"
home="$E2E_DIR/home"
theirs="$E2E_DIR/theirs"
owned_dir "$user" "$work" "$home"
owned_dir "$attacker" "$theirs" "$theirs/state" "$theirs/state/plv-edit"
put_help "$work" "$user"
decoy="$home/notes.txt"
printf 'a note of the user\n%s %s\n' "$(sha256sum <"$work/PLV-BBS.EXE" | cut -d' ' -f1)" \
  "$work/PLV-BBS.EXE" >"$decoy"
chown "$user:$user" "$decoy"
chmod 644 "$decoy"
touch -d '2024-03-05 14:07' "$decoy"
before=$(stat -c '%a %s %Y' "$decoy"; cat "$decoy")
ln -s "$decoy" "$theirs/state/plv-edit/approved-help-programs"
chown -h "$attacker:$attacker" "$theirs/state/plv-edit/approved-help-programs"

start_in "$work" setpriv --reuid="$user" --regid="$user" --clear-groups \
  env HOME="$home" XDG_STATE_HOME="$theirs/state" SHELL=/bin/sh
yes_then_quit "$work" "another user's state directory"
check "another user's state directory: the linked file is untouched" \
  [ "$(stat -c '%a %s %Y' "$decoy"; cat "$decoy")" = "$before" ]
check "another user's state directory: why, once on stderr at exit" \
  [ "$(cat "$work/err.txt")" = "plv-edit: $note: $theirs belongs to another user" ]

# --- root with the user's HOME: the user's link is not followed, nothing is made in the home
rootwork="$E2E_DIR/rootwork"
mkdir "$rootwork"
put_help "$rootwork" 0
linked="$E2E_DIR/linked-home"
owned_dir "$user" "$linked" "$linked/.local" "$linked/.local/state" "$linked/.local/state/plv-edit"
ln -s "$E2E_DIR/made-by-root" "$linked/.local/state/plv-edit/approved-help-programs"
chown -h "$user:$user" "$linked/.local/state/plv-edit/approved-help-programs"
start_in "$rootwork" env -u XDG_STATE_HOME HOME="$linked" SHELL=/bin/sh
yes_then_quit "$rootwork" "root, the user's HOME with a link"
check "root, the user's HOME with a link: nothing made at the link's end" \
  [ ! -e "$E2E_DIR/made-by-root" ]
check "root, the user's HOME with a link: why, at exit" \
  [ "$(cat "$rootwork/err.txt")" = "plv-edit: $note: $linked belongs to another user" ]

bare="$E2E_DIR/bare-home"
owned_dir "$user" "$bare"
rm "$rootwork/ran.log"
start_in "$rootwork" env -u XDG_STATE_HOME HOME="$bare" SHELL=/bin/sh
yes_then_quit "$rootwork" "root, the user's empty HOME"
check "root, the user's empty HOME: nothing is made in it" [ -z "$(ls -A "$bare")" ]

e2e_done
