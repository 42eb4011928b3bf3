#!/bin/bash
# Plays drags in a real window: run under xvfb-run with the tessel executable and a data
# folder as arguments. The program runs on its own clock (and a loaded machine makes its
# start slow), so the script waits for its window, then drags again every 1.5 s until the
# program has ended; every drag made before the cube is ready is simply not a launch.
# Prints the program's output; exits with its status.
# TESSEL_PRELOAD, when set, is the LD_PRELOAD of the tessel process alone.
tessel="$1"
data="$2"
# The first run's terms panel is accepted by a short headless bot run.
LD_PRELOAD="${TESSEL_PRELOAD:-}" "$tessel" --headless --autoplay --seed 1 --frames 90 --data-dir "$data" >/dev/null
LD_PRELOAD="${TESSEL_PRELOAD:-}" "$tessel" --seconds 12 --data-dir "$data" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tessel$' | head -n 1)
if [ -z "$wid" ]; then
    kill "$pid"
    exit 3
fi
while kill -0 "$pid" 2>/dev/null; do
    sleep 1.5
    xdotool mousemove --window "$wid" 270 820 mousedown 1 sleep 0.1 \
        mousemove_relative -- 40 -10 sleep 0.1 mousemove_relative -- 40 -10 sleep 0.1 mouseup 1 2>/dev/null
done
wait "$pid"
