#!/usr/bin/env bash
# Builds the Debian package from this source tree: build-deb.sh [BUILD_DIR] (default
# build-deb/ in the tree) configures and builds there as Debian would (the system's shared
# libraries, dpkg-buildflags' hardening), installs into BUILD_DIR/debian/plv-edit and packs
# that into BUILD_DIR/plv-edit_VERSION_ARCH.deb, whose path it prints. The same commit gives
# the same bytes wherever it is built and whatever the umask: paths in the binary are
# relative, every time stamp is the last commit's, and modes and owners are set here, not
# inherited.
# JOBS (default 2) is the number of parallel compiler runs.
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(mkdir -p "${1:-$source/build-deb}" && cd "${1:-$source/build-deb}" && pwd)
cd "$source"  # dpkg-buildflags maps the paths under the current directory to "."
export LC_ALL=C TZ=UTC
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # The last commit's time, also in a checkout that belongs to another user.
  SOURCE_DATE_EPOCH=$(git -c safe.directory='*' log -1 --format=%ct 2>/dev/null ||
    stat -c %Y CHANGELOG.md)
fi
export SOURCE_DATE_EPOCH

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags+=" -ffile-prefix-map=$build=build"  # a build directory outside the tree
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  -DPLV_STATIC_TINFO=OFF -DPLV_STATIC_NETTLE=OFF -DPLV_STATIC_CXX_RUNTIME=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "${JOBS:-2}" >/dev/null

root=$build/debian/plv-edit  # where debhelper stages, and so dpkg-shlibdeps expects it
rm -rf "$build/debian"
DESTDIR=$root cmake --install "$build" >/dev/null
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/plv-edit"

# Depends from the libraries the binary links; dpkg-shlibdeps wants a debian/control and the
# package's DEBIAN directory to exist.
: >"$build/debian/control"
mkdir -m 0755 "$root/DEBIAN"
depends=$(cd "$build" && dpkg-shlibdeps -O debian/plv-edit/usr/bin/plv-edit | sed -n 's/^shlibs:Depends=//p')
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
# The project packages itself (a native package): its changelog is the Debian changelog.
packaging/debian-changelog.sh CHANGELOG.md "$(sed -n 's/^Maintainer: //p' packaging/control.in)" |
  gzip -9 -n >"$root/usr/share/doc/plv-edit/changelog.gz"
chmod 0644 "$root/usr/share/doc/plv-edit/changelog.gz"

# Installed-Size as dpkg-gencontrol counts it: KiB per regular file, rounded up; 1 for the rest.
installed_size=$(find "$root" -mindepth 1 -path "$root/DEBIAN" -prune -o -printf '%y %s\n' |
  awk '{ kib += $1 == "f" ? int(($2 + 1023) / 1024) : 1 } END { print kib }')

sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@DEPENDS@/$depends/" packaging/control.in >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

deb=$build/plv-edit_${version}_${arch}.deb
# One compressor thread: xz's output depends on how it splits the work.
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" "$deb" >/dev/null
echo "$deb"
