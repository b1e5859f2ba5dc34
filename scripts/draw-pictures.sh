#!/usr/bin/env bash
# Pictures of everything the renderer draws, for comparing two builds pixel by pixel: the demo
# after 600 frames (as it starts, with a bomb, with each Draw switch on alone and with all of
# them), every sample scene after 180 frames (as it starts and with every Draw switch), and
# pyramids of boxes without and with pictures. Needs a display (run it under with-xvfb.sh).
# Usage: draw-pictures.sh BUILD_BIN_DIR OUT_DIR
# Compare two sets with: compare -metric AE BEFORE/x.png AFTER/x.png diff.png
set -euo pipefail
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
headless="$bin/skyrig-headless"

switches=(drawShapes drawJoints drawAABBs drawContactPoints drawContactNormals drawContactImpulse
          drawFrictionImpulse drawCOMs drawStats drawProfile)
all=()
for s in "${switches[@]}"; do all+=(--set "$s=1"); done
# Normals and impulses are drawn at the contact points, so those switches need the points too.
with_points() { case $1 in drawContact?*|drawFriction*) echo "--set drawContactPoints=1";; esac; }

cd "$root/assets"
"$headless" --steps 600 --png "$out/demo.png"
"$headless" --steps 600 --keys space@300 --png "$out/demo-bomb.png"
for s in "${switches[@]}"; do
    # shellcheck disable=SC2046
    "$headless" --steps 600 --keys space@300 --set "$s=1" $(with_points "$s") --png "$out/demo-$s.png"
done
"$headless" --steps 600 --keys space@300 "${all[@]}" --png "$out/demo-all.png"

for scene in "$root"/assets/scenes/*.json; do
    name=$(basename "$scene" .json)
    "$headless" --steps 180 --png "$out/scene-$name.png" "$scene"
    "$headless" --steps 180 "${all[@]}" --png "$out/scene-$name-all.png" "$scene"
done

if [ -x "$bin/bench_draw" ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    cp "$root/assets/crate.bmp" "$tmp/"
    "$bin/bench_draw" --write-pyramid 300 "$tmp/pyramid.json"
    "$bin/bench_draw" --write-pyramid 300 "$tmp/pyramid-picture.json" crate.bmp
    "$headless" --steps 60 --png "$out/pyramid.png" "$tmp/pyramid.json"
    "$headless" --steps 60 --png "$out/pyramid-picture.png" "$tmp/pyramid-picture.json"
    "$headless" --steps 60 "${all[@]}" --png "$out/pyramid-all.png" "$tmp/pyramid.json"
fi
