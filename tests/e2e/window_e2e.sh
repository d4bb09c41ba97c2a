#!/usr/bin/env bash
# The real executable in a real X server with the real clipboard: click its
# buttons at the layout's coordinates and read what it offers with xclip.
# Usage: window_e2e.sh SAMPLEGEN CLOSE_WINDOW OUTDIR   (run under xvfb-run)
set -euo pipefail
app=$1 close_window=$2 out=$3
mkdir -p "$out"
export LANG=ru_RU.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=find_window.sh
. "$(dirname "$0")/find_window.sh"

start() {
  "$app" & pid=$!
  find_window
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.5; }

# Ends within a few seconds, with status 0.
close_and_wait() {
  "$close_window" "$wid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "still running after close"; }
  wait "$pid" || fail "exit status $?"
}

start
geometry=$(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "726x493" ] || fail "window is $geometry"
# The icon's dump is long: read it whole, so grep stopping early cannot break xprop's pipe.
xprop -id "$wid" _NET_WM_ICON > "$out/icon.txt"
grep -q '^_NET_WM_ICON(CARDINAL) = ' "$out/icon.txt" || fail "no window icon"

click 80 384        # Сгенерить!
click 108 448       # Координаты в буфер
# A slow machine may take a moment over the clicks: ask again for a while.
for _ in $(seq 20); do
  xclip -selection clipboard -o > "$out/coords.txt" 2>/dev/null || true
  lines=$(grep -c $'\r$' "$out/coords.txt" || true)
  [ "$lines" = 10 ] && break
  sleep 0.25
done
[ "$lines" = 10 ] || fail "expected 10 CR LF lines, got $lines"
head -1 "$out/coords.txt" | grep -q $'^0,000\t0,000\r$' || fail "first line: $(head -1 "$out/coords.txt" | od -c)"
grep -q '\.' "$out/coords.txt" && fail "a decimal point in the clipboard text"
grep -qvP '^-?\d+,\d{3}\t-?\d+,\d{3}\r$' "$out/coords.txt" && fail "a malformed line"

import -window "$wid" "$out/window.png"

# The centre mark and the red circles hold for every seed only when no later
# circle can cover the origin: with variance 0 every radius is the mean.
xdotool mousemove --window "$wid" 176 42 click 1 key --window "$wid" ctrl+a type 0
click 80 384        # Сгенерить!
click 108 472       # Картинку в буфер
for _ in $(seq 20); do
  xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q '^image/png$' && break
  sleep 0.25
done
xclip -selection clipboard -t TARGETS -o | grep -q '^image/png$' || fail "no image/png target"
xclip -selection clipboard -t image/png -o > "$out/picture.png"
size=$(identify-im6.q16 -format '%wx%h' "$out/picture.png")
[ "$size" = "503x487" ] || fail "picture is $size"
mark=$(convert-im6.q16 "$out/picture.png" -format '%[pixel:p{250,242}]' info:)
case "$mark" in black|"srgb(0,0,0)"|"rgb(0,0,0)"|"gray(0)") ;; *) fail "centre mark is $mark" ;; esac
reds=$(convert-im6.q16 "$out/picture.png" -fill black +opaque red -fill white -opaque red \
       -format '%[fx:mean*w*h]' info:)
[ "${reds%.*}" -gt 100 ] || fail "only $reds red pixels"

# The same picture saved through the real context menu and Qt's file dialog.
save_through_menu() {
  local path=$1
  rm -f "$path"
  xdotool mousemove --window "$wid" 400 200 click 3
  sleep 0.5
  xdotool key Down Return
  # Windows come and go meanwhile (the menu closing): a search that meets
  # one as it goes fails, so it is asked again.
  local dialog=""
  for _ in $(seq 40); do
    dialog=$(xdotool search --onlyvisible --name 'Сохранить картинку' 2>/dev/null | head -1 || true)
    [ -n "$dialog" ] && break
    sleep 0.25
  done
  [ -n "$dialog" ] || fail "no save dialog"
  sleep 0.5
  xdotool type --delay 10 "$path"
  xdotool key Return
  for _ in $(seq 40); do
    [ -s "$path" ] && break
    sleep 0.25
  done
  [ -s "$path" ] || fail "nothing saved at $path"
  sleep 0.5
}
save_through_menu "$out/saved.png"
differ=$(compare-im6.q16 -metric AE "$out/picture.png" "$out/saved.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "the saved PNG differs from the clipboard's in $differ pixels"
save_through_menu "$out/saved.svg"
xmllint --noout "$out/saved.svg" || fail "the saved SVG is not well-formed"
rsvg-convert -w 503 -h 487 -o "$out/saved-svg.png" "$out/saved.svg" || fail "rsvg-convert"
# Its circles where the pixels have them: each edge of the red within a pixel
# (the vector outlines are smoothed: reddish counts as red).
red_box() {
  convert-im6.q16 "$1" -fuzz 45% -fill black +opaque red -fill white -opaque red -trim \
    -format '%X %Y %w %h' info: | tr -d +
}
read -r x1 y1 w1 h1 <<<"$(red_box "$out/picture.png")"
read -r x2 y2 w2 h2 <<<"$(red_box "$out/saved-svg.png")"
for d in $((x1 - x2)) $((y1 - y2)) $((x1 + w1 - x2 - w2)) $((y1 + h1 - y2 - h2)); do
  [ "${d#-}" -le 1 ] || fail "SVG's red at $x2 $y2 $w2 $h2, the picture's at $x1 $y1 $w1 $h1"
done
echo "saved through the menu: ok"

close_and_wait
echo "closed while idle: ok"

# Close while a long run is going: finest accuracy, 80 circles of mean 5.
start
xdotool mousemove --window "$wid" 176 74 click --repeat 3 1 key --window "$wid" ctrl+a type 80
xdotool mousemove --window "$wid" 176 10 click 1 key --window "$wid" ctrl+a type 5
xdotool mousemove --window "$wid" 100 128 click 1 key --window "$wid" End
click 80 384
close_and_wait
echo "closed during a run: ok"
echo "1 passed, 0 failed"
