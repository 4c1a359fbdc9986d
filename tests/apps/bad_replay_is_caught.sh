#!/usr/bin/env bash
# The replay check fails, naming the stage and where the ball ended, when a shipped replay does
# not pass: here a copy of the assets whose first stage's replay stops short in part 1.
# Usage: bad_replay_is_caught.sh ROLLWORK ASSETS_DIR
set -uo pipefail
game=$1
assets=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$assets" "$dir/assets"
rm -f "$dir"/assets/Replays/*.json
cat >"$dir/assets/Replays/1.json" <<'JSON'
{"version": 1, "comment": "a short push that never reaches the end point", "frameSeconds": 0.016666668, "events": [
  {"t": 0.0, "axis": "Vertical", "value": 0.5},
  {"t": 0.5, "axis": "Vertical", "value": 0.0}
]}
JSON
out=$(bash "$here/every_replay_passes.sh" "$game" "$dir/assets")
status=$?
echo "$out"
((status != 0)) || { echo "the bad replay was not caught"; exit 1; }
grep -q '^stage 1: the replay .* does not pass: .*the ball ended at \[' <<<"$out" ||
  { echo "the failure does not name the stage and where the ball ended"; exit 1; }
exit 0
