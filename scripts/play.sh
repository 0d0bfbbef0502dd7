#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it: in a window when there is a display,
# headless otherwise. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/app/quorvane" "$@"
else
  echo "No display found: running headless." >&2
  exec "$root/build/app/quorvane" --headless --seconds 10 "$@"
fi
