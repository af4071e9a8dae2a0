#!/usr/bin/env bash
# A file on a FAT memory card mounted through FUSE (fusefat), where owners, modes and extended
# attributes do not exist: the save cannot keep them on a new file, so it writes the file in
# place, and the card holds exactly the new text (fusefat writes where a handle last read, not
# where it is asked: the save must not leave the old text followed by the new) after it is
# unmounted and mounted again, with no recovery copy left; a new file is created there too.
# Needs /dev/fuse and the fusefat and dosfstools packages.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ ! -c /dev/fuse ] || ! command -v fusefat >/dev/null || ! command -v mkfs.vfat >/dev/null; then
  echo "skip: needs /dev/fuse, fusefat and mkfs.vfat (packages fusefat, dosfstools)"
  exit 0
fi

image="$E2E_DIR/card.img"
card="$E2E_DIR/card"
mkdir "$card"
mkfs.vfat -C "$image" 2048 >/dev/null
mount_card() { fusefat -o rw+ "$image" "$card" >/dev/null && within 5 mountpoint -q "$card"; }
unmount_card() { mountpoint -q "$card" && fusermount -u "$card"; }
trap 'unmount_card; e2e_cleanup' EXIT

mount_card || { echo "FAIL: the card image did not mount" >&2; exit 1; }
printf '2.00\r\nOld Board\r\n' >"$card/x.dir"

start_pane bash -c 'cd "$0" && exec "$1" x.dir' "$card" "$PLV_EDIT"
append_to_board " II" x.dir
answer y
check "status 0" [ "$(wait_exit)" = 0 ]
stop_pane
check "nothing else on the card" [ "$(ls -A "$card")" = x.dir ]

# A new file on the card: made beside it and renamed into place (fusefat knows no rename that
# refuses to replace a name, so a plain one).
start_pane bash -c 'cd "$0" && exec "$1" new.dir' "$card" "$PLV_EDIT"
append_to_board "Card Board" new.dir
answer y
check "new file: status 0" [ "$(wait_exit)" = 0 ]
stop_pane
check "new file: on the card, nothing else" [ "$(ls -A "$card" | sort | tr '\n' ' ')" = "new.dir x.dir " ]
unmount_card
mount_card
check "the card holds exactly the edited file after mounting it again" \
  cmp "$card/x.dir" <(blank_board "Old Board II")
check "the new file too" cmp "$card/new.dir" <(blank_board "Card Board")
unmount_card
check "unmounted" bash -c '! mountpoint -q "$1"' - "$card"

e2e_done
