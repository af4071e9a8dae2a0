#!/usr/bin/env bash
# --print, --json and --set with the real program and no terminal: stdin, stdout and stderr
# are files and pipes, TERM is unset. What each prints, what each writes, every usage error
# (status 2, one line, nothing written), the loading refusals (status 1), a print fed back to
# --set giving the same bytes, and a file created from nothing.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$E2E_DIR" || exit 1

# state FILE : its bytes, mode and modification time.
state() { stat -c '%a %Y.%y' "$1"; md5sum <"$1"; }


printf '%s\r\n' 2.00 "  Night Owl \\ BBS" 555-0100 33600 "" "" "" "" "" "" Y QWK "" "" NIGHT 12 99 \
  "3 " "5 " >night.dir
# A name with a PC letter (é is 130), a control code (Ctrl-C) and an escape sequence.
printf '%s\r\n' 2.00 $'Caf\x82 \x03 \x1b[2J' "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" >odd.dir
chmod 640 night.dir
touch -d '2020-01-02 03:04:05' night.dir

# --- --print: 17 lines, the file only read
plv --print night.dir
check "--print: status 0" [ "$status" = 0 ]
check "--print: the fields and flags" same_output "name=  Night Owl \\\\ BBS
phone1=555-0100
baud1=33600
phone2=
baud2=
phone3=
baud3=
phone4=
baud4=
graphics=Y
door=QWK
language=
rip-language=
script=NIGHT
conference=12
lines=99
flags=3,5" cat out
check "--print: nothing on stderr" [ ! -s err ]
before=$(state night.dir)
plv --print -- night.dir
check "--print --: the same" [ "$status" = 0 ] && check "--print -- prints 17 lines" [ "$(wc -l <out)" = 17 ]
check "--print: bytes, mode and time untouched" [ "$(state night.dir)" = "$before" ]
plv --print odd.dir
check "--print: UTF-8 and escaped control codes" grep -qxF 'name=Café \x03 \x1b[2J' out
check "--print through a pipe" [ "$(env -u TERM "$PLV_EDIT" --print night.dir </dev/null | sed -n 2p)" = "phone1=555-0100" ]

# --- --json: one object, the same keys in the same order
plv --json night.dir
check "--json: status 0" [ "$status" = 0 ]
check "--json: one line" [ "$(wc -l <out)" = 1 ]
check "--json: the keys in order, the file first" [ "$(jq -r 'keys_unsorted | join(" ")' out)" = \
  "file name phone1 baud1 phone2 baud2 phone3 baud3 phone4 baud4 graphics door language rip-language script conference lines flags" ]
check "--json: strings as they are" [ "$(jq -r .name out)" = "  Night Owl \\ BBS" ]
check "--json: the flags a number array" [ "$(jq -c .flags out)" = "[3,5]" ]
check "--json: the file as named" [ "$(jq -r .file out)" = night.dir ]
check "--json: every field a string" [ "$(jq '[.[] | strings] | length' out)" = 17 ]
plv --json odd.dir
check "--json: control codes as JSON escapes" grep -qF '"name": "Café \u0003 \u001b[2J"' out
check "--json: reads back as the text" [ "$(jq -r .name out | od -An -c | tr -s ' ')" = \
  "$(printf 'Caf\xc3\xa9 \x03 \x1b[2J\n' | od -An -c | tr -s ' ')" ]
check "--json: bytes, mode and time untouched" [ "$(state night.dir)" = "$before" ]

# --- --set of every kind
cp night.dir set.dir
chmod 604 set.dir
# shellcheck disable=SC1003  # a backslash escape for the program, not the shell
plv --set name=Dawn --set phone2=555-0199 --set door='qwk open' --set graphics=r \
  --set 'script=\x01\\' --set conference= --set flags=+7,-3 set.dir
check "--set: status 0, nothing printed" [ "$status" = 0 ] && check "--set: no stderr" [ ! -s err ] &&
  check "--set: no stdout" [ ! -s out ]
check "--set: the fields with capitals, escapes and blanks, the flags changed" holds set.dir \
  2.00 Dawn 555-0100 33600 555-0199 "" "" "" "" "" R "QWK OPEN" "" "" $'\x01\\' "" 99 "5 " "7 "
check "--set: the mode kept" [ "$(stat -c %a set.dir)" = 604 ]
plv --set flags=40,1 set.dir
check "--set flags=LIST: exactly those" [ "$(tail -c 13 set.dir | od -An -c | tr -s ' ')" = \
  "$(printf '99\r\n1 \r\n40 \r\n' | od -An -c | tr -s ' ')" ]
