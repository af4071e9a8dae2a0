#!/usr/bin/env bash
# The bash completion as installed: options while they may still come, the keys after --set,
# then one file: directory files (*.dir, *.DIR) before any other file, and every file when no
# directory file matches.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
source "$PLV_SOURCE/packaging/plv-edit.bash-completion"
export LC_ALL=C  # the order sort gives

cd "$E2E_DIR" || exit 1
mkdir sub other
touch a.dir B.DIR notes.txt sub/c.dir other/readme

# completes WORDS... : what completing the last word offers, sorted, one line.
completes() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _plv_edit plv-edit "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

cases=(
  "plv-edit -|-- --help --json --mouse --no-mouse --print --set --version"
  "plv-edit --n|--no-mouse"
  "plv-edit --m|--mouse"
  "plv-edit --mouse |B.DIR a.dir other sub"
  "plv-edit --no-mouse --|-- --help --json --mouse --no-mouse --print --set --version"
  "plv-edit --p|--print"
  "plv-edit --set p|phone1= phone2= phone3= phone4="
  "plv-edit --set r|rip-language="
  "plv-edit --set name=x --set f|flags="
  "plv-edit --set name=x -|-- --help --json --mouse --no-mouse --print --set --version"
  "plv-edit --set name=x |B.DIR a.dir other sub"
  "plv-edit --print |B.DIR a.dir other sub"
  "plv-edit --json -|-- --help --json --mouse --no-mouse --print --set --version"
  "plv-edit x.dir --set |"
  "plv-edit --set name=x a.dir |"
  "plv-edit --no-mouse |B.DIR a.dir other sub"
  "plv-edit |B.DIR a.dir other sub"
  "plv-edit a|a.dir"
  "plv-edit n|notes.txt"
  "plv-edit sub/|sub/c.dir"
  "plv-edit other/|other/readme"
  "plv-edit x.dir -|"
  "plv-edit -- -|"
  "plv-edit -- |B.DIR a.dir other sub"
  "plv-edit my |"
  "plv-edit a.dir |"
  "plv-edit -- a.dir |"
  "plv-edit --no-mouse -- -- |"
  "plv-edit --help |"
  "plv-edit --no-mouse --version |"
)
for entry in "${cases[@]}"; do
  line=${entry%%|*}
  want=${entry#*|}
  read -ra words <<<"$line"
  [ "${line: -1}" = " " ] && words+=("")
  check "'$line' offers '$want'" [ "$(completes "${words[@]}")" = "$want" ]
done
# After --set every key that --print shows, and nothing else.
keys=$(cd "$E2E_DIR" && : >blank.dir && "$PLV_EDIT" --print blank.dir | sed 's/=.*/=/' | sort |
  tr '\n' ' ' | sed 's/ $//'; rm -f blank.dir)
check "--set offers the 17 keys --print shows" [ "$(wc -w <<<"$keys")" = 17 ]
check "--set offers exactly those keys" [ "$(completes plv-edit --set "")" = "$keys" ]
check "registered for plv-edit" grep -q -- '-F _plv_edit plv-edit$' <(complete -p plv-edit)

e2e_done
