#!/usr/bin/env bash
# Starts the demo in the folder that holds the scene and its pictures; with --scenes, opens the
# sample scenes too (a row each, starting on the first). Without an X display it runs the demo (or
# the first sample scene) through the headless driver in a private Xvfb (600 frames, 10 simulated
# seconds) and saves the whole window as build/skyrig.png instead.
#   scripts/run.sh [BUILD_DIR] [--scenes]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_arg=${1:-$top/build/release}
scenes=()
if [ "${2:-}" = "--scenes" ]; then scenes=("$top"/assets/scenes/*.json); fi
build=$(cd "$build_arg" && pwd)
cd "$top/assets"

if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bin/skyrig" "${scenes[@]}"
fi

if [ ${#scenes[@]} -gt 0 ]; then
  mkdir -p "$top/build"
  "$top/scripts/with-xvfb.sh" "$build/bin/skyrig-headless" --steps 600 \
    --png "$top/build/skyrig.png" "${scenes[@]}"
  echo "No X display: ran the first sample scene for 600 frames in Xvfb; picture saved as build/skyrig.png"
  exit 0
fi

mkdir -p "$top/build"
shot="$top/build/skyrig.png"
"$top/scripts/with-xvfb.sh" "$build/bin/skyrig-headless" --dir "$top/assets" --steps 600 \
  --keys a@0 --png "$shot"
echo "No X display: ran the demo for 600 frames in Xvfb; picture saved as build/skyrig.png"