plv --set flags= set.dir
check "--set flags=: none" [ "$(tail -c 6 set.dir | od -An -c | tr -s ' ')" = \
  "$(printf '\r\n99\r\n' | od -An -c | tr -s ' ')" ]
plv --set name=Café set.dir
check "--set: UTF-8 to the PC's code" [ "$(sed -n 2p set.dir | od -An -tx1 | tr -d ' ')" = "436166820d0a" ]

# --- lines the format does not hold: shown by --print and --json, said by --set, which drops
# them as every save does
printf '%s\r\n' 2.00 Notes "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "sysop is Bob" "5 " 0 >notes.dir
plv --print notes.dir
check "--print: the dropped lines as # lines after the flags" same_output "flags=5
# sysop is Bob
# 0" tail -n 3 out
plv --json notes.dir
check "--json: the dropped lines as a list" [ "$(jq -c .dropped out)" = '["sysop is Bob","0"]' ]
plv --json night.dir
check "--json: no dropped list when there are none" [ "$(jq 'has("dropped")' out)" = false ]
plv --set conference=7 notes.dir
check "--set dropping lines: status 0" [ "$status" = 0 ]
check "--set dropping lines: one line says so" same_output \
  'plv-edit: notes.dir: dropped 2 lines the format does not hold (setting no flag 1-40), the first "sysop is Bob"' cat err
check "--set dropping lines: the file without them" holds notes.dir \
  2.00 Notes "" "" "" "" "" "" "" "" "" "" "" "" "" 7 "" "5 "

# --- the flags in the order of the catalogue the form finds, then the unlisted ascending
mkdir -p config/plv-edit
printf 'H\r\n1,9,0,Nine\r\n2,3,0,Three\r\n' >config/plv-edit/BBSFLAGS
cp night.dir order.dir
XDG_CONFIG_HOME="$E2E_DIR/config" plv --set flags=+9 order.dir
check "--set: the flags in the catalogue's order" holds order.dir \
  2.00 "  Night Owl \\ BBS" 555-0100 33600 "" "" "" "" "" "" Y QWK "" "" NIGHT 12 99 "9 " "3 " "5 "

# --- usage errors: status 2, one line naming the fault (a wrong word of the command line
# followed by the usage line), nothing written or created
USAGE="Usage: plv-edit [OPTION]... [--] [FILE...]; plv-edit --help lists the options"
before=$(state night.dir)
usage_error() {
  local what=$1 pattern=$2
  shift 2
  plv "$@"
  check "$what: status 2" [ "$status" = 2 ]
  check "$what: says '$pattern'" grep -qE "^plv-edit: .*$pattern" <(head -1 err)
  check "$what: nothing on stdout" [ ! -s out ]
  check "$what: the file untouched" [ "$(state night.dir)" = "$before" ]
  check "$what: nothing created" [ -z "$(ls -A | grep -vxF -f <(printf '%s\n' "${KNOWN[@]}"))" ]
}
# word_error WHAT PATTERN ARGS... : a word the command line does not take.
word_error() {
  usage_error "$@"
  check "$1: then the usage line" same_output "$USAGE" tail -n +2 err
}
# setting_error WHAT PATTERN ARGS... : a setting that cannot be stored; one line.
setting_error() {
  usage_error "$@"
  check "$1: one line on stderr" [ "$(wc -l <err)" = 1 ]
}
KNOWN=(night.dir odd.dir order.dir notes.dir set.dir config out err)
word_error "--print with --set" "--print and --set" --print --set name=x night.dir
word_error "--json with --print" "--json and --print" --json --print night.dir
word_error "--set without its argument" "--set needs KEY=VALUE" --set
word_error "--set-from without its argument" "--set-from needs FILE" --set-from
word_error "--catalogue with a file" "--catalogue takes no FILE" --catalogue night.dir
word_error "an unknown option" "unknown option '-x'" -x
word_error "an unknown option after --set" "unknown option '--hepl'" --set name=x --hepl
word_error "an unknown option, new file" "unknown option '-new.dir'" --set name=x -new.dir
setting_error "--set without =" "--set name: no '='" --set name night.dir
setting_error "an unknown key" "--set fone1: .*phone1, baud1" --set fone1=1 night.dir
setting_error "too long" "--set baud1: .*holds 6 characters" --set name=x --set baud1=1234567 night.dir
setting_error "no PC form" "--set name: U\+20AC" --set name=€ night.dir
setting_error "code 26" "--set door: code 26" --set 'door=\x1a' night.dir
setting_error "a bad escape" "--set name: a backslash" --set 'name=\n' night.dir
setting_error "a bad flag" "--set flags: \"41\"" --set flags=41 night.dir
setting_error "mixed flags" "--set flags: signed and unsigned" --set flags=+1,2 night.dir
setting_error "a bad setting, new file" "--set lines: too long" --set lines=1234567 new.dir
setting_error "an empty word" "an empty FILE word names no file" --set flags=+1 -- ""
setting_error "a blank word" "a blank FILE word ' ' names no file" --set flags=+1 " "
setting_error "an empty word, --print" "an empty FILE word names no file" --print ""

