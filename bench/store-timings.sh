#!/usr/bin/env bash
# Times the job store (saving a job of 1,000 input files with 20 operations each, listing and
# reading back) on a file in a private temporary folder, and prints the figures. It builds
# the core libraries in release mode, then compiles bench/StoreTimings.cpp against them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build-release}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" --target quarlo_store >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -DNDEBUG -I"$root/src" "$root/bench/StoreTimings.cpp" -o "$out/store_timings" \
  "$dir/src/store/libquarlo_store.a" "$dir/src/model/libquarlo_model.a" \
  $(pkg-config --libs icu-i18n icu-uc sqlite3)
"$out/store_timings"
