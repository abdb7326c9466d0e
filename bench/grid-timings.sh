#!/usr/bin/env bash
# Times the clipboard workspace and the Clipboard Data window on a 100 MB, one-million-line
# clipboard text (split, transpose, move, merge, join and their undo; then the window's
# refresh, split, scroll, operations and undo) and prints the figures. It builds the
# benchmark in release mode with the desktop layer, in a folder of its own; the window runs
# on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build-release-gui}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" --target grid_timings >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$dir/bench/grid_timings"
