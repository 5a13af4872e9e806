#!/usr/bin/env bash
# Builds the release the way a sysop gets it and checks it: the man pages
# render without a warning; `cmake --install` puts the programs, the manual,
# the man pages, the copyright file, the changelogs and the examples in their
# places, under any prefix; the Debian package holds them, passes lintian
# without an error or a warning, names its dependencies and runs. As root on
# a machine that may be changed (CI), the package is also installed with
# apt-get, run from the system path on the demo BBS and removed again,
# leaving no file behind.
# Usage: tools/check_release.sh [BUILD_DIR]   (make release-check)
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"; exit 0 ;; esac
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarn-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "release check: $*" >&2; exit 1; }
note() { echo "release check: $*"; }
export LC_ALL=C.UTF-8

# A BBS to run the installed program in.
mini_bbs() {
  # shellcheck source=tests/e2e/lib.sh
  source "$here/tests/e2e/lib.sh"
  make_mini_bbs "$1" >/dev/null
}

# The version the programs show, set once in CMakeLists.txt.
version=$(sed -n 's/.*kTarnbekVersion = "\(.*\)";/\1/p' "$build/generated/console/version.h")
[ -n "$version" ] || fail "no version in $build/generated/console/version.h"

# Man pages: neither groff nor man may have anything to say about them.
for page in "$here"/doc/*.1; do
  said=$( { groff -ww -z -man "$page"; MANWIDTH=80 man --warnings -l "$page" >/dev/null; } 2>&1)
  [ -z "$said" ] || fail "$(basename "$page") does not render clean:
$said"
done

# The files of an install, wherever its root is.
check_installed() {
  local root=$1 f
  for f in bin/tarnbek bin/tarndoc share/doc/tarnbek/TARNBEK.DOC share/doc/tarnbek/copyright \
           share/doc/tarnbek/changelog.gz share/doc/tarnbek/changelog.Debian.gz \
           share/man/man1/tarnbek.1.gz share/man/man1/tarndoc.1.gz \
           share/doc/tarnbek/examples/crontab share/doc/tarnbek/examples/NIGHTLY.BAT \
           share/doc/tarnbek/examples/tarnbek-nightly.service \
           share/doc/tarnbek/examples/tarnbek-nightly.timer; do
    [ -e "$root/$f" ] || fail "the install lacks $f"
  done
  cmp -s "$root/share/doc/tarnbek/TARNBEK.DOC" "$here/doc/TARNBEK.DOC" ||
    fail "the installed manual differs from doc/TARNBEK.DOC"
  # The copyright file's License field holds the text of LICENSE.
  awk '/^License:/ { on = 1; next } on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' \
    "$root/share/doc/tarnbek/copyright" >"$work/licence"
  cmp -s "$work/licence" "$here/LICENSE" || fail "the copyright file's licence is not LICENSE"
  for f in tarnbek tarndoc; do
    th=$(zcat "$root/share/man/man1/$f.1.gz" | grep '^\.TH')
    grep -qF "\"tarnbek $version\"" <<<"$th" || fail "$f.1 does not name version $version: $th"
  done
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
check_installed "$work/root/usr"

# Another prefix: tarndoc finds the manual installed beside it.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_installed "$work/prefix"
mkdir "$work/nodoc"
(cd "$work/nodoc" && "$work/prefix/bin/tarndoc" </dev/null >"$work/doc.out" 2>"$work/doc.err") ||
  fail "tarndoc under $work/prefix failed"
grep -qF "The Sysop's Manual" "$work/doc.out" ||
  fail "tarndoc under another prefix did not show its manual: $(cat "$work/doc.err")"

# The scheduling examples, as far as this machine can tell without the
# package installed: the programs they start from the scratch root.
verify_units() {
  local dir=$1
  shift
  if ! command -v systemd-analyze >/dev/null 2>&1; then
    note "systemd-analyze is not installed: the unit files were not verified"
    return 0
  fi
  local said
  said=$(cd "$dir" && systemd-analyze verify "$@" tarnbek-nightly.service tarnbek-nightly.timer 2>&1) ||
    fail "systemd-analyze verify: $said"
  [ -z "$said" ] || fail "systemd-analyze verify: $said"
}
mkdir "$work/units"
for unit in service timer; do
  sed "s|=/usr/bin/|=$work/root/usr/bin/|" \
    "$work/root/usr/share/doc/tarnbek/examples/tarnbek-nightly.$unit" \
    >"$work/units/tarnbek-nightly.$unit"
done
verify_units "$work/units" --man=no

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/tarnbek_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was built"
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/tarnbek$' <<<"$contents" || fail "the package lacks usr/bin/tarnbek"
grep -q './usr/share/man/man1/tarnbek.1.gz$' <<<"$contents" || fail "the package lacks the man page"
grep -q './usr/share/doc/tarnbek/copyright$' <<<"$contents" || fail "the package lacks copyright"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libncursesw6\|libtinfo6' <<<"$depends" || fail "Depends names no ncurses library: $depends"
# One version: the programs', the package's and the Debian changelog's.
debian_version=$(dpkg-parsechangelog -l "$here/packaging/changelog.Debian" -S Version)
[ "$(dpkg-deb -f "$deb" Version)" = "$debian_version" ] ||
  fail "package version $(dpkg-deb -f "$deb" Version), changelog.Debian $debian_version"
[ "${debian_version%-*}" = "$version" ] ||
  fail "changelog.Debian is at $debian_version, the programs at $version"

# lintian: not one error or warning.
lintian_failed=0
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || lintian_failed=1
if [ "$lintian_failed" = 1 ] || grep -qE '^[EW]: ' "$work/lintian"; then
  fail "lintian:
$(cat "$work/lintian")"
fi

dpkg-deb -x "$deb" "$work/x"
for program in tarnbek tarndoc; do
  sections=$(readelf -S --wide "$work/x/usr/bin/$program")
  if grep -qE '\.(debug_|symtab)' <<<"$sections"; then
    fail "usr/bin/$program in the package is not stripped"
  fi
done
mini_bbs "$work/bbs1"
(cd "$work/bbs1" && "$work/x/usr/bin/tarnbek" /N </dev/null >"$work/out1") ||
  fail "the packaged tarnbek did not run: $(cat "$work/out1")"
grep -qx "Exiting With Errorlevel 0" "$work/out1" || fail "unexpected output: $(cat "$work/out1")"

if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"
  [ "$(command -v tarnbek)" = /usr/bin/tarnbek ] || fail "tarnbek on the path is $(command -v tarnbek)"
  installed_files=$(dpkg -L tarnbek)

  # The nightly run on the demo BBS, headless, and the manual from the path:
  # the demo has no TARNBEK.DOC of its own, so tarndoc shows the installed one.
  "$build/make_demo_bbs" "$work/demo" >/dev/null || fail "make_demo_bbs failed"
  (cd "$work/demo/RG" && TARNBEK_DRIVE_C="$work/demo" tarnbek /P /N /D /B=ECHOSTAT.TXT \
    </dev/null >"$work/out2" 2>&1) || fail "installed tarnbek failed: $(cat "$work/out2")"
  grep -qx "Exiting With Errorlevel 0" "$work/out2" || fail "installed tarnbek: $(cat "$work/out2")"
  [ -s "$work/demo/RG/ECHOSTAT.TXT" ] || fail "the installed tarnbek wrote no bulletin"
  [ ! -e "$work/demo/RG/TARNBEK.DOC" ] || fail "the demo BBS brings its own TARNBEK.DOC"
  (cd "$work/demo/RG" && tarndoc </dev/null >"$work/out3" 2>&1) || fail "installed tarndoc failed"
  grep -qF "The Sysop's Manual" "$work/out3" || fail "installed tarndoc: $(cat "$work/out3")"
  [ "$(man -w tarnbek)" = /usr/share/man/man1/tarnbek.1.gz ] ||
    fail "man -w tarnbek: $(man -w tarnbek 2>&1)"
  [ "$(man -w tarndoc)" = /usr/share/man/man1/tarndoc.1.gz ] ||
    fail "man -w tarndoc: $(man -w tarndoc 2>&1)"
  # The examples exactly as installed, now that what they name is there; the
  # crontab line's command on a demo BBS laid out as the example's /srv/bbs.
  verify_units /usr/share/doc/tarnbek/examples
  "$build/make_demo_bbs" "$work/cron" >/dev/null || fail "make_demo_bbs failed"
  # Its variable lines set the environment of the lines after them, as cron does.
  cron_env=$(grep -E '^[A-Z_]+=' /usr/share/doc/tarnbek/examples/crontab |
    sed "s|/srv/bbs|$work/cron|g")
  cron_command=$(grep -Ev '^#|^[A-Z_]+=' /usr/share/doc/tarnbek/examples/crontab |
    cut -d' ' -f6- | sed "s|/srv/bbs|$work/cron|g")
  # shellcheck disable=SC2086  # one NAME=value word per line
  env -i PATH="$PATH" $cron_env sh -c "$cron_command" </dev/null ||
    fail "the crontab example failed: $cron_env $cron_command"
  grep -qx "Exiting With Errorlevel 0" "$work/cron/RG/tarnbek.out" ||
    fail "the crontab example: $(cat "$work/cron/RG/tarnbek.out")"

  apt-get remove -y -q tarnbek >"$work/apt.log" 2>&1 || fail "apt-get remove: $(cat "$work/apt.log")"
  status=$(dpkg-query -W -f='${db:Status-Status}' tarnbek 2>/dev/null || true)
  [ -z "$status" ] || [ "$status" = not-installed ] || fail "after removal the package is $status"
  left=$(while IFS= read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then echo "$path"; fi
  done <<<"$installed_files")
  [ -z "$left" ] || fail "left behind after removal: $left"
  [ ! -e /usr/share/doc/tarnbek ] || fail "left behind after removal: /usr/share/doc/tarnbek"
  note "package installed, ran and was removed"
fi
note "ok ($(basename "$deb"), Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KB)"
