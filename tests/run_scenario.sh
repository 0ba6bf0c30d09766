#!/usr/bin/env bash
# run_scenario.sh GAME DATA_DIR SCENARIO: plays one scenario headless on an empty data folder,
# with a fixed random seed so that it plays the same every time.
set -euo pipefail
game=$1 data=$2 scenario=$3
rm -rf "$data"
mkdir -p "$data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
exec "$game" --headless --seed 1 --data-dir "$data" --script "$scenario"
