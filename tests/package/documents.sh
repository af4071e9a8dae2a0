#!/usr/bin/env bash
# The man page, README and changelog as shipped: the man page renders without a warning on
# every device man uses and has the usual sections; every option --help lists is documented;
# the man page and the changelog carry the project's version.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
VERSION=${PLV_VERSION:?PLV_VERSION must be the project version}
MAN="$PLV_SOURCE/plv-edit.1"
README="$PLV_SOURCE/README.md"
CHANGELOG="$PLV_SOURCE/CHANGELOG.md"

for device in ps utf8 ascii; do
  check "groff -man -ww -T$device: no warning" [ -z "$(groff -man -ww -z -T"$device" "$MAN" 2>&1)" ]
done
check "groff sees every warning: a bad page does warn" \
  [ -n "$(printf '.TH X 1\n.SH NAME\n.xx\n' | groff -man -ww -z 2>&1)" ]

sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$MAN" | tr '\n' '|')
check "sections in the usual order" [ "$sections" = \
  "NAME|SYNOPSIS|DESCRIPTION|OPTIONS|KEYS|FILES|ENVIRONMENT|EXIT STATUS|EXAMPLES|BUGS|REPORTING BUGS|COPYRIGHT|SEE ALSO|" ]
# section NAME : the page's text from that .SH to the next.
section() { awk -v name="$1" '/^\.SH/ { on = ($0 == ".SH " name || $0 == ".SH \"" name "\"") } on' "$MAN"; }
check "the page is dated with the project version" grep -qx ".TH PLV-EDIT 1 \"[0-9]*\" \"plv-edit $VERSION\" \"User Commands\"" "$MAN"
for variable in SHELL TERM STY ESCDELAY NO_COLOR LANG LC_ALL XDG_CONFIG_HOME XDG_CONFIG_DIRS XDG_STATE_HOME; do
  check "ENVIRONMENT names $variable" grep -q "^\.BR* .*\b$variable\b" <(section ENVIRONMENT)
done

# Every option that --help lists, as the man page (roff escapes the dashes) writes it: the man
# page is the one reference; the README is a short start that points to it.
options=$("$PLV_EDIT" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
check "--help lists ten options" [ "$(wc -w <<<"$options")" = 10 ]
for option in $options; do
  check "man OPTIONS describes $option" \
    grep -qE "^\.B[IR]? ${option//-/\\\\-}( |$)" <(section OPTIONS)
done
# The short forms, each beside its long one: "--help, -h" in --help, as the man page has it.
pairs=$("$PLV_EDIT" --help | sed -n 's/^  \(--[a-z-]*\), \(-[a-zA-Z]\) .*/\1,\2/p')
check "--help lists two short forms" [ "$(wc -w <<<"$pairs")" = 2 ]
for pair in $pairs; do
  long=${pair%,*} short=${pair#*,}
  check "man OPTIONS describes $short with $long" \
    grep -qxF ".BR ${long//-/\\-} \", \" ${short//-/\\-}" <(section OPTIONS)
done
check "the README stays a short start (at most 150 lines)" [ "$(wc -l <"$README")" -le 150 ]
check "the README points to the man page" grep -qF 'man plv-edit' "$README"
# Every relative link of the README and of docs/ leads to a file of the tree.
for doc in "$README" "$PLV_SOURCE"/docs/*.md; do
  for target in $(grep -o '](\([^)#:]*\))' "$doc" | sed 's/^](\(.*\))$/\1/'); do
    check "${doc#"$PLV_SOURCE"/} links to $target, which is there" [ -e "$(dirname "$doc")/$target" ]
  done
done

# Keep a Changelog: the newest version first and equal to the project's, known headings only.
versions=$(sed -n 's/^## \[\([^]]*\)\].*/\1/p' "$CHANGELOG")
check "the changelog's newest version is the project's" [ "$(head -1 <<<"$versions")" = "$VERSION" ]
check "versions newest first" [ "$versions" = "$(sort -rV <<<"$versions")" ]
check "only the usual change headings" [ -z "$(grep '^### ' "$CHANGELOG" | \
  grep -vxE '### (Added|Changed|Deprecated|Removed|Fixed|Security)')" ]
check "--version shows the same version" [ "$("$PLV_EDIT" --version)" = "plv-edit $VERSION" ]

# The licence: LICENSE, the package's machine-readable copyright file and the README agree.
LICENSE="$PLV_SOURCE/LICENSE"
COPYRIGHT="$PLV_SOURCE/packaging/copyright"
check "LICENSE: the MIT licence of the plv-edit authors" [ "$(sed -n '1p;3p' "$LICENSE")" = \
  "$(printf 'MIT License\nCopyright (c) 2026 the plv-edit authors')" ]
check "the copyright file is in the machine-readable format" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' <(head -1 "$COPYRIGHT")
check "it puts every file under MIT, by the same authors" [ "$(sed -n '/^Files: \*$/,/^$/p' "$COPYRIGHT" | \
  tr '\n' '|')" = "Files: *|Copyright: 2026 the plv-edit authors|License: MIT||" ]
check "its MIT text is LICENSE's" same_output "$(sed -n '/^Permission/,$p' "$LICENSE")" \
  sed -n '/^License: MIT$/,/^$/ { s/^ \.$//p; s/^ //p; }' "$COPYRIGHT"
check "the README ends with the licence" \
  grep -q 'MIT licence' <(awk '/^## / { last = "" } { last = last $0 "\n" } END { printf "%s", last }' "$README")
check "the man page names it" grep -q 'MIT licence' <(section COPYRIGHT)

e2e_done
