#!/usr/bin/env bash
# Instructions per frame of the render benchmark's screens under callgrind, split into the rasteriser (the
# twin's triangles and spans), the painter (batching, damage, the backend) and the rest: the game's own work
# of a frame (scene update, interface, vector building, gathering renderers). Each function counts its own
# instructions; library helpers it calls out of line (a vector growing) count with the rest. Collection is on only inside
# the measured frames (MeasuredFrame), so starting the game and riding to the screen are not counted.
#
#   bench/callgrind_frame.sh [BUILD_DIR] [SCREEN...]      # default build-dev; Home Ride1 Victory
#   KEEP=DIR bench/callgrind_frame.sh ...                 # keep the callgrind files there (SCREEN.out)
#   KEEP=DIR AGAIN=1 bench/callgrind_frame.sh ...         # only count again what is kept there
set -euo pipefail
build="${1:-build-dev}"
shift || true
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(Home Ride1 Victory)
bench="$build/bench/render_bench"
out="${KEEP:-$(mktemp -d)}"
mkdir -p "$out"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$out"' EXIT
for screen in "${screens[@]}"; do
    log="$out/$screen.log"
    [ -n "${AGAIN:-}" ] || valgrind --tool=callgrind --callgrind-out-file="$out/$screen.out" --collect-atstart=no \
        --toggle-collect='*MeasuredFrame*' "$bench" --benchmark_filter="^BM_Screen/$screen/w:1280" \
        >"$log" 2>/dev/null
    frames=$(sed -n 's/.*iterations:\([0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$frames" ] || { echo "$screen: the benchmark did not run (see $log)"; continue; }
    callgrind_annotate --threshold=100 --auto=no "$out/$screen.out" 2>/dev/null | awk -v s="$screen" -v n="$frames" '
        /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1; next }
        /^ *[0-9,]+ +\(/ {
            ir = $1; gsub(",", "", ir)
            # By the function (its code may come from a header inlined into it).
            fn = $0; sub(/^ *[0-9,]+ +\([^)]*\) +/, "", fn); file = fn; sub(/:.*/, "", file); sub(/^[^:]*:/, "", fn)
            if (fn ~ /SoftwareRaster::|spans::/ || file ~ /software_raster|pixel_spans/) raster += ir
            else if (fn ~ /SdlPainter|WindowSurface|HeadlessScreen|ToSdl|sdl_painter|window_surface/) paint += ir
        }
        END {
            rest = total - raster - paint
            printf "%-12s %d frames: %6.2f M instructions a frame; rasteriser %6.2f M, painter %5.2f M, the rest %5.2f M\n",
                s, n, total / n / 1e6, raster / n / 1e6, paint / n / 1e6, rest / n / 1e6 }'
done
