#!/usr/bin/env bash
# Start-up and peak memory of the game against a bare SDL2 + GL program (bench/BareWindow.cpp)
# under one Xvfb server with Mesa's software rasteriser.
#
#   bench/startup.sh [RUNS]     # RUNS runs of each (default 15), then the memory runs
#
# Start-up: the wall time from starting a program to its first presented frame. A library
# preloaded into both (bench/FirstFrameExit.cpp) ends the process as soon as the first
# SDL_GL_SwapWindow has been drawn, so both are cut at the same point. The game starts with
# a fresh data folder each time, as a new player's does; the two take turns, so that the
# machine's load falls on both alike. Printed: median, lowest and highest of each, and the
# ratio of the medians.
# Memory: the peak resident size (/usr/bin/time -v) of 600 windowed frames of each and of a
# 120 s headless bot run.
# The game gets SDL's "disk" audio driver writing to /dev/null: an output that is heard as
# far as the game can tell, so that it does all its sound work (under Xvfb there is usually
# no sound device, and without one the game synthesises nothing).
# TESSEL_EXE and BARE_EXE name other executables to measure (an older build, say).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--inside" ]; then
  scripts/setup
  cmake --preset release >/dev/null
  cmake --build --preset release -j 8 --target tessel tessel_bare_window tessel_first_frame_exit >/dev/null
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" --inside "${1:-15}"
fi
runs=$2
game=${TESSEL_EXE:-build/release/app/tessel}
bare=${BARE_EXE:-build/release/bench/tessel_bare_window}
first_frame_exit=$PWD/build/release/bench/libtessel_first_frame_exit.so
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Milliseconds from starting the command given to its first presented frame.
wall_ms() {
  local start=$EPOCHREALTIME
  if ! LD_PRELOAD=$first_frame_exit "$@" >/dev/null 2>&1; then
    echo "startup: $1 failed before presenting a frame" >&2
    return 1
  fi
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) / 1000 ))
}

# "median low high" of the numbers given.
summary() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'
}

# Peak resident size in MB of the command given.
peak_mb() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident set size/ { printf "%.0f\n", $6 / 1024 }'
}

# One unmeasured run of each first, so that both start from warm file caches.
wall_ms "$bare" >/dev/null
wall_ms "$game" --data-dir "$scratch/warm" >/dev/null
bare_times=()
game_times=()
for ((i = 0; i < runs; ++i)); do
  data="$scratch/run$i"
  if (( i % 2 == 0 )); then
    bare_times+=("$(wall_ms "$bare")")
    game_times+=("$(wall_ms "$game" --data-dir "$data")")
  else
    game_times+=("$(wall_ms "$game" --data-dir "$data")")
    bare_times+=("$(wall_ms "$bare")")
  fi
done
read -r bare_median bare_low bare_high < <(summary "${bare_times[@]}")
read -r game_median game_low game_high < <(summary "${game_times[@]}")
echo "first frame, $runs runs each: bare $bare_median ms ($bare_low-$bare_high), game $game_median ms ($game_low-$game_high)"
awk -v g="$game_median" -v b="$bare_median" 'BEGIN { printf "start-up ratio: %.2f\n", g / b }'

bare_peak=$(peak_mb "$bare" 600)
game_peak=$(peak_mb "$game" --frames 600 --data-dir "$scratch/memory")
headless_peak=$(peak_mb "$game" --headless --autoplay --seed 7 --seconds 120 --data-dir "$scratch/headless")
echo "peak memory: bare 600 frames $bare_peak MB, game 600 frames $game_peak MB (+$((game_peak - bare_peak)) MB), headless bot 120 s $headless_peak MB"
