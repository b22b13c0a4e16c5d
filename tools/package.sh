#!/usr/bin/env bash
# The quick path to a .deb: builds the preset "package" (a Release under /usr) with Debian's
# hardening flags and makes dist/trevask-dice_<version>_<arch>.deb with CPack, then checks it
# with lintian and its desktop entry and metainfo with their validators. Two runs on one commit
# give the same bytes: every time stamp is the last commit's. (debian/ builds the same program
# as a Debian source package, with dpkg-buildpackage.)
#   bash tools/package.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/package-packages.txt"

build="${TREVASK_PACKAGE_DIR:-$root/build-package}"
# The time stamps in the package (Qt's resources, the files, the archive) are the last commit's,
# or the changelog's outside a git checkout; and the files' modes do not follow the caller.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null ||
        dpkg-parsechangelog -l "$root/debian/changelog" -STimestamp)"
fi
export SOURCE_DATE_EPOCH
umask 022
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
(cd "$root" && cmake --preset package -B "$build" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB -B "$root/dist" >/dev/null)
rm -rf "$root/dist/_CPack_Packages"
deb="$(ls -t "$root"/dist/trevask-dice_*.deb | head -1)"
echo "made $deb"

# The installed files, checked where they will lie.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$stage"/usr/share/metainfo/*.metainfo.xml
# lintian: no error and no warning.
lintian --fail-on error,warning --display-info "$deb"
echo "lintian, desktop-file-validate and appstreamcli: clean"
