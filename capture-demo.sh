#!/usr/bin/env bash
# The main job: builds the tools (Release), makes a virtual display, shows the
# sample images on it, captures the screen three times with QimbaCaptureScreen
# and lists the files it wrote. Installs what a fresh Debian machine lacks.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

scripts/ensure-packages.sh scripts/packages.d/*.txt

build=$top/build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIMBA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target QimbaDisplay QimbaShow QimbaCaptureScreen

demo=$top/build/demo
rm -rf "$demo"
mkdir -p "$demo"
# The capture tool writes beside its executable, so it runs from the demo folder.
cp "$build/tools/QimbaCaptureScreen/QimbaCaptureScreen" "$demo/"

export QIMBA_DISPLAY="virtual:$demo/display"
"$build/tools/QimbaDisplay/QimbaDisplay" create 480x272x16
"$build/tools/QimbaShow/QimbaShow" examples/images/sample.bmp
"$build/tools/QimbaShow/QimbaShow" examples/images/badge.bmp 360 150
"$build/tools/QimbaDisplay/QimbaDisplay" info

"$demo/QimbaCaptureScreen" 3
echo "Captured:"
ls -l "$demo"/qimba_*.bmp
