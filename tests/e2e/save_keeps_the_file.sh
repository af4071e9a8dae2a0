#!/usr/bin/env bash
# A save keeps the file what it was: a second name (hard link) sees the edit, a user.*
# attribute and an access ACL stay (the mode no wider than the ACL allowed), another owner's
# group-writable file saved by an ordinary user keeps owner, group and mode, and a file in a
# directory the user may not write is saved with nothing else appearing there.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

OLD="2.00${CRLF}Old Board${CRLF}"

# edit_and_save DIR [USER] : edits x.dir in DIR (as USER when given, with a home of its own for
# the recovery copy a closed directory cannot take), appends " II" to the board's name and
# answers Y; the run must end with status 0 and the edit in the file.
edit_and_save() {
  local dir=$1 as=()
  if [ -n "${2:-}" ]; then
    mkdir -p "$E2E_DIR/home-$2"
    chown "$2:$2" "$E2E_DIR/home-$2"
    as=(setpriv --reuid="$2" --regid="$2" --groups=4242 -- env HOME="$E2E_DIR/home-$2")
  fi
  start_pane bash -c 'cd "$0" && exec "$@"' "$dir" "${as[@]}" "$PLV_EDIT" x.dir
  append_to_board " II" x.dir
  answer y
  check "$dir: status 0" [ "$(wait_exit)" = 0 ]
  check "$dir: the edit is in the file, whole" cmp -s "$dir/x.dir" <(blank_board "Old Board II")
  stop_pane
}

# A hard link: same inode, still two names, both see the edit.
mkdir "$E2E_DIR/linked"
printf '%s' "$OLD" >"$E2E_DIR/linked/x.dir"
ln "$E2E_DIR/linked/x.dir" "$E2E_DIR/linked/second.dir"
inode=$(stat -c %i "$E2E_DIR/linked/x.dir")
edit_and_save "$E2E_DIR/linked"
check "hard link: same inode, two links" [ "$(stat -c '%i %h' "$E2E_DIR/linked/x.dir")" = "$inode 2" ]
check "hard link: the second name sees the save" \
  cmp -s "$E2E_DIR/linked/second.dir" <(blank_board "Old Board II")

# Attributes and an ACL.
if command -v setfacl >/dev/null && command -v setfattr >/dev/null; then
  mkdir "$E2E_DIR/acl"
  printf '%s' "$OLD" >"$E2E_DIR/acl/x.dir"
  chmod 640 "$E2E_DIR/acl/x.dir"
  setfattr -n user.origin -v card "$E2E_DIR/acl/x.dir"
  setfacl -m u:nobody:r-- "$E2E_DIR/acl/x.dir"
  acl_before=$(getfacl -c "$E2E_DIR/acl/x.dir")
  edit_and_save "$E2E_DIR/acl"
  check "the user.* attribute is kept" \
    [ "$(getfattr --only-values -n user.origin "$E2E_DIR/acl/x.dir")" = card ]
  check "the ACL is kept" [ "$(getfacl -c "$E2E_DIR/acl/x.dir")" = "$acl_before" ]
  check "the mode is not widened" [ "$(stat -c %a "$E2E_DIR/acl/x.dir")" = 640 ]
else
  echo "skip: attributes and ACL: setfacl or setfattr missing (packages acl, attr)"
fi

# Other users need root to be set up.
if [ "$(id -u)" != 0 ]; then
  echo "skip: another owner's file and a closed directory: need root to make other users' files"
  e2e_done
fi
chmod 755 "$E2E_DIR"

# Another owner's group-writable file, saved by an ordinary user of that group.
mkdir -m 777 "$E2E_DIR/shared"
printf '%s' "$OLD" >"$E2E_DIR/shared/x.dir"
chown nobody:4242 "$E2E_DIR/shared/x.dir"
chmod 664 "$E2E_DIR/shared/x.dir"
edit_and_save "$E2E_DIR/shared" 65533
check "another owner's file keeps owner, group and mode" \
  [ "$(stat -c '%u %g %a' "$E2E_DIR/shared/x.dir")" = "65534 4242 664" ]

# A directory the user may not write: the file is written in place, nothing else appears.
mkdir -m 755 "$E2E_DIR/closed"
printf '%s' "$OLD" >"$E2E_DIR/closed/x.dir"
chown 65533:65533 "$E2E_DIR/closed/x.dir"
edit_and_save "$E2E_DIR/closed" 65533
check "closed directory: nothing else appeared" [ "$(ls -A "$E2E_DIR/closed")" = x.dir ]
check "closed directory: the recovery copy in the user's state directory is gone" \
  [ -z "$(ls -A "$E2E_DIR/home-65533/.local/state/plv-edit")" ]

e2e_done
