#!/usr/bin/env bash
# The twin on many boards: a folder stands for its boards (regular files directly in it whose
# first line is 2.00, in name order); --print puts each file's name before its lines, --json
# writes one object a line with the file first, --set changes every board or, when one file
# is refused, none. Files are compared whole.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$E2E_DIR" || exit 1


mkdir boards boards/sub empty
blank_board "Night Owl" >boards/NIGHT.DIR
blank_board "Early Bird" >boards/early.dir
printf '%s\r\n' 2.00 Zed "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "3 " >boards/zed.dir
printf 'Shopping list\nmilk\n' >boards/notes.txt
: >boards/blank.dir
blank_board Inner >boards/sub/inner.dir
blank_board Alone >alone.dir
# snapshot : every file's name and bytes under boards, and alone.dir's.
snapshot() { find boards alone.dir -type f | LC_ALL=C sort | xargs md5sum; }

# --- --print of a folder, into grep: which board has which name
plv --print boards
check "--print folder: status 0" [ "$status" = 0 ]
check "--print folder: nothing on stderr" [ ! -s err ]
check "--print folder: 18 lines a board, each behind its file's name" \
  [ "$(cut -d: -f1 out | uniq -c | awk '{print $2 "=" $1}' | tr '\n' ' ')" = \
  "boards/early.dir=17 boards/NIGHT.DIR=17 boards/zed.dir=17 " ]
check "--print folder into grep" same_output "boards/early.dir:name=Early Bird
boards/NIGHT.DIR:name=Night Owl
boards/zed.dir:name=Zed" grep ':name=' out
check "--print folder: a board's lines as --print of it" same_output \
  "$(env -u TERM "$PLV_EDIT" --print boards/zed.dir | sed 's|^|boards/zed.dir:|')" grep '^boards/zed.dir:' out
plv --print alone.dir boards/zed.dir
check "--print of two files: each behind its name" same_output "alone.dir:name=Alone
boards/zed.dir:name=Zed" grep ':name=' out

# --- --json: JSON Lines, the file first, into jq
plv --json boards
check "--json folder: status 0" [ "$status" = 0 ]
check "--json folder: one object a line" [ "$(wc -l <out)" = 3 ]
check "--json folder into jq: the file and the name" same_output "boards/early.dir Early Bird
boards/NIGHT.DIR Night Owl
boards/zed.dir Zed" jq -r '.file + " " + .name' out
check "--json folder: the file is the first key" [ "$(jq -r 'keys_unsorted[0]' out | sort -u)" = file ]
check "--json folder: the flags" [ "$(jq -c 'select(.name == "Zed") | .flags' out)" = "[3]" ]

# --- an empty folder: nothing to show or change
plv --print empty
check "--print of an empty folder: status 0, nothing" [ "$status" = 0 ] && check "nothing printed" [ ! -s out ]

# --- --set over the folder: every board, and nothing else
before_other=$(md5sum boards/notes.txt boards/blank.dir boards/sub/inner.dir alone.dir)
plv --set flags=+7 --set conference=9 boards
check "--set folder: status 0" [ "$status" = 0 ]
check "--set folder: nothing said" [ ! -s err ] && check "nothing printed" [ ! -s out ]
blank13=("" "" "" "" "" "" "" "" "" "" "" "" "")  # phone1 to script
check "--set folder: early.dir whole" holds boards/early.dir 2.00 "Early Bird" "${blank13[@]}" 9 "" "7 "
check "--set folder: NIGHT.DIR whole" holds boards/NIGHT.DIR 2.00 "Night Owl" "${blank13[@]}" 9 "" "7 "
check "--set folder: zed.dir whole" holds boards/zed.dir 2.00 Zed "${blank13[@]}" 9 "" "3 " "7 "
check "--set folder: the other files and the subfolder untouched" \
  same_output "$before_other" md5sum boards/notes.txt boards/blank.dir boards/sub/inner.dir alone.dir

# --- a refused file among several writes none
before=$(snapshot)
plv --set name=Changed boards alone.dir boards/notes.txt
check "refused among several: status 1" [ "$status" = 1 ]
check "refused among several: names it, and that none was written" same_output \
  "plv-edit: boards/notes.txt is not a directory file of version 2.00
plv-edit: no file written" cat err
check "refused among several: every file as it was" same_output "$before" snapshot
plv --set name=Changed alone.dir nowhere.dir
check "a missing file among several: status 1" [ "$status" = 1 ]
check "a missing file among several: named" grep -qF "nowhere.dir does not exist" err
check "a missing file among several: nothing written or created" same_output "$before" snapshot
check "a missing file among several: no file of that name" [ ! -e nowhere.dir ]

# --- a failed save is named, the others are saved
chmod 444 boards/early.dir
plv --set name=Again boards
check "a failed save: status 1" [ "$status" = 1 ]
check "a failed save: one line naming it" grep -qx "plv-edit: cannot write boards/early.dir: .*" err
check "a failed save: one line only" [ "$(wc -l <err)" = 1 ]
check "a failed save: the others saved" same_output "boards/NIGHT.DIR:name=Again
boards/zed.dir:name=Again" bash -c "env -u TERM '$PLV_EDIT' --print boards/NIGHT.DIR boards/zed.dir | grep :name="

# --- a loop over a folder without matching files creates nothing
mkdir nothing && cd nothing || exit 1
for f in *.dir; do env -u TERM "$PLV_EDIT" --set flags=+1 -- "$f" 2>../err; echo $? >../status; done
check "the loop in a folder without boards: status 1" [ "$(cat ../status)" = 1 ]
check "the loop: says no file matches" same_output "plv-edit: no file matches '*.dir'" cat ../err
check "the loop: nothing created" [ -z "$(ls -A)" ]
cd .. || exit 1

# --- plv-edit's own copies of a board hold 2.00 too, but are no boards: an edit of the folder
# never writes over the copy a board is to be recovered from
mkdir copies
blank_board Live >copies/x.dir
blank_board "As it was" >copies/x.dir~plv
blank_board "Kept edits" >copies/x.dir.save
blank_board "Kept again" >copies/x.dir.save.1
plv --set flags=+7 copies
check "--set folder with copies: status 0" [ "$status" = 0 ]
check "--set folder with copies: the board set" holds copies/x.dir 2.00 Live "${blank13[@]}" "" "" "7 "
check "--set folder with copies: the recovery copy whole" cmp copies/x.dir~plv <(blank_board "As it was")
check "--set folder with copies: the kept edits whole" cmp copies/x.dir.save <(blank_board "Kept edits")
check "--set folder with copies: the numbered kept edits whole" \
  cmp copies/x.dir.save.1 <(blank_board "Kept again")
plv --print copies
check "--print folder with copies: the board alone" [ "$(grep -c ':name=' out)" = 1 ]

e2e_done
