#!/usr/bin/env bash
# Makes the README's pictures with the headless driver of a build (default build/release):
#   scripts/readme-pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
headless="$build/bin/skyrig-headless"
xvfb=scripts/with-xvfb.sh
if [ -z "${DISPLAY:-}" ]; then run=("$xvfb"); else run=(); fi

# Ten seconds of cycling through the static targets.
"${run[@]}" "$headless" --dir assets --steps 600 --keys a@0 --png docs/skyrig.png
# Every Draw switch on, a bomb in the air.
switches=()
for s in drawShapes drawJoints drawAABBs drawContactPoints drawContactNormals \
         drawFrictionImpulse drawCOMs drawStats drawProfile; do
    switches+=(--set "$s=1")
done
"${run[@]}" "$headless" --dir assets --steps 300 --keys a@0,space@280 "${switches[@]}" \
    --png docs/skyrig-draw.png
# The help box over the demo, cycling.
"${run[@]}" "$headless" --dir assets --steps 120 --keys a@0,F1@0 --png docs/skyrig-help.png
# The buggy's chassis selected with a click: its outline and the Body window.
"${run[@]}" "$headless" --steps 90 --click 258,503@50 --png docs/skyrig-select.png \
    assets/scenes/buggy.json
# The sample scenes after three seconds, their world area at half size.
mkdir -p docs/scenes
for scene in assets/scenes/*.json; do
    name=$(basename "$scene" .json)
    "${run[@]}" "$headless" --steps 180 --png "docs/scenes/$name.png" "$scene"
    convert "docs/scenes/$name.png" -crop 804x768+0+0 +repage -resize 50% "docs/scenes/$name.png"
done
echo "wrote docs/skyrig.png, docs/skyrig-draw.png, docs/skyrig-help.png, docs/skyrig-select.png and docs/scenes/*.png"
