#!/usr/bin/env bash
# In a sticky directory that everyone may write (like /tmp), a symbolic link that belongs to
# another user is followed neither to load nor to save: a message on stderr, status 1, the
# link's target untouched. Giving a link to another user needs root.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ "$(id -u)" != 0 ]; then
  echo "skip: needs root to give a symbolic link to another user"
  exit 0
fi

shared="$E2E_DIR/shared"
victim="$E2E_DIR/victim.dir"
mkdir -m 1777 "$shared"
printf '2.00\r\nRoot Only\r\n' >"$victim"
chmod 600 "$victim"
before=$(md5sum <"$victim")
plant() { ln -s "$victim" "$shared/$1" && chown -h nobody:nogroup "$shared/$1"; }

# Loading: the link is there from the start.
plant PLV.DIR
start_pane bash -c '"$0" shared/PLV.DIR 2>err.txt' "$PLV_EDIT"
status=$(wait_exit)
check "load: status 1" [ "$status" = 1 ]
check "load: the message names the file and the cause" \
  [ "$(cat "$E2E_DIR/err.txt")" = "plv-edit: cannot read shared/PLV.DIR: the symbolic link shared/PLV.DIR belongs to another user, so it is not followed" ]
check "load: the target is untouched" [ "$(md5sum <"$victim")" = "$before" ]

# Saving: the link appears while the editor runs, before "y".
stop_pane
start_pane bash -c '"$0" shared/new.dir 2>err.txt' "$PLV_EDIT"
wait_for "Press the [ESC] key to continue..."
plant new.dir
keys Escape
wait_for "Save these changes to shared/new.dir (Y/N)?"
answer_at "Save these changes" y
wait_for " Not saved: the symbolic link shared/new.dir belongs to ano.... Try again (Y/N)?"
answer_at "Not saved:" n
status=$(wait_exit)
check "save: status 1" [ "$status" = 1 ]
check "save: the message names the file and the cause" \
  [ "$(cat "$E2E_DIR/err.txt")" = "plv-edit: cannot write shared/new.dir: the symbolic link shared/new.dir belongs to another user, so it is not followed" ]
check "save: the target is untouched" [ "$(md5sum <"$victim")" = "$before" ]
check "save: the link stays and nothing else was written" \
  [ "$(ls -A "$shared" | tr '\n' ' ')" = "PLV.DIR new.dir " ]

e2e_done
