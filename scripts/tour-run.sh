#!/usr/bin/env bash
# tour-run.sh --build DIR --out DIR [--depth 16|32]... [--live]
#
# Plays the demo's tour (examples/QimbaDemo/tour/NN-name.txt, in order) with
# the programs of an existing build: for each depth (default 16, then 32) the
# demo runs headless on a fresh virtual display in a private temporary
# folder, each script goes in with `QimbaDisplay play`, and once the demo has
# taken the input and its screen holds still, QimbaCaptureScreen captures it
# as OUT/<depth>bpp-NN-name.bmp, converted to .png beside it. At the end
# Escape ends the demo, which must exit with 0.
#
# --live also shows the display in QimbaSim (built in DIR) and lingers on
# each screen, for a user to watch. Exit codes: 0 done, 1 failed, 2 usage.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
tour_dir=$top/examples/QimbaDemo/tour

usage() {
  [[ -n "${1:-}" ]] && echo "tour-run.sh: $1" >&2
  echo "usage: tour-run.sh --build DIR --out DIR [--depth 16|32]... [--live]" >&2
  exit 2
}

fail() {
  echo "tour-run.sh: $*" >&2
  exit 1
}

build= out= live=0
depths=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --build) [[ $# -ge 2 ]] || usage "--build takes DIR"; build=$2; shift 2 ;;
    --out) [[ $# -ge 2 ]] || usage "--out takes DIR"; out=$2; shift 2 ;;
    --depth)
      [[ $# -ge 2 && ( $2 == 16 || $2 == 32 ) ]] || usage "--depth takes 16 or 32"
      depths+=("$2"); shift 2 ;;
    --live) live=1; shift ;;
    *) usage "unknown argument \"$1\"" ;;
  esac
done
[[ -n "$build" ]] || usage "--build DIR is missing"
[[ -n "$out" ]] || usage "--out DIR is missing"
[[ ${#depths[@]} -gt 0 ]] || depths=(16 32)
[[ -d "$build" ]] || fail "no build folder \"$build\""
build=$(cd "$build" && pwd)

display_tool=$build/tools/QimbaDisplay/QimbaDisplay
capture_tool=$build/tools/QimbaCaptureScreen/QimbaCaptureScreen
sim_tool=$build/tools/QimbaSim/QimbaSim
demo_files=$build/examples/QimbaDemo
needed=("$display_tool" "$capture_tool" "$demo_files/QimbaDemo")
[[ $live == 1 ]] && needed+=("$sim_tool")
for program in "${needed[@]}"; do
  [[ -x "$program" ]] || fail "$program is not built"
done
for folder in wnd wnd-800x480 skins; do
  [[ -d "$demo_files/$folder" ]] || fail "$demo_files/$folder is missing (the build copies it beside the demo)"
done
scripts=("$tour_dir"/[0-9][0-9]-*.txt)
[[ -f "${scripts[0]}" ]] || fail "no tour scripts in $tour_dir"

# Everything the run makes, the display file included, lives in a private
# folder that goes on any exit, with the processes started here.
work=$(mktemp -d "${TMPDIR:-/tmp}/qimba-tour.XXXXXX")
demo_pid= sim_pid=
cleanup() {
  local status=$? pid log
  for pid in $demo_pid $sim_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # After a failure the programs' logs stay, beside the screens.
  if ((status != 0)) && [[ -d "$out" ]]; then
    for log in "$work"/demo*/QimbaDemo.qimbalog "$work"/capture/*.qimbalog; do
      [[ -f "$log" ]] || continue
      cp "$log" "$out/$(basename "$(dirname "$log")")-$(basename "$log")"
      echo "tour-run.sh: kept $out/$(basename "$(dirname "$log")")-$(basename "$log") (read it with QimbaLog)" >&2
    done
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

export QIMBA_DISPLAY="virtual:$work/display"
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The capture tool writes its files beside itself: a copy of it in a folder
# of its own, without a qimba.xml, so that it captures at the display's depth.
mkdir "$work/capture"
cp "$capture_tool" "$work/capture/"

demo_alive() {
  [[ -n "$demo_pid" ]] && kill -0 "$demo_pid" 2>/dev/null
}

# capture FILE: the display now, as a BMP.
capture() {
  rm -f "$work"/capture/qimba_*.bmp
  "$work/capture/QimbaCaptureScreen" 1
  local shots=("$work"/capture/qimba_*.bmp)
  [[ -f "${shots[0]}" ]] || fail "QimbaCaptureScreen wrote no file"
  mv "${shots[0]}" "$1"
}

queue_waiting() {
  "$display_tool" info | sed -n 's/^input queue: \([0-9]*\) of .*/\1/p'
}

# settle BEFORE.bmp AFTER.bmp WHAT: waits until the demo has taken every
# event of the queue, its screen has changed from BEFORE, and it then holds
# still over four captures in a row (a transition paints a frame every 33 ms),
# and leaves that screen in AFTER.
settle() {
  local before=$1 after=$2 what=$3 deadline=$((SECONDS + 30)) still=0
  local now=$work/now.bmp next=$work/next.bmp
  while [[ "$(queue_waiting)" != 0 ]]; do
    demo_alive || fail "the demo ended during $what"
    ((SECONDS < deadline)) || fail "the demo did not read its input during $what"
    sleep 0.02
  done
  capture "$now"
  while cmp -s "$now" "$before"; do
    demo_alive || fail "the demo ended during $what"
    ((SECONDS < deadline)) || fail "the screen did not change during $what"
    sleep 0.05
    capture "$now"
  done
  while ((still < 4)); do
    ((SECONDS < deadline)) || fail "the screen did not hold still after $what"
    sleep 0.1
    capture "$next"
    if cmp -s "$next" "$now"; then
      still=$((still + 1))
    else
      still=0
      mv "$next" "$now"
    fi
  done
  mv "$now" "$after"
}

# tour DEPTH: the demo at that depth through every script.
tour() {
  local depth=$1 script name shot previous=$work/blank.bmp
  local demo=$work/demo$depth
  mkdir "$demo"
  cp "$demo_files/QimbaDemo" "$demo/"
  for folder in wnd wnd-800x480 skins; do ln -s "$demo_files/$folder" "$demo/$folder"; done
  cp "$top/examples/QimbaDemo/qimba$depth.xml" "$demo/qimba.xml"

  "$display_tool" create "480x272x$depth" >/dev/null
  capture "$previous"
  "$demo/QimbaDemo" &
  demo_pid=$!
  for script in "${scripts[@]}"; do
    name=$(basename "$script" .txt)
    "$display_tool" play "$script"
    shot=$out/${depth}bpp-$name.bmp
    settle "$previous" "$shot" "$name at $depth bits"
    previous=$shot
    [[ $live == 1 ]] && sleep 1.5
  done
  "$display_tool" key escape
  local code=0
  wait "$demo_pid" || code=$?
  demo_pid=
  ((code == 0)) || fail "the demo at $depth bits ended with $code"
}

if [[ $live == 1 ]]; then
  "$display_tool" create 480x272x16 >/dev/null
  "$sim_tool" --display "$QIMBA_DISPLAY" --scale 2 --title "Qimba tour" &
  sim_pid=$!
  # A moment for its window to open, then it must still be there.
  sleep 1
  kill -0 "$sim_pid" 2>/dev/null || fail "QimbaSim ended at once (it needs a desktop: is DISPLAY set?)"
fi

for depth in "${depths[@]}"; do
  rm -f "$out/${depth}bpp-"*.bmp "$out/${depth}bpp-"*.png
  tour "$depth"
done

pairs=()
for shot in "$out"/*bpp-*.bmp; do pairs+=("$shot" "${shot%.bmp}.png"); done
# Debian's interpreter: the one that has Pillow (python3-pil).
/usr/bin/python3 "$top/scripts/bmp-to-png.py" "${pairs[@]}"
echo "The tour's screens:"
ls -l "$out"/*bpp-*.png
