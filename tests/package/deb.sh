#!/usr/bin/env bash
# The Debian package as Debian would take it. packaging/build-deb.sh builds it twice, from two
# clones of this checkout in different directories, one under umask 000: the two are the same
# bytes. lintian --pedantic finds no error and no warning; the binary links the system's
# libtinfo, libnettle and libstdc++, is hardened and stripped; the package holds exactly the
# installed files with fixed modes, owners and times, the changelog, copyright and example;
# installed with dpkg, the program runs, man shows its page and bash-completion finds its
# completion, and removing it leaves nothing behind.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
VERSION=${PLV_VERSION:?PLV_VERSION must be the project version}
arch=$(dpkg --print-architecture)
export LC_ALL=C

# --- two builds ---------------------------------------------------------------------------
# git's settings for this test alone: the checkout may belong to another user than the one
# testing (as in a CI container), and a commit needs an author.
printf '[safe]\n\tdirectory = *\n[user]\n\tname = test\n\temail = test@invalid\n' >"$E2E_DIR/gitconfig"
export GIT_CONFIG_GLOBAL=$E2E_DIR/gitconfig GIT_CONFIG_NOSYSTEM=1
# What is tested is the checkout's commit with the uncommitted changes to its tracked files
# (stash create makes that commit without touching the checkout, once the index is fresh).
git -C "$PLV_SOURCE" update-index -q --refresh
rev=$(git -C "$PLV_SOURCE" stash create) || { echo "FAIL: git stash create" >&2; exit 1; }
rev=${rev:-$(git -C "$PLV_SOURCE" rev-parse HEAD)}
epoch=$(git -C "$PLV_SOURCE" log -1 --format=%ct "$rev")
# build DIR UMASK : clones the commit into DIR and builds its package there; prints the .deb.
build() {
  git clone -q --no-checkout "$PLV_SOURCE" "$1" && git -C "$1" checkout -q "$rev" &&
    (umask "$2" && JOBS=2 "$1/packaging/build-deb.sh") 2>"$1.log" || { cat "$1.log" >&2; exit 1; }
}
deb=$(build "$E2E_DIR/one" 000) || exit 1
again=$(build "$E2E_DIR/elsewhere/two" 022) || exit 1
check "named plv-edit_VERSION_ARCH.deb" [ "$(basename "$deb")" = "plv-edit_${VERSION}_$arch.deb" ]
check "two builds in two directories are the same bytes" cmp "$deb" "$again"

# --- lintian ------------------------------------------------------------------------------
# lintian_tags DEB : the tags lintian --pedantic gives, one a line; it fails on an error or a
# warning, and when lintian itself fails (what it says is then in lintian.log).
lintian_tags() {
  lintian --pedantic --tag-display-limit 0 --fail-on error,warning "$1" 2>"$E2E_DIR/lintian.log"
}
tags=$(lintian_tags "$deb")
lintian_status=$?
[ "$lintian_status" = 0 ] || { echo "$tags"; cat "$E2E_DIR/lintian.log"; } >&2
check "lintian --pedantic: no error and no warning" \
  [ "$lintian_status" = 0 -a -z "$(grep -E '^[EW]: ' <<<"$tags")" ]
# The same package without its copyright file must draw an error: lintian does check.
cp -a "$E2E_DIR/one/build-deb/debian/plv-edit" "$E2E_DIR/broken"
rm "$E2E_DIR/broken/usr/share/doc/plv-edit/copyright"
sed -i '/copyright$/d' "$E2E_DIR/broken/DEBIAN/md5sums"
dpkg-deb --root-owner-group --build "$E2E_DIR/broken" "$E2E_DIR/broken.deb" >/dev/null
check "lintian does see faults: no copyright file is an error" \
  grep -q '^E: plv-edit: no-copyright-file' <<<"$(lintian_tags "$E2E_DIR/broken.deb")"

# --- members, modes, owners, times ------------------------------------------------------
expected="drwxr-xr-x ./
drwxr-xr-x ./usr/
drwxr-xr-x ./usr/bin/
-rwxr-xr-x ./usr/bin/plv-edit
drwxr-xr-x ./usr/share/
drwxr-xr-x ./usr/share/bash-completion/
drwxr-xr-x ./usr/share/bash-completion/completions/
-rw-r--r-- ./usr/share/bash-completion/completions/plv-edit
drwxr-xr-x ./usr/share/doc/
drwxr-xr-x ./usr/share/doc/plv-edit/
-rw-r--r-- ./usr/share/doc/plv-edit/changelog.gz
-rw-r--r-- ./usr/share/doc/plv-edit/copyright
drwxr-xr-x ./usr/share/doc/plv-edit/examples/
-rw-r--r-- ./usr/share/doc/plv-edit/examples/BBSFLAGS
drwxr-xr-x ./usr/share/man/
drwxr-xr-x ./usr/share/man/man1/
-rw-r--r-- ./usr/share/man/man1/plv-edit.1.gz"
members=$(dpkg-deb -c "$deb")
control_members=$(dpkg-deb --ctrl-tarfile "$deb" | tar -tv)
check "exactly the installed files, in order, with their modes (built under umask 000)" \
  same_output "$expected" awk '{ print $1, $6 }' <<<"$members"
