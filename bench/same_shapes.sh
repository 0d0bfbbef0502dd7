#!/usr/bin/env bash
# Whether two checkouts' rasterisers draw the same pixels for shapes at random (bench/raster_shapes.cpp,
# built against each one's software_raster.cpp, pixel_spans.cpp and kept_picture.cpp where it has one): the
# untextured paths' check, beside bench/same_pictures.sh for the game's own screens.
#
#   bench/same_shapes.sh BEFORE_CHECKOUT AFTER_CHECKOUT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for side in before after; do
    tree="$1"
    [ "$side" = after ] && tree="$2"
    "${CXX:-c++}" -O2 -std=c++20 -I"$tree/engine/src" -I"$tree/engine/include" -isystem /usr/include/SDL2 \
        "$root/bench/raster_shapes.cpp" "$tree/engine/src/platform/software_raster.cpp" \
        "$tree/engine/src/platform/pixel_spans.cpp" \
        $(ls "$tree/engine/src/platform/kept_picture.cpp" 2>/dev/null) -lSDL2 -o "$out/$side"
    "$out/$side" "$out/$side.pixels"
done
if cmp -s "$out/before.pixels" "$out/after.pixels"; then
    echo "the same pixels"
else
    echo "the pixels differ: $(cmp -l "$out/before.pixels" "$out/after.pixels" | wc -l) bytes"
    exit 1
fi
