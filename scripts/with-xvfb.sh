#!/usr/bin/env bash
# Runs a command inside a private Xvfb server (Mesa's software GL), so that tests which need a
# display can run side by side and never touch the user's desktop.
# Usage: with-xvfb.sh [--size WxHxD] command [args...]
set -uo pipefail
size=1280x1024x24
if [ "${1:-}" = "--size" ]; then size=$2; shift 2; fi

fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset +extension GLX 3>"$fifo_dir/fd" 2>"$fifo_dir/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display_number <"$fifo_dir/fd" || { echo "with-xvfb: Xvfb did not start" >&2; cat "$fifo_dir/xvfb.log" >&2; kill "$xvfb_pid" 2>/dev/null; exit 1; }

export DISPLAY=":$display_number"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
