#!/bin/bash
# Hides the game's window as a minimise would, under xvfb-run: starts the tessel executable
# on the data folder given, waits for its window, unmaps it, waits until the program says
# it paused, and then kills it with SIGKILL, so that only the save of the pause can have
# stored the game. Prints the program's output; exits 0 when the pause was seen.
# TESSEL_PRELOAD, when set, is the LD_PRELOAD of the tessel process alone.
tessel="$1"
data="$2"
log="$data/run.log"
LD_PRELOAD="${TESSEL_PRELOAD:-}" "$tessel" --seconds 120 --data-dir "$data" >"$log" 2>&1 &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tessel$' | head -n 1)
if [ -z "$wid" ]; then
    kill -9 "$pid"
    cat "$log"
    exit 3
fi
# The game scene is up once the session has said how the game begins.
for _ in $(seq 300); do
    grep -q "The saved game continues\|A new game starts" "$log" && break
    sleep 0.1
done
xdotool windowunmap "$wid"
status=4
for _ in $(seq 300); do
    if grep -q "Paused in the background" "$log"; then
        status=0
        break
    fi
    sleep 0.1
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
cat "$log"
exit "$status"
