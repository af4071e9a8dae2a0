#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from this build, holding exactly the
# installed files, depending on every library the binary needs, with a binary that runs.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
BUILD=${PLV_TOOLS:?PLV_TOOLS must name the build directory}
VERSION=${PLV_VERSION:?PLV_VERSION must be the project version}
arch=$(dpkg --print-architecture)

if ! cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$E2E_DIR/out" >"$E2E_DIR/cpack.log" 2>&1; then
  cat "$E2E_DIR/cpack.log" >&2
  exit 1
fi
deb="$E2E_DIR/out/plv-edit_${VERSION}_${arch}.deb"
check "named plv-edit_VERSION_ARCH.deb" [ -f "$deb" ]
[ -f "$deb" ] || e2e_done

expected="./usr/
./usr/bin/
./usr/bin/plv-edit
./usr/share/
./usr/share/bash-completion/
./usr/share/bash-completion/completions/
./usr/share/bash-completion/completions/plv-edit
./usr/share/doc/
./usr/share/doc/plv-edit/
./usr/share/doc/plv-edit/copyright
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/plv-edit.1.gz"
check "exactly the expected files" [ "$(dpkg-deb -c "$deb" | awk '{print $6}' | sort)" = "$expected" ]
check "binary, completion and man page readable by all, binary executable" \
  [ "$(dpkg-deb -c "$deb" | awk '$6 !~ /\/$/ {print $1}' | sort | uniq -c | tr -s ' ')" \
    = "$(printf ' 3 -rw-r--r--\n 1 -rwxr-xr-x')" ]
check "owned by root" [ -z "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')" ]

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" [ "$(field Package)" = plv-edit ]
check "version from the project" [ "$(field Version)" = "$VERSION" ]
check "architecture of this machine" [ "$(field Architecture)" = "$arch" ]
check "a maintainer" grep -q '<.*@.*>' <<<"$(field Maintainer)"
check "section editors" [ "$(field Section)" = editors ]
description=$(field Description)
check "a short description" grep -q '^[a-z].\{10,79\}$' <<<"$(head -1 <<<"$description")"
check "a long description" [ "$(tail -n +2 <<<"$description" | wc -l)" -ge 3 ]
check "long description lines fit 80 columns" [ -z "$(tail -n +2 <<<"$description" | grep '.\{80\}')" ]

dpkg-deb -x "$deb" "$E2E_DIR/root"
root="$E2E_DIR/root/usr"
check "the extracted binary runs --version" [ "$("$root/bin/plv-edit" --version)" = "plv-edit $VERSION" ]

# Every library the binary needs comes from a package the Depends line names.
depends=$(field Depends)
for library in $(readelf -d "$root/bin/plv-edit" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  package=$(dpkg-query -S "*/$library" 2>/dev/null | grep ":$arch:" | head -1 | cut -d: -f1)
  check "Depends names $package, which holds $library" grep -qE "(^|, )$package( |,|$)" <<<"$depends"
done
check "the binary is stripped" [ -z "$(readelf -S "$root/bin/plv-edit" | grep -F .symtab)" ]
check "the man page is the gzipped source" cmp -s <(gzip -dc "$root/share/man/man1/plv-edit.1.gz") \
  "$PLV_SOURCE/plv-edit.1"
check "the completion is the source's" \
  cmp -s "$root/share/bash-completion/completions/plv-edit" "$PLV_SOURCE/packaging/plv-edit.bash-completion"
check "the copyright file is the source's" \
  cmp -s "$root/share/doc/plv-edit/copyright" "$PLV_SOURCE/packaging/copyright"

e2e_done
