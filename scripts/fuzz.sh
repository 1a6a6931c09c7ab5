#!/usr/bin/env bash
# scripts/fuzz.sh [-t SECONDS] [-j JOBS] [NAME...]
# Builds the fuzz preset and runs each fuzz target (all, or those named) for SECONDS (300), JOBS at a time (1), under
# the limits that the kept inputs are judged by. New inputs collect in build/fuzz/corpus/NAME, failures in
# build/fuzz/failures/NAME, the output in build/fuzz/logs/NAME.log. docs/fuzzing.md says what to do with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

seconds=300 jobs=1
while getopts t:j: option; do
    case $option in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))

install_packages
targets=("${@/%/_fuzzer}")
build fuzz "${targets[@]:-fuzzers}"

# The sanitizers may not start under the wide address randomisation of newer kernels; containers may forbid turning
# it off.
fixed_layout=(setarch "$(uname -m)" --addr-no-randomize)
"${fixed_layout[@]}" true 2>/dev/null || fixed_layout=()

declare -A program kept
while read -r name binary inputs; do
    program[$name]=$binary kept[$name]=$inputs
done <build/fuzz/fuzzers.txt
names=("$@")
((${#names[@]})) || mapfile -t names < <(printf '%s\n' "${!program[@]}" | sort)
for name in "${names[@]}"; do
    [[ -n ${program[$name]:-} ]] || { echo "No fuzz target is called $name; there are: ${!program[*]}" >&2; exit 2; }
done

# run NAME: one target for the whole time. Prints its closing figures.
run() {
    local name=$1 corpus=build/fuzz/corpus/$1 failures=build/fuzz/failures/$1/ log=build/fuzz/logs/$1.log
    mkdir -p "$corpus" "$failures" build/fuzz/logs
    local status=0
    # A small quarantine, so that freed memory held back to catch late uses does not count against the limit.
    ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16} "${fixed_layout[@]}" "${program[$name]}" \
        -max_total_time="$seconds" -rss_limit_mb=256 -malloc_limit_mb=256 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$failures" "$corpus" "${kept[$name]}" >"$log" 2>&1 || status=$?
    local figures
    figures=$(grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1 | sed -E 's/^#([0-9]+)\s+\w+\s+/\1 runs, /')
    if ((status == 0)); then
        echo "$name: passed, $figures"
    else
        echo "$name: FAILED, $figures; see $log and $failures"
        touch build/fuzz/logs/"$name".failed
    fi
}

rm -f build/fuzz/logs/*.failed
for name in "${names[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    run "$name" &
done
wait
! compgen -G 'build/fuzz/logs/*.failed' >/dev/null