check "no member writable by group or others, control files included" \
  [ -z "$(awk '$1 ~ /^.....w|^........w/' <<<"$members$control_members")" ]
check "control files: control and md5sums, rw-r--r--" [ "$(awk '$6 != "./" { print $1, $6 }' \
  <<<"$control_members")" = "$(printf -- '-rw-r--r-- ./control\n-rw-r--r-- ./md5sums')" ]
check "owned by root" [ -z "$(awk '$2 != "root/root"' <<<"$members$control_members")" ]
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
check "every time stamp is the commit's" \
  [ -z "$(TZ=UTC dpkg-deb -c "$deb" | awk -v stamp="$stamp" '$4 " " $5 != stamp')" ]

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" [ "$(field Package)" = plv-edit ]
check "version from the project" [ "$(field Version)" = "$VERSION" ]
check "architecture of this machine" [ "$(field Architecture)" = "$arch" ]
check "a maintainer" grep -q '<.*@.*>' <<<"$(field Maintainer)"
check "section editors" [ "$(field Section)" = editors ]
check "suggests bash-completion" [ "$(field Suggests)" = bash-completion ]
description=$(field Description)
check "a short description" grep -q '^[a-z].\{10,79\}$' <<<"$(head -1 <<<"$description")"
check "a long description" [ "$(tail -n +2 <<<"$description" | wc -l)" -ge 3 ]
check "long description lines fit 80 columns" [ -z "$(tail -n +2 <<<"$description" | grep '.\{80\}')" ]

# --- the binary -----------------------------------------------------------------------------
dpkg-deb -x "$deb" "$E2E_DIR/root"
root="$E2E_DIR/root/usr"
binary=$root/bin/plv-edit
check "the extracted binary runs --version" [ "$("$binary" --version)" = "plv-edit $VERSION" ]
dynamic=$(readelf -dW "$binary")
needed=$(sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]/\1/p' <<<"$dynamic")
for library in libtinfo libnettle libstdc++; do
  check "links the system's $library" grep -qF "$library.so." <<<"$needed"
done
# Every library the binary needs comes from a package the Depends line names.
depends=$(field Depends | sed 's/ ([^)]*)//g; s/, /\n/g')
for library in $needed; do
  package=$(dpkg-query -S "*/$library" 2>/dev/null | grep ":$arch:" | head -1 | cut -d: -f1)
  check "Depends names $package, which holds $library" grep -qxF "$package" <<<"$depends"
done
check "bound now (-z now)" grep -qE '\(FLAGS\) +BIND_NOW|\(FLAGS_1\).* NOW' <<<"$dynamic"
check "position independent" grep -qE '\(FLAGS_1\).* PIE' <<<"$dynamic"
check "read-only relocations (-z relro)" grep -q GNU_RELRO <(readelf -lW "$binary")
symbols=$(readelf --dyn-syms -W "$binary")
check "stack protector" grep -q ' __stack_chk_fail' <<<"$symbols"
check "fortified calls (_FORTIFY_SOURCE)" grep -qE ' __[a-z]+_chk\b' <<<"$symbols"
sections=$(readelf -SW "$binary")
check "stripped" [ -z "$(grep -F .symtab <<<"$sections")" ]
check "no .comment section" [ -z "$(grep -F .comment <<<"$sections")" ]
check "no build path in the binary" [ -z "$(grep -aF "$E2E_DIR" "$binary")" ]

# --- the documents --------------------------------------------------------------------------
doc=$root/share/doc/plv-edit
check "the copyright file is the source's" cmp -s "$doc/copyright" "$PLV_SOURCE/packaging/copyright"
check "the example catalogue is the source's" cmp -s "$doc/examples/BBSFLAGS" \
  "$PLV_SOURCE/packaging/examples/BBSFLAGS"
check "the man page is the gzipped source" cmp -s <(gzip -dc "$root/share/man/man1/plv-edit.1.gz") \
  "$PLV_SOURCE/plv-edit.1"
check "the completion is the source's" \
  cmp -s "$root/share/bash-completion/completions/plv-edit" "$PLV_SOURCE/packaging/plv-edit.bash-completion"
check "the changelog is gzipped with -n (no name, no time)" \
  [ "$(od -An -tx1 -j4 -N4 "$doc/changelog.gz" | tr -d ' ')" = 00000000 ]
