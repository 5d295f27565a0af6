#!/usr/bin/env bash
# What the two programs say, and how they exit, when asked for help or for what they cannot do.
set -uo pipefail
build=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0

# expect EXIT_CODE WORDS SCRIPT PROGRAM [OPTION...]; the data folder is a fresh one unless the options name another.
expect() {
    local code=$1 words=$2 script=$3 output folder=(--data-dir "$data")
    shift 3
    [[ " $* " == *" --data-dir "* ]] && folder=()
    output=$(printf '%b' "$script" | env -u DISPLAY -u WAYLAND_DISPLAY "$build/$1" "${folder[@]}" "${@:2}" 2>&1)
    [[ $? == "$code" && $output == *"$words"* ]] && return
    echo "$*: expected exit code $code and \"$words\", got: $output"
    failed=1
}

expect 2 "zh_cn" "" kingdom --locale klingon
# The other edition's two Chinese locales are taken too, and so are named with the others.
expect 2 "also zh and zh-cn" "" kingdom --locale klingon
expect 0 "also zh and zh-cn" "" drive --help
expect 2 "WIDTHxHEIGHT" "" kingdom --size 750
expect 2 "TOP,BOTTOM" "" drive --insets 88,-1 -
expect 2 "http://" "" drive --server ftp://localhost -
expect 2 "script" "" drive
expect 2 "whole number" "" drive --monkey -5
expect 2 "veteran" "" drive --scenario nowhere -
expect 2 "Cannot read the script" "" drive "$data"
touch "$data/file"
expect 2 "can be made and written" "" kingdom --data-dir /proc/1
expect 2 "can be made and written" "" kingdom --data-dir "$data/file"
expect 2 "can be made and written" "" drive --data-dir "$data/file/below" -
expect 2 "can be made and written" "" drive --data-dir "" -
for restarts in 0 1001 -1; do
    expect 2 "whole number from 1 to 1000" "" drive --monkey 5 --restarts "$restarts"
done
expect 2 "excludes" "" drive --restarts 2 -
for seed in -1 "" 1.5 18446744073709551616 " 3" 0x10; do
    expect 2 "whole number from 0 to 18446744073709551615" "" drive --seed "$seed" --monkey 1
done
expect 1 "display" "" kingdom
expect 1 "line 3" "# a comment\nwait 0.1\nexpect-text no such words\n" drive -
expect 1 "X1 Y1 X2 Y2 SECONDS" "drag 1 2 3\n" drive -
expect 1 "line 1" "open game.home.ElsewhereView \xf4\x8f\xbf\xbd\n" drive --strict -
expect 0 "monkey: 20 events" "" drive --monkey 20 --seed 3
expect 0 "monkey: 20 events" "" drive --monkey 20 --seed 18446744073709551615 --hostile
expect 0 "" "wait 1\n" drive --data-dir "$data/made/here" -
[[ -d $data/made/here ]] || { echo "--data-dir $data/made/here: the folder was not made"; failed=1; }
exit $failed
