# Sourced by the end-to-end scripts: sets wid to samplegen's visible window,
# waiting up to ten seconds for it, and fails the test without one. Windows
# that come and go meanwhile make a search fail; it is simply asked again.
find_window() {
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --class samplegen 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
  sleep 0.5
}
