#!/usr/bin/env bash
# Times the clipboard workspace on a 100 MB, one-million-line clipboard text (split,
# transpose, move, merge, join and their undo) and prints the figures. It builds the core
# libraries in release mode, then compiles bench/GridTimings.cpp against them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build-release}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARLO_BUILD_GUI=OFF >/dev/null
fi
cmake --build "$dir" --target quarlo_clipboard >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -DNDEBUG -I"$root/src" "$root/bench/GridTimings.cpp" -o "$out/grid_timings" \
  "$dir/src/clipboard/libquarlo_clipboard.a" "$dir/src/model/libquarlo_model.a" \
  $(pkg-config --libs icu-i18n icu-uc)
"$out/grid_timings"
