#!/usr/bin/env bash
# Opens the real window under Xvfb and clicks the player's head on the home screen with the X server's mouse.
# The toast that follows is seen in the window's pixels.
set -eu
build=$1
[[ ${2:-} == inside ]] || exec xvfb-run -a -s "-screen 0 600x1000x24" "$0" "$build" inside

data=$(mktemp -d)
"$build/kingdom" --locale en --size 375x667 --scenario veteran --data-dir "$data" 2>"$data/errors" &
game=$!
trap 'kill $game 2>/dev/null || true; cat "$data/errors" >&2; rm -rf "$data"' EXIT

# Where the head is, in window pixels: half of design points, from the top.
read -r x y < <(echo "dump -" | "$build/drive" --scenario veteran - |
    sed -nE 's/.*"path":"HomeView[^"]*\/greet","rect":\[([^]]*)\].*/\1/p' |
    awk -F, '{ printf "%d %d\n", ($1 + $3 / 2) / 2, 667 - ($2 + $4 / 2) / 2 }')

window=$(timeout 120 xdotool search --sync --onlyvisible --name Kingdom | head -n 1)

# The share of dark pixels, in percent, in the strip in which a toast appears.
darkness() {
    xwd -silent -id "$window" | tail -c $((375 * 4 * (667 - 222))) | head -c $((375 * 4 * 28)) |
        od -An -v -tu1 -w4 | awk '$1 + $2 + $3 < 240 { dark++ } END { printf "%d\n", 100 * dark / NR }'
}

wait_until() {
    for _ in $(seq 300); do
        if eval "$1"; then return; fi
        sleep 0.2
    done
    echo "never happened: $1" >&2
    exit 1
}

wait_until '(($(darkness) < 12))'
before=$(darkness)
wait_until 'xdotool mousemove --window $window $x $y click 1 && sleep 0.5 && (($(darkness) > before + 15))'

# On a machine without a sound card, the sound libraries' own complaints stay off the terminal.
! grep -q '^ALSA lib' "$data/errors"
