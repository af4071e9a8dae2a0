#!/usr/bin/env bash
# The bash completion as installed, in a real interactive bash (in tmux), so that the words
# reach it as bash splits them ("--set name=x" as "--set" "name" "=" "x"): options while they
# may still come, the keys after --set, a file after --set-from, then file names: directory
# files (*.dir, *.DIR) before any other file, and every file when no directory file matches.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

WORK="$E2E_DIR/work"  # the files to complete; the shell's own files stay out of it
mkdir -p "$WORK/sub" "$WORK/other"
touch "$WORK/a.dir" "$WORK/B.DIR" "$WORK/notes.txt" "$WORK/k=v.dir" "$WORK/sub/c.dir" \
  "$WORK/other/readme"

# The shell records what the completion offered, sorted on one line, in $E2E_DIR/offered.
cat >"$E2E_DIR/rc" <<EOF
PS1='$ '
export LC_ALL=C
source "$PLV_SOURCE/packaging/plv-edit.bash-completion"
_plv_edit_recorded() {
  _plv_edit "\$@"
  printf '%s\n' "\${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ \$//' >"$E2E_DIR/offered.new"
  mv "$E2E_DIR/offered.new" "$E2E_DIR/offered"
}
complete -F _plv_edit_recorded plv-edit
bind 'set bell-style none'
cd "$WORK"
EOF
start_pane bash --noprofile --rcfile "$E2E_DIR/rc" -i
wait_row 1 '^\$$'

# type_and_complete LINE : types LINE into the shell and Tab, and waits for the completion.
type_and_complete() {
  rm -f "$E2E_DIR/offered"
  keys -l "$1"
  keys Tab
  within 10 test -e "$E2E_DIR/offered" || e2e_timeout "the completion of '$1'"
}

# offered LINE : what completing at the end of LINE offers; the line is wiped after.
offered() {
  type_and_complete "$1"
  cat "$E2E_DIR/offered"
  keys C-u
}

OPTIONS="-- --catalogue --help --json --mouse --no-mouse --print --set --set-from --version"
FILES="B.DIR a.dir k=v.dir other sub"
cases=(
  "plv-edit -|$OPTIONS"
  "plv-edit --n|--no-mouse"
  "plv-edit --m|--mouse"
  "plv-edit --mouse |$FILES"
  "plv-edit --no-mouse --|$OPTIONS"
  "plv-edit --p|--print"
  "plv-edit --set p|phone1= phone2= phone3= phone4="
  "plv-edit --set r|rip-language="
  # After a setting, whose "=" bash breaks the word at.
  "plv-edit --set name=x |$FILES"
  "plv-edit --set name=x --set f|flags="
  "plv-edit --set name=x -|$OPTIONS"
  "plv-edit --set name=x --set flags=+7 --set lines=5 |$FILES"
  "plv-edit --set name=a=b=c |$FILES"
  "plv-edit --set name= |$FILES"
  "plv-edit --set-from |B.DIR a.dir k=v.dir notes.txt other sub"
  "plv-edit --set-from n|notes.txt"
  "plv-edit --set-from - |$FILES"
  "plv-edit --set-from x --set n|name="
  "plv-edit --print |$FILES"
  "plv-edit --json -|$OPTIONS"
  "plv-edit --catalogue |"
  "plv-edit --catalogue -|--json"
  # Several files: after a file word every word is one.
  "plv-edit x.dir --set |$FILES"
  "plv-edit --set name=x a.dir |$FILES"
  "plv-edit --no-mouse |$FILES"
  "plv-edit |$FILES"
  "plv-edit a|a.dir"
  "plv-edit n|notes.txt"
  "plv-edit sub/|sub/c.dir"
  "plv-edit other/|other/readme"
  "plv-edit x.dir -|"
  "plv-edit -- -|"
  "plv-edit -- |$FILES"
  "plv-edit a.dir |$FILES"
  "plv-edit --no-mouse -- -- |$FILES"
  # A file name with "=": bash puts back only what follows it.
  "plv-edit k=|v.dir"
  "plv-edit --help |"
  "plv-edit -h |"
  "plv-edit --no-mouse --version |"
  "plv-edit -V |"
)
for entry in "${cases[@]}"; do
  line=${entry%%|*}
  want=${entry#*|}
  check "'$line' offers '$want'" [ "$(offered "$line")" = "$want" ]
done

# completed LINE WANT : where there is one completion, LINE and a Tab leave WANT on the
# prompt's line (with the blank after a file name).
completed() {
  local got
  type_and_complete "$1"
  within 10 last_row_is "\$ $2"
  got=$(screen_text | grep . | tail -1)
  keys C-u
  [ "$got" = "\$ $2" ] || { echo "got: $got" >&2; return 1; }
}
check "a key after a setting goes on the line" \
  completed "plv-edit --set name=x --set f" "plv-edit --set name=x --set flags="
check "a file after a setting goes on the line" \
  completed "plv-edit --set name=x n" "plv-edit --set name=x notes.txt"
check "a file name with = goes on the line whole" completed "plv-edit k=" "plv-edit k=v.dir"

# After --set every key that --print shows, and nothing else.
keys=$(cd "$E2E_DIR" && : >blank.dir && "$PLV_EDIT" --print blank.dir | sed 's/=.*/=/' |
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; rm -f blank.dir)
check "--set offers the 17 keys --print shows" [ "$(wc -w <<<"$keys")" = 17 ]
check "--set offers exactly those keys" [ "$(offered "plv-edit --set ")" = "$keys" ]
source "$PLV_SOURCE/packaging/plv-edit.bash-completion"
check "registered for plv-edit" grep -q -- '-F _plv_edit plv-edit$' <(complete -p plv-edit)

e2e_done
