#!/usr/bin/env bash
# run_scenario.sh GAME DATA_DIR SCENARIO [SCENARIO...]: plays the scenarios headless, one launch
# of the game each, in turn on one data folder that starts empty, with a fixed random seed so
# that they play the same every time. Later launches find what earlier ones saved (a relaunch).
set -euo pipefail
game=$1 data=$2
shift 2
rm -rf "$data"
mkdir -p "$data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for scenario in "$@"; do
  "$game" --headless --seed 1 --data-dir "$data" --script "$scenario"
done
