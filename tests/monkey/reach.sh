#!/usr/bin/env bash
# Plays the monkey from several starting points and fails when a view that the client defines stays unopened in all
# of them, unless unreached.txt gives the reason.
# reach.sh DRIVE EVENTS SEED... -- SCENARIO...
set -uo pipefail
drive=$1 events=$2
shift 2
seeds=()
while [[ $1 != -- ]]; do seeds+=("$1"); shift; done
shift
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Four at a time: a run under the sanitizers takes most of a gigabyte.
runs=0
for scenario in "$@"; do
    for seed in "${seeds[@]}"; do
        while (($(jobs -rp | wc -l) >= 4)); do wait -n; done
        run=$out/$scenario.$seed
        { "$drive" --scenario "$scenario" --monkey "$events" --seed "$seed" >"$run.out" 2>"$run.err"; echo $? >"$run.rc"; } &
        runs=$((runs + 1))
    done
done
wait
failed=0
for run in "$out"/*.rc; do
    run=${run%.rc}
    echo "$(basename "$run"): $(tail -n 1 "$run.out")"
    if [[ $(cat "$run.rc") != 0 ]]; then
        grep -v '^not reached: ' "$run.err"
        failed=1
    fi
done
((failed)) && exit 1

excused=$(sed -e 's/#.*//' -e '/^ *$/d' "$here/unreached.txt" | awk '{print $1}' | sort -u)
# The views that every run names as not reached.
unreached=$(cat "$out"/*.err | sed -n 's/^not reached: //p' | sort | uniq -c | awk -v runs="$runs" '$1 == runs {print $2}')
# Those that no line of unreached.txt excuses.
missed=$(comm -23 <(echo "$unreached") <(echo "$excused"))
# An excuse that no longer holds: some run opened the view.
stale=$(comm -13 <(echo "$unreached") <(echo "$excused"))
[[ -n $stale ]] && echo "opened after all, though unreached.txt excuses them:" $stale
if [[ -n $missed ]]; then
    echo "never opened:"
    echo "$missed"
    exit 1
fi
echo "every view was opened, but for the $(echo "$excused" | wc -l) in unreached.txt"
