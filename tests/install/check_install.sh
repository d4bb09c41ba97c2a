#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop and a
# packager find there. Usage: check_install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 app_id=$2 version=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
# Nothing outside the prefix.
[ "$(cd "$root" && ls -A)" = usr ] || fail "installed outside /usr: $(cd "$root" && ls -A)"

usr=$root/usr
for f in bin/samplegen bin/samplegen-batch \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app_id.svg \
         share/icons/hicolor/48x48/apps/$app_id.png \
         share/man/man1/samplegen.1.gz share/man/man1/samplegen-batch.1.gz; do
  [ -f "$usr/$f" ] || fail "missing $f"
done

# Both programs run from there; the batch finds the library there too (an
# install under DESTDIR is not where the system's loader looks, and the
# package's programs carry no RUNPATH).
libsamplegen=$(find "$usr" -name 'libsamplegen.so.*' -print -quit)
[ -n "$libsamplegen" ] || fail "missing libsamplegen.so.*"
export LD_LIBRARY_PATH=$(dirname "$libsamplegen")
[ "$("$usr/bin/samplegen-batch" --version)" = "samplegen-batch $version" ] || fail "batch --version"
"$usr/bin/samplegen-batch" --seed 1 --size 3 | head -1 | grep -q $'^0.000\t0.000$' || fail "batch run"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$usr/bin/samplegen" >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "samplegen ended with status $status instead of running"
[ "$("$usr/bin/samplegen" --version)" = "samplegen $version" ] || fail "samplegen --version"

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop file"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "metainfo: $(appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml")"

# The icon the menu entry names is in the hicolor theme.
icon=$(sed -n 's/^Icon=//p' "$usr/share/applications/$app_id.desktop")
[ -n "$(find "$usr/share/icons/hicolor" -name "$icon.svg" -o -name "$icon.png")" ] ||
  fail "no icon $icon in hicolor"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' \
             "$usr/share/metainfo/$app_id.metainfo.xml")
[ "$launchable" = "$app_id.desktop" ] || fail "metainfo launches $launchable"

# The manual pages render without a warning, on the terminal device man(1)
# uses (the window's page quotes its Russian captions, which PostScript's
# standard fonts have no glyphs for).
for page in samplegen samplegen-batch; do
  warnings=$(zcat "$usr/share/man/man1/$page.1.gz" | groff -man -ww -Tutf8 -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  zcat "$usr/share/man/man1/$page.1.gz" | grep -q '^\.SH' || fail "$page.1 has no sections"
done

# The pages name no file of the build (preconv's .lf request would), and
# carry one date.
for page in samplegen samplegen-batch; do
  text=$(zcat "$usr/share/man/man1/$page.1.gz")
  if grep -nE '(^|[^A-Za-z0-9_.-])/(work|build|home|tmp|root|usr/src)/|^\.lf' <<<"$text"; then
    fail "$page.1 names a path of the build"
  fi
  abs=$(cd "$build/.." && pwd)
  if grep -nF "$abs" <<<"$text"; then fail "$page.1 names $abs"; fi
  dates+=("$(sed -n 's/^\.TH [^ ]* [0-9] "\([^"]*\)".*/\1/p' <<<"$text")")
done
[ -n "${dates[0]}" ] && [ "${dates[0]}" = "${dates[1]}" ] || fail "pages dated ${dates[*]}"

# The batch page has the sections a reader looks for, and every option that
# --help lists (the page is written by hand; this keeps the two together).
batch_page=$(zcat "$usr/share/man/man1/samplegen-batch.1.gz")
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  grep -qx "\.SH \"\?$section\"\?" <<<"$batch_page" || fail "samplegen-batch.1 has no $section"
done
# An option is listed when a .B or .BR line of the OPTIONS section names it.
listed() {
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' | grep -E '^\.BR? ' | grep -qF -- "${1//-/\\-}"
}
for option in $("$usr/bin/samplegen-batch" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  listed "$option" <<<"$batch_page" || fail "samplegen-batch.1 lacks $option"
done
for option in $("$usr/bin/samplegen" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  zcat "$usr/share/man/man1/samplegen.1.gz" | listed "$option" || fail "samplegen.1 lacks $option"
done
echo "install layout: ok"
