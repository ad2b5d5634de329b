#!/usr/bin/env bash
# fuzz-smoke.sh: builds the libFuzzer targets with clang (ASan + UBSan) and runs
# each fuzz_<Name> for a short, bounded time over a temporary copy of its
# committed corpus fuzz/corpus/<Name>/. Fails when a target crashes.
#   FUZZ_SECONDS (default 10) and FUZZ_RUNS (default 200000) bound each run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
seconds=${FUZZ_SECONDS:-10}
runs=${FUZZ_RUNS:-200000}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
  -DQIMBA_BUILD_FUZZ=ON -DQIMBA_SANITIZE=ON -DQIMBA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz-smoke: no fuzz targets"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
for target in "${targets[@]}"; do
  [[ -x "$target" && -f "$target" ]] || continue
  name=${target##*/fuzz_}
  corpus="$work/corpus-$name"
  artifacts="$work/artifacts-$name/"
  mkdir -p "$corpus" "$artifacts"
  # The run adds inputs to its corpus: it works on a copy, never on the committed one.
  if [[ -d "fuzz/corpus/$name" ]]; then
    cp -R "fuzz/corpus/$name/." "$corpus/"
  fi
  echo "fuzz-smoke: $name for at most ${seconds}s / $runs runs"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
         -print_final_stats=0 -artifact_prefix="$artifacts" "$corpus" >"$work/log-$name" 2>&1; then
    tail -n 60 "$work/log-$name"
    mkdir -p "build/fuzz-crashes/$name"
    cp "$artifacts"* "build/fuzz-crashes/$name/" 2>/dev/null || true
    echo "fuzz-smoke: $name FAILED; inputs kept in build/fuzz-crashes/$name/"
    failed+=("$name")
  fi
done

if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzz-smoke: failing targets: ${failed[*]}"
  exit 1
fi
echo "fuzz-smoke: all targets passed"
