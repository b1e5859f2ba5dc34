#!/usr/bin/env bash
# With nothing selected the world looks exactly as it did before bodies could be selected: the
# world area of the demo and of a sample scene after two seconds, pixel for pixel, against
# pictures the program made then (tests/e2e/unselected/*-world.png, made again once pictures were
# drawn in batches, whose meshes placed on the CPU moved 9 and 4 pixels by one step of 255). The
# panel beside it is left out: it gained switches of its own; so is the timeline bar along the
# world area's bottom edge (its 23 rows). Run under scripts/with-xvfb.sh.
set -euo pipefail
: "${SKYRIG_SOURCE_DIR:?}" "${SKYRIG_BIN_DIR:?}"
expected="$SKYRIG_SOURCE_DIR/tests/e2e/unselected"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$SKYRIG_SOURCE_DIR"

check() {
    local name=$1
    shift
    "$SKYRIG_BIN_DIR/skyrig-headless" --steps 120 --png "$work/$name.png" "$@"
    convert "$work/$name.png" -crop 804x745+0+0 +repage "$work/$name-world.png"
    convert "$expected/$name-world.png" -crop 804x745+0+0 +repage "$work/$name-expected.png"
    # compare prints the count of differing pixels on standard error; its status is 1 when some
    # differ.
    local differing
    differing=$(compare -metric AE "$work/$name-expected.png" "$work/$name-world.png" null: 2>&1 ||
        true)
    if [ "$differing" != "0" ]; then
        echo "FAIL: $name: $differing pixels of the world area differ" >&2
        return 1
    fi
    echo "ok: $name"
}

check demo --dir assets --keys a@0
check buggy assets/scenes/buggy.json