# --- the words: in the twin each is one file, as written; a pattern that matched nothing is no
# name; a word like an option names a file only when one is there
mkdir words && cd words || exit 1
cp ../night.dir lead.dir
cp ../night.dir ./-x
cp ../night.dir -- -y.dir
# words STATUS FIRST-STDERR-LINE FILES-AFTER ARGS... : the run's status, the first line on
# stderr (empty: none), and the folder's files after it (sorted, one line).
words() {
  local want_status=$1 want_err=$2 want_files=$3
  shift 3
  plv "$@"
  local what="words [$*]"
  check "$what: status $want_status" [ "$status" = "$want_status" ]
  check "$what: stderr '$want_err'" [ "$(head -1 err)" = "$want_err" ]
  check "$what: the files $want_files" \
    [ "$(ls -A | grep -vxF -e out -e err | LC_ALL=C sort | tr '\n' '|')" = "$want_files" ]
  check "$what: lead.dir untouched" cmp -s lead.dir ../night.dir
}
words 0 "" "-x|-y.dir|lead.dir|" --print -x
words 0 "" "-x|-y.dir|lead.dir|" --json -- -y.dir
words 1 "plv-edit: no file matches '*.DIR'" "-x|-y.dir|lead.dir|" --set name=x '*.DIR'
words 1 "plv-edit: no file matches '[ab].dir'" "-x|-y.dir|lead.dir|" --print '[ab].dir'
words 1 "plv-edit: no file matches 'x?.dir'" "-x|-y.dir|lead.dir|" --set name=x -- lead.dir 'x?.dir'
words 2 "plv-edit: unknown option '-z'" "-x|-y.dir|lead.dir|" --print -z
words 2 "plv-edit: an empty FILE word names no file" "-x|-y.dir|lead.dir|" --set name=x -- ""
words 1 "plv-edit: new.dir does not exist; several FILE words each name an existing file or folder" \
  "-x|-y.dir|lead.dir|" --set name=x lead.dir new.dir
words 0 "" " lead.dir|-x|-y.dir|lead.dir|" --set name=x -- " lead.dir"
rm -- " lead.dir"
words 0 "" " lead.dir|-x|-y.dir|lead.dir|" --set name=x " lead.dir"
rm -- " lead.dir"
words 0 "" "-x|-y.dir|-z.dir|lead.dir|" --set name=x -- -z.dir
rm -- -z.dir
words 0 "" "-x|-y.dir|a b.dir|lead.dir|" --set name=x 'a b.dir'
rm -- 'a b.dir'
words 1 "plv-edit: a does not exist; several FILE words each name an existing file or folder" \
  "-x|-y.dir|lead.dir|" --set name=x a b.dir
plv -h
check "-h: the help" [ "$status" = 0 ] && check "-h: starts with the usage" grep -q '^Usage: plv-edit' <(head -1 out)
plv -V
check "-V: the version" [ "$status" = 0 ] && check "-V: says it" grep -qx 'plv-edit [0-9.]*' out
cd .. || exit 1

# --- refusals: the form's messages, status 1, nothing written
AS_USER=()
if [ "$(id -u)" = 0 ]; then AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); fi
chmod 755 "$E2E_DIR"
printf 'Shopping list\nmilk\n' >notes.txt
mkfifo fifo.dir
cp night.dir secret.dir
chmod 600 secret.dir
refused() {
  local name=$1 message=$2 action
  shift 2
  for action in --print --json "--set name=x"; do
    before=$(stat -L -c '%F %s %Y' "$name")
    # shellcheck disable=SC2086
    out=$(timeout 5 "$@" env -u TERM "$PLV_EDIT" $action "$name" </dev/null 2>&1)
    status=$?
    check "$action $name: status 1" [ "$status" = 1 ]
    check "$action $name: says why" [ "$out" = "plv-edit: $message" ]
    check "$action $name: untouched" [ "$(stat -L -c '%F %s %Y' "$name")" = "$before" ]
  done
}
refused notes.txt "notes.txt is not a directory file of version 2.00"
refused fifo.dir "fifo.dir is not a regular file"
refused secret.dir "cannot read secret.dir: Permission denied" "${AS_USER[@]}"
plv --print none.dir
check "--print of a missing file: status 1" [ "$status" = 1 ]
check "--print of a missing file: says so" [ "$(cat err)" = "plv-edit: cannot read none.dir: No such file or directory" ]
cp night.dir locked.dir
chmod 444 locked.dir
before=$(state locked.dir)
plv --set name=x locked.dir
check "--set on a read-only file: status 1" [ "$status" = 1 ]
check "--set on a read-only file: the cannot-write line" grep -qx "plv-edit: cannot write locked.dir: .*" err
check "--set on a read-only file: untouched" [ "$(state locked.dir)" = "$before" ]
env -u TERM "$PLV_EDIT" --print night.dir >/dev/full 2>err
check "--print to a full disk: status 1" [ $? = 1 ]
check "--print to a full disk: one line" grep -qx "plv-edit: cannot write to standard output: .*" err

