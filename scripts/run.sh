#!/usr/bin/env bash
# Starts the demo in the folder that holds the scene and its pictures. Without an X display it
# runs the demo through the headless driver in a private Xvfb (600 frames, 10 simulated seconds,
# flying the loop of static targets) and saves the whole window as build/skyrig.png instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build/release}" && pwd)
cd "$top/assets"

if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bin/skyrig"
fi

mkdir -p "$top/build"
shot="$top/build/skyrig.png"
"$top/scripts/with-xvfb.sh" "$build/bin/skyrig-headless" --dir "$top/assets" --steps 600 \
  --keys a@0 --png "$shot"
echo "No X display: ran the demo for 600 frames in Xvfb; picture saved as build/skyrig.png"
