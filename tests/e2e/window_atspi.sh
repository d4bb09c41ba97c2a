#!/usr/bin/env bash
# The running window as a screen reader reads it, over a private session bus
# with its own accessibility bus. Usage: window_atspi.sh SAMPLEGEN CHECK_PY
# (run under xvfb-run and dbus-run-session)
set -euo pipefail
app=$1 check=$2
export LANG=ru_RU.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=find_window.sh
. "$(dirname "$0")/find_window.sh"

/usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
"$app" & pid=$!
trap 'kill $pid $bus 2>/dev/null || true' EXIT
find_window
xdotool mousemove --window "$wid" 80 384 click 1      # Сгенерить!
sleep 0.5
xdotool mousemove --window "$wid" 60 280 click 1      # a list item
sleep 0.3
xdotool key Tab                                       # and on to Сгенерить!
sleep 0.5
/usr/bin/python3 "$check"
