#!/usr/bin/env bash
# ./test.sh        what CI checks: formatting, all tests under the sanitizers and optimised, arm64, fuzz, a headless run
# ./test.sh LABEL  the tests of one layer
# scripts/whole.sh PRESET [LABEL] runs each test program whole, as one process, its tests shuffled
# KELN_TEST_JOBS=N runs N tests at once (default: one per processor); CMAKE_BUILD_PARALLEL_LEVEL=N limits the build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

labels=(native platform foundation runtime assets ui entity shell sample tools)

# check PRESET [CTEST OPTION...]
check() {
    local preset=$1 fixed_layout=(setarch "$(uname -m)" --addr-no-randomize)
    shift
    # The sanitizers of g++ 12 cannot start under the wide address randomisation of newer kernels. Containers may
    # forbid turning it off.
    "${fixed_layout[@]}" true 2>/dev/null || fixed_layout=()
    "${fixed_layout[@]}" ctest --preset "$preset" --parallel "${KELN_TEST_JOBS:-$(nproc)}" --progress "$@"
}

if (($# > 1)) || { (($# == 1)) && [[ " ${labels[*]} " != *" $1 "* ]]; }; then
    echo "usage: ./test.sh [LABEL], where LABEL is one of: ${labels[*]}" >&2
    exit 2
fi

install_packages

if (($# == 1)); then
    if [[ ! -d tests/$1 && ! -d tests/framework/$1 ]]; then
        echo "There are no tests labelled $1." >&2
        exit 1
    fi
    build asan "$1_tests"
    check asan --label-regex "^$1\$"
    build tsan "$1_tests"
    check tsan --label-regex "^$1\$" --no-tests=ignore
    build release "$1_tests"
    check release --label-regex "^$1\$"
    scripts/whole.sh release "$1"
    [[ $1 != native ]] || { build arm64 && check arm64; }
    exit
fi

scripts/format.sh --check
build asan
check asan
build tsan
check tsan
# native/ and its tests built for arm64 and run under qemu-user (docs/arm64.md)
build arm64
check arm64
# Each fuzz target once over its kept inputs (docs/fuzzing.md): seconds, once the build is in the cache.
build fuzz fuzzers
check fuzz
# The client ships optimised: every test once more as it is built for players.
build release
check release
# ... and each test program run whole, its tests shuffled, as one process.
scripts/whole.sh release
./run.sh --headless
# The same road packed as a release ships: in the protected container.
./run.sh --headless --protected
