#!/usr/bin/env bash
# Root edits files in the directories of an ordinary user, who may put links there: a link is
# followed only when it is root's own, whoever owns the directory, so the user's link to a
# place of root's is refused at load, by --set and at the save (made while the form is open),
# and nothing is made or changed there. A name that was no link when it was loaded and is one
# at the save (a link of root's, moved there by the user) is refused too, at the save question
# and at the changed-on-disk question alike. Last, the user's own save keeps a set-user-ID
# bit. The user is a numeric id without an account (setpriv), so nothing is added to the
# system's user list; running as another user needs root.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ "$(id -u)" != 0 ]; then
  echo "skip: needs root to run as, and give files to, another user"
  exit 0
fi

user=64001
as_user() { setpriv --reuid="$user" --regid="$user" --clear-groups -- "$@"; }
chmod 755 "$E2E_DIR"
program=$(private_program bin)
chmod 755 "$E2E_DIR/bin"

# The user's own directory, and a group directory of root's the user may write.
mkdir -m 755 "$E2E_DIR/pub" && chown "$user:$user" "$E2E_DIR/pub"
mkdir -m 2775 "$E2E_DIR/group" && chgrp "$user" "$E2E_DIR/group" && chmod 2775 "$E2E_DIR/group"
# Root's place: a file there to be changed, and a name there to be made.
mkdir -m 755 "$E2E_DIR/root-only"
victim="$E2E_DIR/root-only/crontab"
absent="$E2E_DIR/root-only/plv-pwn"
VICTIM="root's own text"
printf '%s' "$VICTIM" >"$victim"
OLD="2.00${CRLF}Old Board${CRLF}"
refusal() { echo "the symbolic link $1 belongs to another user, so it is not followed"; }
became() { echo "$1 became a symbolic link since it was loaded"; }
root_place_untouched() {
  [ "$(cat "$victim")" = "$VICTIM" ] && [ ! -e "$absent" ] && [ "$(ls -A "$E2E_DIR/root-only" | tr '\n' ' ')" = "crontab " ]
}

# The user's link at start: the form and --set refuse it, to either target, in either directory.
for dir in pub group; do
  for target in "$victim" "$absent"; do
    as_user ln -sfn "$target" "$E2E_DIR/$dir/x.dir"
    what="$dir, a link to ${target##*/}"
    start_pane bash -c '"$0" "$1" 2>err.txt' "$program" "$dir/x.dir"
    check "$what: the form ends with status 1" [ "$(wait_exit)" = 1 ]
    check "$what: the form says why" \
      [ "$(cat "$E2E_DIR/err.txt")" = "plv-edit: cannot read $dir/x.dir: $(refusal "$dir/x.dir")" ]
    stop_pane
    got=$(cd "$E2E_DIR" && "$program" --set name=hello "$dir/x.dir" 2>&1)
    check "$what: --set ends with status 1" [ $? = 1 ]
    check "$what: --set says why" [ "$got" = "plv-edit: cannot read $dir/x.dir: $(refusal "$dir/x.dir")" ]
    check "$what: root's place untouched" root_place_untouched
    check "$what: the link stays" [ "$(readlink "$E2E_DIR/$dir/x.dir")" = "$target" ]
  done
done
rm -f "$E2E_DIR/pub/x.dir" "$E2E_DIR/group/x.dir"

