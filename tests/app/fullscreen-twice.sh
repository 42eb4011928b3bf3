#!/bin/bash
# Toggles fullscreen twice with F11 in a real window under xvfb-run, which runs no window
# manager: run with the tessel executable and two data folders. Both folders get the same
# start; the first run presses F11 twice early on, the second never does; each writes its
# frame at the same game time to shot.png in its folder. Waits on the program's own log
# lines for each change of size, not on a clock. Prints the runs' logs; exits 0 when both
# pictures were written and the first run's window grew to the display and came back.
# TESSEL_PRELOAD, when set, is the LD_PRELOAD of the tessel process alone.
tessel="$1"
toggled="$2"
plain="$3"
for data in "$toggled" "$plain"; do
    mkdir -p "$data"
    # The first run's terms panel is accepted by a short headless bot run.
    LD_PRELOAD="${TESSEL_PRELOAD:-}" "$tessel" --headless --autoplay --seed 1 --frames 90 --data-dir "$data" >/dev/null
done
shot=(--seed 5 --screenshot-seconds 3)
LD_PRELOAD="${TESSEL_PRELOAD:-}" "$tessel" "${shot[@]}" --screenshot "$plain/shot.png" --data-dir "$plain" \
    >"$plain/run.log" 2>&1 || { cat "$plain/run.log"; exit 4; }
log="$toggled/run.log"
LD_PRELOAD="${TESSEL_PRELOAD:-}" "$tessel" "${shot[@]}" --screenshot "$toggled/shot.png" --data-dir "$toggled" \
    >"$log" 2>&1 &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tessel$' | head -n 1)
if [ -z "$wid" ]; then
    kill "$pid"
    exit 3
fi
# Waits until the log has said "$1", while the program runs.
saw() {
    for _ in $(seq 200); do
        grep -q "$1" "$log" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
status=0
xdotool windowfocus --sync "$wid" key F11
saw "window: 1080 x 1920 pixels" || status=5
xdotool key F11
saw "window: 540 x 960 pixels" || status=6
wait "$pid" || status=7
cat "$log"
exit "$status"
