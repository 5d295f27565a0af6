#!/usr/bin/env bash
# Hides the real window under Xvfb for two seconds: the game must draw nothing meanwhile, and say how many frames it
# left undrawn, and for how long, once the window is back.
set -eu
build=$1
[[ ${2:-} == inside ]] || exec xvfb-run -a -s "-screen 0 600x1000x24" "$0" "$build" inside

data=$(mktemp -d)
KINGDOM_VERBOSE=1 "$build/kingdom" --locale en --size 375x667 --scenario veteran --data-dir "$data" 2>"$data/log" &
game=$!
trap 'kill $game 2>/dev/null || true; rm -rf "$data"' EXIT

window=$(timeout 120 xdotool search --sync --onlyvisible --name Kingdom | head -n 1)
sleep 1

# waitFor PATTERN REPLACEMENT: the last line of the log that matches, replaced, waiting as long as a loaded machine
# under the sanitizers may take to run a frame.
waitFor() {
    local found
    for _ in $(seq 1200); do
        found=$(sed -nE "s/$1/$2/p" "$data/log" | tail -n 1)
        [[ -n $found ]] && break
        sleep 0.1
    done
    echo "$found"
}

xdotool windowunmap --sync "$window"
# Hidden for two seconds from the frame that finds it hidden, so that a frame running long cannot pass over it.
[[ -n $(waitFor '.*(The window is hidden).*' '\1') ]] || {
    echo "the game never found its window hidden" >&2
    cat "$data/log" >&2
    exit 1
}
sleep 2
xdotool windowmap --sync "$window"

read -r undrawn seconds <<<"$(waitFor '.*shown again after ([0-9]+) frames undrawn in ([0-9.]+) s.*' '\1 \2')"
# The game must have left those two seconds undrawn. It counts the time as well as the frames, since a loaded machine
# runs fewer of them.
((${undrawn:-0} > 0)) && awk -v s="${seconds:-0}" 'BEGIN { exit !(s >= 1.5) }' || {
    echo "the hidden window was drawn: ${undrawn:-no} frames left undrawn in ${seconds:-no} s" >&2
    cat "$data/log" >&2
    exit 1
}
