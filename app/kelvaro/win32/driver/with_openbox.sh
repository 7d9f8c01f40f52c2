#!/bin/sh
# Runs the command with a window manager on the display ($DISPLAY), as on a desktop: openbox,
# started here and ended after the command, unless a window manager runs there already.
# Exits with the command's code.
# A window manager names a window of its own on the root window while it runs (one that ended may
# leave the name of a window that is gone).
wm_running() {
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *//p')
  [ -n "$check" ] && xprop -id "$check" >/dev/null 2>&1
}
if wm_running; then
  "$@"
  exit $?
fi
if ! command -v openbox >/dev/null 2>&1; then
  echo "openbox is not installed (scripts/setup installs it)" >&2
  exit 1
fi
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
tries=0
until wm_running; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "openbox does not start on the display $DISPLAY" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
"$@"
result=$?
openbox --exit >/dev/null 2>&1
tries=0
while kill -0 "$wm" 2>/dev/null && [ "$tries" -lt 30 ]; do
  tries=$((tries + 1))
  sleep 0.1
done
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $result
