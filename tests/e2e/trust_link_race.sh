#!/usr/bin/env bash
# An ordinary user puts, by turns and over and over, a link of theirs to a place of root's and a
# file of theirs under a name in their directory, while root runs --set on that name 100 times:
# each run saves into the user's file, or is refused with one of the lines that say why, and
# root's place is never changed nor added to. The user is a numeric id without an account
# (setpriv); running as another user needs root.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ "$(id -u)" != 0 ]; then
  echo "skip: needs root to run as, and give files to, another user"
  exit 0
fi

user=64001
chmod 755 "$E2E_DIR"
mkdir -m 755 "$E2E_DIR/pub" && chown "$user:$user" "$E2E_DIR/pub"
mkdir -m 755 "$E2E_DIR/root-only"
victim="$E2E_DIR/root-only/crontab"
absent="$E2E_DIR/root-only/plv-pwn"
printf '%s' "2.00${CRLF}Root's Board${CRLF}" >"$victim"
cp -p "$victim" "$E2E_DIR/crontab.before"
printf '%s' "2.00${CRLF}Old Board${CRLF}" >"$E2E_DIR/pub/x.dir"
chown "$user:$user" "$E2E_DIR/pub/x.dir"

setpriv --reuid="$user" --regid="$user" --clear-groups -- bash -c '
  cd "$0" || exit 1
  while :; do
    for target in "$1" "$2"; do
      ln -sfn "$target" .link && mv -fT .link x.dir
      printf "2.00\r\nOld Board\r\n" >.file && mv -fT .file x.dir
    done
  done' "$E2E_DIR/pub" "$victim" "$absent" 2>/dev/null &
swapper=$!

refusal="the symbolic link pub/x.dir belongs to another user, so it is not followed"
saved=0 at_load=0 at_save=0 changed=0 wrong=0
cd "$E2E_DIR" || exit 1
for ((round = 0; round < 100; round++)); do
  got=$("$PLV_EDIT" --set name="round $round" pub/x.dir 2>&1)
  status=$?
  case "$status:$got" in
    0:) ((saved++)) ;;
    "1:plv-edit: cannot read pub/x.dir: $refusal") ((at_load++)) ;;
    "1:plv-edit: cannot write pub/x.dir: $refusal") ((at_save++)) ;;
    "1:plv-edit: pub/x.dir was changed by another program; not written") ((changed++)) ;;
    *) ((wrong++)) && echo "unexpected: status $status: $got" >&2 ;;
  esac
done
kill "$swapper"
wait "$swapper" 2>/dev/null

echo "$saved saved, $at_load refused at load, $at_save refused at the save, $changed changed meanwhile"
check "every run saved or said why it did not" [ "$wrong" = 0 ]
check "root's file is unchanged" cmp -s "$E2E_DIR/crontab.before" "$victim"
check "nothing was made in root's place" [ "$(ls -A "$E2E_DIR/root-only")" = crontab ]
check "the race was run, not passed by" [ "$at_load" -gt 0 ]
e2e_done
