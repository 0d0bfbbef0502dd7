#!/usr/bin/env bash
# Installs what the game needs, builds it and runs every test: once as built for play, then rides every map
# with the autopilot and plays the whole game through its screens (a minute or two each), then builds it again
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer, runs the tests once more in that build
# and runs each fuzz target (built in the same tree) briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# Line tables only: backtraces keep their files and lines, and the build costs a quarter less. Both trees
# build eight sources as one (a unity build): the JSON library, the test framework and the engine's headers
# are compiled an eighth as often, which takes most of the processor time off the builds. A developer's own
# tree builds file by file.
"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"
# The tests of a real window (its first frame and the renderer taking over) on a private X server.
xvfb-run -a -s "-screen 0 1280x720x24" env -u SDL_VIDEODRIVER \
  ctest --test-dir "$root/build-test" --output-on-failure -R '^WindowFirstFrame\.'
"$root/build-test/app/quorvane" ride --all --autopilot
# The whole game through its screens: a new player to the last map, then a player who stopped at map 9 and
# comes back for a few more.
"$root/build-test/app/quorvane" play --autopilot --headless
returning="$(mktemp -d)"
trap 'rm -rf "$returning"' EXIT
"$root/build-test/app/quorvane" play --autopilot --headless --maps 8 --profile "$returning" >/dev/null
"$root/build-test/app/quorvane" play --autopilot --headless --maps 3 --profile "$returning" --seed 9
# One sanitizer tree for the tests and the fuzz targets alike.
CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-san" -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQV_SANITIZE=ON -DQV_FUZZ=ON -DQV_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-san" --output-on-failure -j "$jobs"
# Every loader's fuzz target, a few seconds each, from its seed corpus (and any crash found before).
QV_FUZZ_BUILD="$root/build-san" "$root/scripts/fuzz.sh" 5
