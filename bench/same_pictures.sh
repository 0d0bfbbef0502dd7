#!/usr/bin/env bash
# Whether two builds draw the same pictures: every bench screen of render_bench (the home screen, the map
# pages, the victory screen, rides of maps 1, 29 and 76) at both sizes, every 20th of its measured frames and
# its last, drawn by each build's headless twin and compared pixel by pixel. For a change to the rasteriser
# that is meant to leave the pictures as they were.
#
#   bench/same_pictures.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [FILTER]    # e.g. FILTER=Ride1/w:1280
set -euo pipefail
before="$1" after="$2" filter="${3:-}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy QV_RENDER_BENCH_SHOTS_EVERY=20
for side in before after; do
    dir="$before"
    [ "$side" = after ] && dir="$after"
    mkdir -p "$out/$side" "$out/$side-home"
    XDG_DATA_HOME="$out/$side-home" XDG_STATE_HOME="$out/$side-home" XDG_CONFIG_HOME="$out/$side-home" \
        XDG_CACHE_HOME="$out/$side-home" QV_RENDER_BENCH_SHOTS="$out/$side" \
        "$dir/bench/render_bench" --benchmark_filter="BM_Screen/$filter" >/dev/null 2>&1
done
pictures=0 differing=0
for picture in "$out"/before/*.png; do
    name="$(basename "$picture")"
    pictures=$((pictures + 1))
    if [ ! -f "$out/after/$name" ]; then
        echo "$name: not drawn by the after build"
        differing=$((differing + 1))
        continue
    fi
    pixels="$(compare -metric AE "$picture" "$out/after/$name" null: 2>&1 || true)"
    if [ "$pixels" != 0 ]; then
        echo "$name: $pixels pixels differ"
        differing=$((differing + 1))
    fi
done
echo "$pictures pictures, $differing differing"
[ "$pictures" -gt 0 ] && [ "$differing" -eq 0 ]
