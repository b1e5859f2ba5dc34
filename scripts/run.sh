#!/usr/bin/env bash
# Starts the demo in the folder that holds the scene and its pictures. Without an X display it
# runs the program in a private Xvfb for a few seconds and saves a screenshot instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build/release}" && pwd)
cd "$top/assets"

if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bin/skyrig"
fi

shot="$top/build/skyrig.png"
"$top/scripts/with-xvfb.sh" bash -c '
  "$1/bin/skyrig" & pid=$!
  sleep 4
  # freeglut does not record its process id on the window, so look the window up by its title.
  id=
  for _ in $(seq 20); do
    id=$(xdotool search --onlyvisible --name "^Box2D Version" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.5
  done
  # Without a window manager the window may hang a pixel off the screen: put it in the corner.
  if [ -n "$id" ]; then xdotool windowmove --sync "$id" 0 0; sleep 0.5; import -window "$id" "$2"; else import -window root "$2"; fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
' _ "$build" "$shot"
echo "No X display: ran skyrig in Xvfb for a few seconds; screenshot saved as build/skyrig.png"
