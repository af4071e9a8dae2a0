#!/usr/bin/env bash
# Files the editor must not edit are refused at once, before the terminal is taken: one line
# on stderr naming the file, status 1, the file untouched and no key needed. An empty file is
# still a blank form. A catalogue that is no regular file is passed over without a hang.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

chmod 755 "$E2E_DIR"
AS_USER=()
if [ "$(id -u)" = 0 ]; then AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); fi

# state PATH : the kind, size and time of what is there, and the bytes of a regular file (only:
# reading a FIFO would block).
state() {
  stat -L -c '%F %s %Y' "$1"
  if [ -f "$1" ] && [ -r "$1" ]; then md5sum <"$1"; fi
}

# refused NAME MESSAGE [LAUNCH...] : runs the program on NAME (in $E2E_DIR) and expects it to
# end by itself with MESSAGE on the first row and status 1, leaving NAME as it was.
refused() {
  local name=$1 message=$2 before
  shift 2
  before=$(cd "$E2E_DIR" && state "$name")
  start_pane "$@" "$PLV_EDIT" "$name"
  check "$name: ends by itself with status 1" [ "$(wait_exit 5)" = 1 ]
  check "$name: says why" [ "$(screen_row 1)" = "plv-edit: $message" ]
  check "$name: only that line" [ "$(screen_row 2)" = "[exit 1]" ]
  [ "${name:0:1}" = / ] || check "$name: untouched" [ "$(cd "$E2E_DIR" && state "$name")" = "$before" ]
  stop_pane
}

# Cannot be read: no permission (another user for root, who may read anything), an I/O error.
printf '%s' "2.00${CRLF}Secret Board${CRLF}" >"$E2E_DIR/secret.dir"
chmod 600 "$E2E_DIR/secret.dir"
[ "$(id -u)" = 0 ] || chmod 000 "$E2E_DIR/secret.dir"
refused secret.dir "cannot read secret.dir: Permission denied" "${AS_USER[@]}"
refused /proc/self/mem "cannot read /proc/self/mem: Input/output error"

# Not a directory file of version 2.00: a text file, another version.
printf 'Shopping list\nmilk\n' >"$E2E_DIR/notes.txt"
refused notes.txt "notes.txt is not a directory file of version 2.00"
printf '%s' "1.00${CRLF}Old Board${CRLF}" >"$E2E_DIR/old.dir"
refused old.dir "old.dir is not a directory file of version 2.00"

# Not a regular file, directly or through a link; none of them is opened, so none blocks. (A
# folder is no file to refuse: it opens the board list, see board_list.sh.)
mkfifo "$E2E_DIR/fifo.dir"
refused fifo.dir "fifo.dir is not a regular file"
ln -s /dev/zero "$E2E_DIR/zero.dir"
refused zero.dir "zero.dir is not a regular file"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$E2E_DIR/socket.dir"
refused socket.dir "socket.dir is not a regular file"
# /dev/stdin on a pipe: its link in /proc names "pipe:[N]", no file, and is a pipe all the same.
refused /dev/stdin "/dev/stdin is not a regular file" bash -c 'printf "2.00\r\nPiped\r\n" | "$0" "$1"'
got=$(printf '%s' "2.00${CRLF}Piped${CRLF}" | "$PLV_EDIT" --print /dev/stdin 2>&1)
check "/dev/stdin on a pipe, --print: status 1" [ $? = 1 ]
check "/dev/stdin on a pipe, --print: says why" [ "$got" = "plv-edit: /dev/stdin is not a regular file" ]

# An empty file is a blank form, as a missing one is; N leaves it empty.
: >"$E2E_DIR/empty.dir"
start_pane "$PLV_EDIT" empty.dir
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Save these changes to empty.dir (Y/N)?"
answer n
check "empty file: status 0" [ "$(wait_exit)" = 0 ]
check "empty file: still empty" [ ! -s "$E2E_DIR/empty.dir" ]
stop_pane

# A FIFO as the catalogue beside the program is no catalogue: no flags screen, no hang.
private_program bin >/dev/null
mkfifo "$E2E_DIR/bin/BBSFLAGS"
printf '%s' "2.00${CRLF}Board${CRLF}" >"$E2E_DIR/x.dir"
start_pane "$E2E_DIR/bin/plv-edit" x.dir
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Save these changes to x.dir (Y/N)?" 5
answer n
check "FIFO catalogue: status 0" [ "$(wait_exit)" = 0 ]
stop_pane

e2e_done
