#!/usr/bin/env bash
# exports.sh LIBRARY HEADER: the library exports exactly the entry points that the header declares.
set -euo pipefail

declared=$(sed -nE 's/^TARNVEK_API [a-z0-9_]+ ([a-z_]+)\(.*/\1/p' "$2" | sort)
exported=$("${NM:-nm}" --dynamic --defined-only --format=just-symbols "$1" | sort)
diff <(echo "$declared") <(echo "$exported")
echo "$(wc -l <<<"$exported") entry points"
