#!/usr/bin/env bash
# scripts/whole.sh PRESET [LABEL]: every test program of a built preset (or those of one label) run whole, each as one
# process with its tests in a shuffled order, as whoever runs a program by hand meets it. CTest runs each test alone;
# this shows what one test leaves for the next. A failure prints the program's output, whose head names the seed
# (--gtest_random_seed=N repeats the order). KELN_TEST_JOBS=N runs N programs at once.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1 label=${2:-}
folder=build/$preset

# The programs and their working folders, from CTest's own list: one line "folder program" each.
mapfile -t programs < <(ctest --preset "$preset" --show-only=json-v1 ${label:+--label-regex "^$label\$"} | python3 -c '
import json, sys
seen = {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if len(command) < 2 or not command[1].startswith("--gtest_filter="):
        continue
    folder = next((p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), ".")
    seen.setdefault(command[0], folder)
for program, folder in sorted(seen.items()):
    print(folder, program)
')

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run() {
    local folder=$1 program=$2 log
    log=$logs/$(basename "$program").log
    if (cd "$folder" && "$program" --gtest_shuffle >"$log" 2>&1); then
        echo "whole: $(basename "$program") passed"
    else
        cat "$log"
        echo "whole: $(basename "$program") FAILED" >&2
        return 1
    fi
}
export -f run
export logs
printf '%s\n' "${programs[@]}" | xargs -r -P "${KELN_TEST_JOBS:-$(nproc)}" -L 1 bash -c 'run "$0" "$1"'
