#!/usr/bin/env bash
# Instructions a frame of the idle home screen as the window draws it (render_bench's BM_IdleHome at
# 1280×720: the twin drawing each frame only where it changed), under callgrind: the whole frame of the
# game, and of it the painter's end of frame (comparing the frame with the last, finding where it changed,
# rasterising there). Collection is on only inside the measured frames, so starting the game is not counted.
#
#   bench/callgrind_home.sh [BUILD_DIR]      # default build-dev
set -euo pipefail
build="${1:-build-dev}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$out/home.out" \
    --collect-atstart=no --toggle-collect='*IdleHomeFrame*' "$build/bench/render_bench" \
    --benchmark_filter='BM_IdleHome/w:1280' --benchmark_format=json >"$out/bench.json" 2>/dev/null
frames=$(sed -n 's/.*"iterations": \([0-9]*\).*/\1/p' "$out/bench.json" | head -n 1)
callgrind_annotate --inclusive=yes "$out/home.out" >"$out/annotated.txt" 2>/dev/null
total=$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}' "$out/annotated.txt")
painter=$(awk '/qv::SdlPainter::EndFrame\(\)/ {gsub(",", "", $1); print $1; exit}' "$out/annotated.txt")
echo "frame: $((total / frames)) instructions; painter's end of frame: $((painter / frames)) (over $frames frames)"
