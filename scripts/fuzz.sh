#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/, or the tree QV_FUZZ_BUILD names) and runs each for a while:
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET...]      (default: 10 seconds, every target)
# A run starts from the target's seed corpus in fuzz/corpus/<target> and keeps what it discovers in a scratch
# folder, so the committed corpus stays small. An input that crashes is written into the seed corpus as
# crash-<hash>: commit it with the fix, and every later run tries it first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_template fuzz_map_document fuzz_scene_document fuzz_content_files
  fuzz_saved_record fuzz_stored_moment fuzz_inputs_file)
# QV_FUZZ_BUILD names a tree already configured with -DQV_FUZZ=ON (the test command's sanitizer tree);
# without it the targets get a tree of their own.
build="${QV_FUZZ_BUILD:-$root/build-fuzz}"
if ! grep -q "^QV_FUZZ:BOOL=ON" "$build/CMakeCache.txt" 2>/dev/null; then
  # Only the targets (and what they link): the program and the tools are built by the other trees.
  mkdir -p "$build"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
    -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >"$build/configure.log" || { cat "$build/configure.log"; exit 1; }
fi
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}" >/dev/null
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
for target in "${targets[@]}"; do
  found="$(mktemp -d)"
  scratch="$(mktemp -d)"  # the targets' own files, under TMPDIR
  seeds="$root/fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds}s"
  status=0
  TMPDIR="$scratch" "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$seeds/crash-" "$found" "$seeds" 2>"$found.log" || status=$?
  grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec|^#[0-9]+ *DONE" "$found.log" || true
  rm -rf "$found" "$scratch"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$found.log"
    rm -f "$found.log"
    echo "fuzz: $target found a crash; the input is in $seeds" >&2
    exit 1
  fi
  rm -f "$found.log"
done
