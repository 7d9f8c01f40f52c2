#!/bin/sh
# own_desktop.sh <parker> <folder> <command> [arguments]: runs the command on a display and a Wine
# prefix of its own, made in <folder> from the prefix in $WINEPREFIX, with the display's cursor
# parked by the Wine program <parker>, and exits with the command's code.
# Programs driven by their windows (focus, the cursor, the clipboard, pixels read off the screen)
# then run beside each other and beside the test programs: each has its own Wine server, desktop
# and X display. The prefix's libraries are hard links (Wine only reads them once its prefix is
# made); its registry, settings and user folders are copies, the temporary folder empty.
set -u
parker=$1
own=$2
shift 2
base=${WINEPREFIX:?the Wine prefix to copy is not set}
if [ ! -f "$base/system.reg" ]; then
  echo "own_desktop.sh: $base is no Wine prefix" >&2
  exit 1
fi
rm -rf "$own"
mkdir -p "$own/drive_c/windows"
for entry in "$base"/* "$base"/.update-timestamp; do
  case ${entry##*/} in
  drive_c | wineserver) ;;
  *) cp -a "$entry" "$own/" ;;
  esac
done
for entry in "$base"/drive_c/*; do
  case ${entry##*/} in
  windows) ;;
  users) ;;
  *) cp -a "$entry" "$own/drive_c/" ;;
  esac
done
for entry in "$base"/drive_c/windows/*; do
  case ${entry##*/} in
  system32) cp -al "$entry" "$own/drive_c/windows/" ;;
  *) cp -a "$entry" "$own/drive_c/windows/" ;;
  esac
done
(cd "$base/drive_c" && tar --exclude='users/*/Temp/*' -cf - users) | (cd "$own/drive_c" && tar -xf -)

# Xvfb picks a free display and writes its number.
number_file=$own/.display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
tries=0
until [ -s "$number_file" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "own_desktop.sh: Xvfb does not start" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$number_file")"
WINEPREFIX=$own
export DISPLAY WINEPREFIX
# The server lives through every program of the command, not seconds after each, and so do Wine's
# own processes (services, the desktop): a command prompt waits on a pipe until the command is over.
# Started by the first Wine program, they would keep its output open, and whoever reads that
# output (ctest, execute_process) would wait for them until the time-out.
wineserver -p >/dev/null 2>&1
mkfifo "$own/.keeper"
wine cmd.exe <"$own/.keeper" >/dev/null 2>&1 &
exec 5>"$own/.keeper"
wine "$parker" </dev/null >/dev/null 2>&1
"$@" 5>&-
result=$?
exec 5>&-
wineserver -k >/dev/null 2>&1
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$own"
exit $result
