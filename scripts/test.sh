#!/usr/bin/env bash
# Installs what the game needs, builds it and runs every test: once as built for play, then rides every map
# with the autopilot and plays the whole game through its screens (a minute or two each), and runs the tests
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz target briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"
"$root/build-test/app/quorvane" ride --all --autopilot
# The whole game through its screens: a new player to the last map, then a player who stopped at map 9 and
# comes back for a few more.
"$root/build-test/app/quorvane" play --autopilot --headless
returning="$(mktemp -d)"
trap 'rm -rf "$returning"' EXIT
"$root/build-test/app/quorvane" play --autopilot --headless --maps 8 --profile "$returning" >/dev/null
"$root/build-test/app/quorvane" play --autopilot --headless --maps 3 --profile "$returning" --seed 9
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
# Every loader's fuzz target, a few seconds each, from its seed corpus (and any crash found before).
"$root/scripts/fuzz.sh" 5
