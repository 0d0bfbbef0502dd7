#!/usr/bin/env bash
# The game in a real window under Xvfb (Mesa's software GL), as a player runs it: the processor time of the
# game's own threads and of the whole process (with the GL rasteriser's threads), the anonymous memory, and
# how long after the start the first picture shows. Three cases: the idle home screen of a returning player,
# a new player's start (a fresh profile: the game goes from home into map 1's first ride), and riding (the
# play-through autopilot playing maps in the window at normal speed; it logs no first picture). Each is measured as a
# player on this machine gets it (on a GL that rasterises on the processor the game draws the window with
# its own rasteriser), then again on GL by name (home-gl, riding-gl): the game as a machine with a graphics
# card runs it, Mesa's threads standing in for the card.
#
#   bench/window_measure.sh [BUILD_DIR] [DISPLAY_NUMBER]      # default build-dev, 98
#   REPEAT=3 bench/window_measure.sh ...                      # each case three times (a loaded machine)
#
# Processor time comes from /proc/PID/task/*/stat over a 10 s window after a warm-up; threads named
# llvmpipe-* are Mesa's rasteriser, everything else is the game's own (the game's own rasteriser too, where
# it draws the window instead of a GL that runs on the processor). Needs Xvfb (installed with apt-get
# when missing, as root).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-dev}"
display="${2:-98}"
game="$build/app/quorvane"
warmup=6
window=10

if ! command -v Xvfb >/dev/null; then
    apt-get update -qq && apt-get install -y -qq xvfb >/dev/null
fi
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
if ! [ -e "/tmp/.X11-unix/X$display" ]; then
    Xvfb ":$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
fi
export DISPLAY=":$display"

ticks=$(getconf CLK_TCK)
# utime + stime of every thread, split into the game's own and Mesa's: "own all".
cpu_ticks() {
    local pid=$1 own=0 all=0 t comm fields
    for t in /proc/"$pid"/task/*; do
        comm=$(cat "$t/comm" 2>/dev/null) || continue
        fields=$(sed 's/.*) //' "$t/stat" 2>/dev/null) || continue
        set -- $fields
        local used=$(( ${12} + ${13} ))
        all=$((all + used))
        case "$comm" in llvmpipe*) ;; *) own=$((own + used)) ;; esac
    done
    echo "$own $all"
}

measure() {  # name, then the command line
    local name=$1
    shift
    local log="$work/$name.log"
    "$@" >"$log" 2>&1 &
    local pid=$!
    sleep "$warmup"
    read -r own0 all0 < <(cpu_ticks "$pid")
    local anon_peak=0
    for _ in $(seq "$window"); do
        sleep 1
        local anon
        anon=$(awk '/RssAnon/ {print $2}' /proc/"$pid"/status 2>/dev/null || echo 0)
        [ "$anon" -gt "$anon_peak" ] && anon_peak=$anon
    done
    read -r own1 all1 < <(cpu_ticks "$pid")
    local hwm
    hwm=$(awk '/VmHWM/ {print $2}' /proc/"$pid"/status)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local first
    first=$(sed -n 's/.*First picture on the screen \([0-9.]*\) s.*/\1 s/p' "$log" | head -n 1)
    [ -n "$first" ] || first="(not logged)"
    # What drew the window: the game's own rasteriser, or the GL renderer it kept.
    local drawer
    if grep -q "Window drawn by the game's own rasteriser" "$log"; then
        drawer="the game's own rasteriser"
    else
        drawer=$(sed -n 's/.*Window renderer: \([^,]*\).*/GL (\1)/p' "$log" | head -n 1)
        [ -n "$drawer" ] || drawer="(not logged)"
    fi
    awk -v n="$name" -v o=$((own1 - own0)) -v a=$((all1 - all0)) -v t="$ticks" -v w="$window" \
        -v anon="$anon_peak" -v hwm="$hwm" -v first="$first" -v drawer="$drawer" 'BEGIN {
        printf "%-9s game threads %5.1f %% of a core, whole process %5.1f %%, anonymous %5.1f MB, peak RSS %5.1f MB, first picture after %s, drawn by %s\n",
            n, 100 * o / t / w, 100 * a / t / w, anon / 1024, hwm / 1024, first, drawer }'
}

# A returning player (two maps played through the screens) starts on the home screen.
profile="$work/profile"
"$game" play --autopilot --maps 2 --straight --headless --profile "$profile" >/dev/null 2>&1
for _ in $(seq "${REPEAT:-1}"); do
    measure home "$game" --profile "$profile" --seconds $((warmup + window + 5))
    rm -rf "$work/fresh"
    measure fresh "$game" --profile "$work/fresh" --seconds $((warmup + window + 5))
    rm -rf "$work/riding"
    measure riding "$game" play --autopilot --maps 3 --straight --profile "$work/riding"
    SDL_RENDER_DRIVER=opengl measure home-gl "$game" --profile "$profile" --seconds $((warmup + window + 5))
    rm -rf "$work/riding"
    SDL_RENDER_DRIVER=opengl measure riding-gl "$game" play --autopilot --maps 3 --straight --profile "$work/riding"
done
