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
xdotool windowunmap --sync "$window"
sleep 2
xdotool windowmap --sync "$window"

for _ in $(seq 600); do  # a loaded machine, under the sanitizers, can take many seconds to draw again
    shown=$(sed -nE 's/.*shown again after ([0-9]+) frames undrawn in ([0-9.]+) s.*/\1 \2/p' "$data/log" | tail -n 1)
    [[ -n $shown ]] && break
    sleep 0.1
done
# The window was hidden for two seconds, of which the game must have left the most undrawn: it counts the time rather
# than the frames, which a loaded machine runs fewer of.
read -r undrawn seconds <<<"${shown:-0 0}"
((undrawn > 0)) && awk -v s="$seconds" 'BEGIN { exit !(s >= 1.5) }' || {
    echo "the hidden window was drawn: ${undrawn} frames left undrawn in ${seconds} s" >&2
    cat "$data/log" >&2
    exit 1
}
