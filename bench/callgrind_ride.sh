#!/usr/bin/env bash
# Instructions per fixed step of the stunt-run ride, the game beside its raw Box2D replica, under callgrind.
# Collection is on only inside the stepping loops (RideStepsGame / RideStepsRaw), so loading the bike's
# template and building either world is not counted.
#
#   bench/callgrind_ride.sh [BUILD_DIR]      # default build-dev
set -euo pipefail
build="${1:-build-dev}"
bench="$build/bench/bike_ride_bench"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for side in game raw; do
    case $side in game) fn='*RideStepsGame*' ;; raw) fn='*RideStepsRaw*' ;; esac
    steps=$(valgrind --tool=callgrind --callgrind-out-file="$out/$side.out" --collect-atstart=no \
        --toggle-collect="$fn" "$bench" --only=$side 2>/dev/null | awk '{print $2}')
    ir=$(callgrind_annotate "$out/$side.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    echo "$side: $ir instructions over $steps fixed steps, $((ir / steps)) per step"
done