# --- what --print wrote, given back to --set, gives the same bytes
for file in night.dir odd.dir; do
  mapfile -t lines < <(env -u TERM "$PLV_EDIT" --print "$file")
  settings=()
  for line in "${lines[@]}"; do settings+=(--set "$line"); done
  plv "${settings[@]}" copy-"$file"
  check "$file printed and set back: status 0" [ "$status" = 0 ]
  check "$file printed and set back: the same bytes" cmp -s "$file" copy-"$file"
done

# --- --set-from: the lines of --print set another board, as the same --set words do
env -u TERM "$PLV_EDIT" --print odd.dir | env -u TERM "$PLV_EDIT" --set-from - piped.dir 2>err
check "--print | --set-from -: status 0" [ "${PIPESTATUS[1]}" = 0 ]
check "--print | --set-from -: a copy of the board" cmp -s odd.dir piped.dir
printf '# from a note\nname=From File\r\n\nflags=+7\n' >settings.txt
cp night.dir from.dir
plv --set conference=1 --set-from settings.txt --set name=Last from.dir
check "--set-from FILE among --set words: status 0" [ "$status" = 0 ]
check "--set-from FILE: its lines where it stands" holds from.dir \
  2.00 Last 555-0100 33600 "" "" "" "" "" "" Y QWK "" "" NIGHT 1 99 "3 " "5 " "7 "
printf 'name=x\nbaud1=1234567\n' >bad.txt
before=$(state from.dir)
plv --set-from bad.txt from.dir
check "--set-from, a wrong line: status 2" [ "$status" = 2 ]
check "--set-from, a wrong line: named" same_output \
  "plv-edit: bad.txt line 2: baud1: too long: the field holds 6 characters, not 7" cat err
check "--set-from, a wrong line: nothing written" [ "$(state from.dir)" = "$before" ]
plv --set-from none.txt from.dir
check "--set-from, no such file: status 1" [ "$status" = 1 ]
check "--set-from, no such file: says so" same_output \
  "plv-edit: cannot read none.txt: No such file or directory" cat err
check "--set-from, no such file: nothing written" [ "$(state from.dir)" = "$before" ]

# --- --catalogue: which catalogue, and its flags
XDG_CONFIG_HOME="$E2E_DIR/config" plv --catalogue
check "--catalogue: status 0" [ "$status" = 0 ]
check "--catalogue: the path, then NUMBER<TAB>DESCRIPTION" same_output "$E2E_DIR/config/plv-edit/BBSFLAGS
9	Nine
3	Three" cat out
XDG_CONFIG_HOME="$E2E_DIR/config" plv --catalogue --json
check "--catalogue --json: one object, into jq" same_output "$E2E_DIR/config/plv-edit/BBSFLAGS 9=Nine 3=Three" \
  jq -r '[.catalogue] + [.flags[] | "\(.number)=\(.description)"] | join(" ")' out
XDG_CONFIG_HOME="$E2E_DIR/nowhere" XDG_CONFIG_DIRS="$E2E_DIR/nor-here" plv --catalogue
check "--catalogue, none: status 1" [ "$status" = 1 ]
check "--catalogue, none: where it looked" grep -qxF \
  "no catalogue found; looked for $(dirname "$PLV_EDIT")/BBSFLAGS, $E2E_DIR/nowhere/plv-edit/BBSFLAGS, $E2E_DIR/nor-here/plv-edit/BBSFLAGS" out

# --- a missing file is created, as "Y" on a blank form creates it
plv --set name=Fresh --set flags=2 -- 'new board.dir'
check "a new file: status 0" [ "$status" = 0 ]
check "a new file: the word is its name" [ -f "new board.dir" ]
check "a new file: the blank form with the settings" holds "new board.dir" \
  2.00 Fresh "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "2 "
check "a new file: the mode less the umask" [ "$(stat -c %a "new board.dir")" = "$(printf '%o' $((0666 & ~$(umask))))" ]

e2e_done
