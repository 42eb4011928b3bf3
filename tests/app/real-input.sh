#!/bin/bash
# Plays one drag in a real window: run under xvfb-run with the tessel executable and a data
# folder as arguments. The program runs on its own clock, so the script waits for its
# window, then for the start layout to land, then drags; it drags twice in case the first
# came before the cube was ready. Prints the program's output; exits with its status.
# TESSEL_PRELOAD, when set, is the LD_PRELOAD of the tessel process alone.
tessel="$1"
data="$2"
LD_PRELOAD="${TESSEL_PRELOAD:-}" "$tessel" --seconds 9 --data-dir "$data" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tessel$' | head -n 1)
if [ -z "$wid" ]; then
    kill "$pid"
    exit 3
fi
for attempt in 1 2; do
    sleep 3
    xdotool mousemove --window "$wid" 270 820 mousedown 1 sleep 0.1 \
        mousemove_relative -- 40 -10 sleep 0.1 mousemove_relative -- 40 -10 sleep 0.1 mouseup 1
done
wait "$pid"
