#!/usr/bin/env bash
# Builds the client and runs it. Arguments go to the client: see ./run.sh --help.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

install_packages
build release keln-client
exec build/release/bin/keln-client "$@"
