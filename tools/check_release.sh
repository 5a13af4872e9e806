#!/usr/bin/env bash
# Builds the release the way a sysop gets it and checks it: `cmake --install`
# puts the programs, the manual and the man pages in their places, and the
# Debian package holds them, names its dependencies and runs. As root on a
# machine that may be changed (CI), the package is also installed with
# apt-get, run from the system path and removed again.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarn-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "release check: $*" >&2; exit 1; }

# A BBS to run the installed program in.
mini_bbs() {
  # shellcheck source=tests/e2e/lib.sh
  source "$here/tests/e2e/lib.sh"
  make_mini_bbs "$1" >/dev/null
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/tarnbek usr/bin/tarndoc usr/share/doc/tarnbek/TARNBEK.DOC \
         usr/share/man/man1/tarnbek.1 usr/share/man/man1/tarndoc.1; do
  [ -e "$work/root/$f" ] || fail "cmake --install did not place $f"
done
cmp -s "$work/root/usr/share/doc/tarnbek/TARNBEK.DOC" "$here/doc/TARNBEK.DOC" ||
  fail "the installed manual differs from doc/TARNBEK.DOC"

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/pkg/tarnbek_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was built"
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/tarnbek$' <<<"$contents" || fail "the package lacks usr/bin/tarnbek"
grep -q './usr/share/man/man1/tarnbek.1' <<<"$contents" || fail "the package lacks the man page"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libncursesw6\|libtinfo6' <<<"$depends" || fail "Depends names no ncurses library: $depends"

dpkg-deb -x "$deb" "$work/x"
mini_bbs "$work/bbs1"
(cd "$work/bbs1" && "$work/x/usr/bin/tarnbek" /N </dev/null >"$work/out1") ||
  fail "the packaged tarnbek did not run: $(cat "$work/out1")"
grep -qx "Exiting With Errorlevel 0" "$work/out1" || fail "unexpected output: $(cat "$work/out1")"

if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null || fail "apt-get install failed"
  mini_bbs "$work/bbs2"
  (cd "$work/bbs2" && tarnbek /N </dev/null >"$work/out2") || fail "installed tarnbek failed"
  grep -qx "Exiting With Errorlevel 0" "$work/out2" || fail "installed tarnbek: $(cat "$work/out2")"
  man -w tarnbek >/dev/null 2>&1 || [ -e /usr/share/man/man1/tarnbek.1.gz ] ||
    [ -e /usr/share/man/man1/tarnbek.1 ] || fail "man page not installed"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -q tarnbek >/dev/null || fail "apt-get remove failed"
  echo "release check: package installed, ran and was removed"
fi
echo "release check: ok ($(basename "$deb"))"
