#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when any is missing, and makes
# sure the Dear ImGui backend sources are at hand. Does nothing when all is there.
#   scripts/setup.sh          what the programs need (`make run`)
#   scripts/setup.sh --test   that and what the tests, benchmarks and fuzzers need
set -euo pipefail

# Xvfb and the Mesa drivers belong here: without a display `make run` runs the demo in Xvfb.
packages=(
  build-essential cmake pkg-config
  libbox2d-dev libjsoncpp-dev freeglut3-dev libgl-dev libglu1-mesa-dev libimgui-dev libstb-dev
  libpng-dev libjpeg62-turbo-dev rapidjson-dev
  xvfb xauth libgl1-mesa-dri
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xdotool imagemagick x11-utils
  clang-14 libclang-rt-14-dev
)
case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The GLUT and OpenGL2 backends of Dear ImGui ship as sources under /usr/share/doc, which minimal
# images may strip; then unpack them from the package into the build folder.
backend_dir=/usr/share/doc/libimgui-dev/examples/backends
if [ ! -f "$backend_dir/imgui_impl_glut.cpp" ] || [ ! -f "$backend_dir/imgui_impl_opengl2.cpp" ]; then
  top=$(cd "$(dirname "$0")/.." && pwd)
  dest="$top/build/imgui-backends"
  if [ ! -f "$dest/imgui_impl_glut.cpp" ]; then
    echo "setup: unpacking the Dear ImGui backends into $dest"
    tmp=$(mktemp -d)
    (cd "$tmp" && apt-get download libimgui-dev >/dev/null && dpkg-deb -x libimgui-dev_*.deb x)
    mkdir -p "$dest"
    cp "$tmp"/x/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_{glut,opengl2}.cpp "$dest/"
    rm -rf "$tmp"
  fi
fi
