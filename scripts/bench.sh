#!/usr/bin/env bash
# Builds the release preset's benchmarks and runs every one of them, each family in a process of its own (some set
# the process's storage paths, which can be set once), then the start-up budget with real processes. Medians of three;
# the results go to build/release/bench/<program>.<family>.json and start_budget.txt.
#
#   scripts/bench.sh [PROGRAM...]     e.g. scripts/bench.sh native ui (default: all of them)
#
# Run it on an idle machine: the figures in docs/benchmarks.md come from one such run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

install_packages
build release benchmarks sample
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

out=build/release/bench
mkdir -p "$out"
programs=("$@")
((${#programs[@]})) || programs=(native platform desktop foundation runtime assets ui entity shell)
for program in "${programs[@]}"; do
    binary=build/release/bin/${program}_bench
    for family in $("$binary" --benchmark_list_tests | sed 's|/.*||' | sort -u); do
        echo "== $program $family"
        pattern=$(sed 's/[][\\^$.*+?(){}|]/\\&/g' <<<"$family")
        "$binary" --benchmark_filter="^${pattern}(/|\$)" --benchmark_repetitions=3 \
            --benchmark_report_aggregates_only=true --benchmark_out="$out/$program.${family//[^A-Za-z0-9_]/_}.json" \
            --benchmark_out_format=json
    done
done
if ((!$#)); then
    python3 bench/sample/start_budget.py --build build/release | tee "$out/start_budget.txt"
fi
