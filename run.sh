#!/usr/bin/env bash
# Builds the client and runs the sample game: starts its services, packs version 1 into the application package and
# version 2 onto the resource site, runs the client, and stops the services on exit.
#
#   ./run.sh [--headless] [--frames N] [--screenshot FILE] [--size WxH] [--fresh] [--visit NAME]... [--protected]
#
# --headless (chosen by itself when there is no display) writes build/screenshots/sample.png and exits non-zero unless
# version 2's entry was reached with no error logged, then plays the sample's visits, saving NAME.png beside it.
# --protected packs both releases in the protected container, as a release ships, and saves its pictures in
# build/screenshots/protected/. See docs/sample.md.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

install_packages
build release sample

arguments=("$@")
if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} && " ${arguments[*]} " != *" --headless "* ]]; then
    arguments+=(--headless)
fi
if [[ " ${arguments[*]} " == *" --headless "* && " ${arguments[*]} " != *" --screenshot "* ]]; then
    screenshots=build/screenshots
    [[ " ${arguments[*]} " != *" --protected "* ]] || screenshots+=/protected
    arguments+=(--screenshot "$screenshots/sample.png")
fi
exec python3 -m sample.road --build build/release --work build/sample "${arguments[@]}"