gzip -dc "$doc/changelog.gz" >"$E2E_DIR/changelog"
parsed=$(dpkg-parsechangelog -l "$E2E_DIR/changelog" --all --format rfc822 2>&1)
check "the changelog is a Debian changelog of every version in CHANGELOG.md" same_output \
  "$(sed -n 's/^## \[\([^]]*\)\].*/\1/p' "$PLV_SOURCE/CHANGELOG.md")" \
  sed -n 's/^Version: //p' <<<"$parsed"
check "its newest entry is dated with the commit" \
  [ "$(dpkg-parsechangelog -l "$E2E_DIR/changelog" -S Timestamp)" = "$epoch" ]
# changes_words FILE SED : the words of the entries' headings and items, one a line.
changes_words() { sed -n "$2" "$1" | tr -s ' ' '\n' | grep .; }
check "it says every change CHANGELOG.md says, word for word" same_output \
  "$(changes_words "$PLV_SOURCE/CHANGELOG.md" '/^## \[/,$ { /^## \[/d; s/^### \(.*\)/\1:/; s/^- //; p }')" \
  changes_words "$E2E_DIR/changelog" '/^  / { s/^  \* //; p }'
check "its changes fit 80 columns" [ -z "$(grep '^  .\{79\}' "$E2E_DIR/changelog")" ]

# --- installed, used, removed -----------------------------------------------------------
# One install at a time on this machine, whoever runs the test; dpkg itself may be busy too.
[ "$(id -u)" = 0 ] || { echo "FAIL: installing the package needs root" >&2; exit 1; }
exec {lock}>/run/lock/plv-edit-package-test.lock
flock -w 900 "$lock" || { echo "FAIL: another run of this test holds the lock" >&2; exit 1; }
# state : what dpkg knows of plv-edit: installed, config-files and so on, or nothing.
state() { dpkg-query -W -f='${db:Status-Status}' plv-edit 2>/dev/null | grep -vx not-installed; }
installed() { [ "$(state)" = installed ]; }
if [ -n "$(state)" ]; then
  echo "FAIL: plv-edit is installed on this machine; this test would replace it (dpkg -r plv-edit)" >&2
  exit 1
fi
# dpkg_retry ARGS... : dpkg, again while another dpkg or apt holds its lock (up to 5 minutes).
dpkg_retry() {
  local i
  for ((i = 0; i < 300; i++)); do
    dpkg "$@" >"$E2E_DIR/dpkg.log" 2>&1 && return 0
    grep -q 'lock' "$E2E_DIR/dpkg.log" || break
    sleep 1
  done
  cat "$E2E_DIR/dpkg.log" >&2
  return 1
}
# The package's paths that are there before it is installed, with their modes and owners.
paths=$(awk '$6 != "./" { sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }' <<<"$members")
there=$(for path in $paths; do [ -e "$path" ] && echo "$path"; done)
there_stats=$(for path in $there; do stat -c '%A %U %G %n' "$path"; done)
trap 'installed && dpkg_retry -r plv-edit; e2e_cleanup' EXIT
# The man page and documents are installed even where dpkg is told to leave such files out.
check "dpkg -i installs it" dpkg_retry --path-include='/usr/share/man/man1/plv-edit.1.gz' \
  --path-include='/usr/share/doc/plv-edit/*' -i "$deb"
check "plv-edit --version from PATH" [ "$(cd / && plv-edit --version)" = "plv-edit $VERSION" ]
check "man finds the page" [ "$(man -w plv-edit)" = /usr/share/man/man1/plv-edit.1.gz ]
check "man shows it" grep -q 'full-screen editor for a Parlavine' <(MANPAGER=cat MANWIDTH=80 man plv-edit 2>&1)
# bash-completion loads the completion on first use, from where the package put it.
mkdir "$E2E_DIR/completing" && touch "$E2E_DIR/completing/a.dir"
completion=$(cd "$E2E_DIR/completing" && bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion plv-edit || exit 1
  complete -p plv-edit
  COMP_WORDS=(plv-edit --vers); COMP_CWORD=1; _plv_edit plv-edit --vers plv-edit; echo "${COMPREPLY[*]}"
  COMP_WORDS=(plv-edit ""); COMP_CWORD=1; _plv_edit plv-edit "" plv-edit; echo "${COMPREPLY[*]}"' 2>&1)
check "bash-completion loads the completion and it completes" same_output \
  "$(printf 'complete -F _plv_edit plv-edit\n--version\na.dir')" echo "$completion"
check "dpkg -r removes it" dpkg_retry -r plv-edit
check "the package is gone, not left in any state" [ -z "$(state)" ]
check "every path it made is gone" same_output "$there" \
  eval 'for path in $paths; do [ -e "$path" ] && echo "$path"; done'
check "the paths that were there keep their modes and owners" same_output "$there_stats" \
  eval 'for path in $there; do stat -c "%A %U %G %n" "$path"; done'
check "man no longer finds it" [ -z "$(man -w plv-edit 2>/dev/null)" ]

e2e_done