# save_refused QUESTION WHAT REASON NAMED : Y to the question showing QUESTION is met by the
# retry question with the reason, and N to that ends the run with status 1 and the message
# naming the file as NAMED; root's place is untouched.
save_refused() {
  local what=$2 reason=$3 shown
  shown="Not saved: $reason"
  [ ${#shown} -le 61 ] || shown="${shown:0:58}..."  # as the bottom line has room for it
  answer_at "$1" y
  wait_for " $shown. Try again (Y/N)?"
  answer_at "Not saved:" n
  check "$what: status 1" [ "$(wait_exit)" = 1 ]
  check "$what: the message" [ "$(cat "$E2E_DIR/err.txt")" = "plv-edit: cannot write $4: $reason" ]
  check "$what: root's place untouched" root_place_untouched
  stop_pane
}

# A new name: the user makes it a link to root's place while the form is open.
start_pane bash -c '"$0" pub/new.dir 2>err.txt' "$program"
wait_for "Press the [ESC] key to continue..."
as_user ln -s "$absent" "$E2E_DIR/pub/new.dir"
keys Escape
wait_for "Save these changes to pub/new.dir (Y/N)?"
save_refused "Save these changes" "a link made while the form is open" "$(refusal pub/new.dir)" pub/new.dir

# The user's file, swapped for a link of theirs while the save question shows.
printf '%s' "$OLD" >"$E2E_DIR/pub/x.dir" && chown "$user:$user" "$E2E_DIR/pub/x.dir"
start_pane bash -c '"$0" pub/x.dir 2>err.txt' "$program"
append_to_board " II" pub/x.dir
as_user ln -sfn "$victim" "$E2E_DIR/pub/x.dir"
save_refused "Save these changes" "the user's link swapped in at the save question" "$(refusal pub/x.dir)" pub/x.dir

# A link of root's own (made once, somewhere the user may rename it) moved over the name while
# the save question shows: the name became a link, whoever owns it.
printf '%s' "$OLD" >"$E2E_DIR/pub/y.dir" && chown "$user:$user" "$E2E_DIR/pub/y.dir"
ln -s "$victim" "$E2E_DIR/pub/.roots-link"
start_pane bash -c '"$0" pub/y.dir 2>err.txt' "$program"
append_to_board " II" pub/y.dir
as_user mv -fT "$E2E_DIR/pub/.roots-link" "$E2E_DIR/pub/y.dir"
save_refused "Save these changes" "root's link moved in at the save question" "$(became pub/y.dir)" \
  "pub/y.dir (a link to $victim)"

# The same at the changed-on-disk question: the user changes the file, then, while root is
# asked whether to replace it, moves root's link over it.
printf '%s' "$OLD" >"$E2E_DIR/pub/z.dir" && chown "$user:$user" "$E2E_DIR/pub/z.dir"
ln -s "$victim" "$E2E_DIR/pub/.roots-link"
start_pane bash -c '"$0" pub/z.dir 2>err.txt' "$program"
append_to_board " II" pub/z.dir
as_user sh -c 'printf "2.00\r\nTheirs\r\n" >"$0"' "$E2E_DIR/pub/z.dir"
answer_at "Save these changes" y
wait_for "pub/z.dir was changed by another program. Replace it (Y/N)?"
as_user mv -fT "$E2E_DIR/pub/.roots-link" "$E2E_DIR/pub/z.dir"
save_refused "was changed by another program" "root's link moved in at the changed question" "$(became pub/z.dir)" \
  "pub/z.dir (a link to $victim)"

# The user's own save of a set-user-ID file keeps the bit: the new file gets its mode after
# its bytes are written, which would have cleared it.
printf '%s' "$OLD" >"$E2E_DIR/pub/suid.dir"
chown "$user:$user" "$E2E_DIR/pub/suid.dir" && chmod 4755 "$E2E_DIR/pub/suid.dir"
inode=$(stat -c %i "$E2E_DIR/pub/suid.dir")
(cd "$E2E_DIR/pub" && as_user "$program" --set name=hello suid.dir)
check "set-user-ID: saved by the user" [ $? = 0 ]
{
  printf '%s' "2.00${CRLF}hello${CRLF}"
  for ((field = 2; field <= 16; field++)); do printf '%s' "$CRLF"; done
} >"$E2E_DIR/expected.dir"
check "set-user-ID: the whole file" cmp -s "$E2E_DIR/expected.dir" "$E2E_DIR/pub/suid.dir"
check "set-user-ID: replaced, mode and owner kept" \
  [ "$(stat -c '%a %u' "$E2E_DIR/pub/suid.dir")" = "4755 $user" ]
check "set-user-ID: a new file took the name" [ "$(stat -c %i "$E2E_DIR/pub/suid.dir")" != "$inode" ]

e2e_done
