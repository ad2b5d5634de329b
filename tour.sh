#!/usr/bin/env bash
# The main job: installs what a fresh Debian machine lacks, builds the demo
# and the tools it needs (Release), and plays the demo's scripted tour at 16
# and 32 bits on a private virtual display, capturing its key screens into
# build/tour/ as PNG files (scripts/tour-run.sh). --live also shows the tour
# in the desktop simulator, QimbaSim.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

live=()
case "${1:-}" in
  "") ;;
  --live) live=(--live) ;;
  *) echo "usage: ./tour.sh [--live]" >&2; exit 2 ;;
esac

scripts/ensure-packages.sh scripts/packages.d/*.txt

build=$top/build/release
targets=(QimbaDemo QimbaDemoFiles QimbaDisplay QimbaCaptureScreen)
[[ ${#live[@]} -gt 0 ]] && targets+=(QimbaSim)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIMBA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

exec scripts/tour-run.sh --build "$build" --out "$top/build/tour" "${live[@]}"
