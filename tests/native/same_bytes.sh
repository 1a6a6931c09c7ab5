#!/usr/bin/env bash
# same_bytes.sh PROGRAM -- COMMAND...: PROGRAM, run here, and COMMAND, run on another processor (under an emulator),
# print the same bytes. On a difference, shows the first records that differ.
set -euo pipefail

program=$1
[[ ${2:-} == -- ]] || { echo "usage: same_bytes.sh PROGRAM -- COMMAND..." >&2; exit 2; }
shift 2

here=$(mktemp) there=$(mktemp)
trap 'rm -f "$here" "$there"' EXIT
"$program" >"$here"
"$@" >"$there"
if ! cmp --quiet "$here" "$there"; then
    echo "The runs differ, here (<) and there (>):"
    diff "$here" "$there" | cut -c1-200 | head -n 20
    exit 1
fi
echo "$(wc -l <"$here") records, $(wc -c <"$here") bytes alike"
