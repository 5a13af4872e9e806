#!/usr/bin/env bash
# Packs the Windows build for a sysop: tarnbek.exe, tarndoc.exe, the manual
# TARNBEK.DOC, the README and the licence (when the tree has one), with DOS
# line ends on the text files, in tarnbek-<version>-win64.zip in the build
# directory.
# Usage: tools/windows_package.sh [WINDOWS_BUILD_DIR]   (make windows-package)
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"; exit 0 ;; esac
set -euo pipefail
build=${1:-build-windows}
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(tarnbek VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$(mktemp -d "${TMPDIR:-/tmp}/tarnbek-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
# The folder the README names (C:\TARNBEK), whatever the version.
dir="$stage/TARNBEK"
mkdir "$dir"
cp "$build/tarnbek.exe" "$build/tarndoc.exe" "$dir/"
x86_64-w64-mingw32-strip "$dir/tarnbek.exe" "$dir/tarndoc.exe"
cp doc/TARNBEK.DOC "$dir/TARNBEK.DOC"
# CR LF for Notepad; a line that has one already keeps it.
sed -e 's/\r$//' -e 's/$/\r/' README.md >"$dir/README.TXT"
[ -f LICENSE ] && sed -e 's/\r$//' -e 's/$/\r/' LICENSE >"$dir/LICENSE.TXT"
zip="$PWD/$build/tarnbek-$version-win64.zip"
rm -f "$zip"
(cd "$stage" && TZ=UTC zip -q -X -r "$zip" TARNBEK)
echo "$zip"
zip -sf "$zip" | sed -n "s|^  ||p"
