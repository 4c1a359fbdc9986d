#!/usr/bin/env bash
# --screenshot draws only the frame it writes: after --frames N it is the N-th frame (the same
# picture twice, and not the first frame's), and a replay writes the stage as the replay left it.
# Usage: screenshot.sh ROLLWORK ASSETS_DIR
set -euo pipefail
game=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shot() {
  local out=$1
  shift
  "$game" --headless --assets "$assets" --stage 1 --user-dir "$dir/u" --screenshot "$out" "$@" > "$dir/out" 2>/dev/null
  [[ "$(head -c 8 "$out" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || { echo "$out is not a PNG"; exit 1; }
}
shot "$dir/first.png" --frames 1
shot "$dir/late.png" --frames 30
shot "$dir/late-again.png" --frames 30
cmp -s "$dir/late.png" "$dir/late-again.png" || { echo "two runs of 30 frames wrote different pictures"; exit 1; }
cmp -s "$dir/first.png" "$dir/late.png" && { echo "the 30th frame's picture is the first frame's"; exit 1; }
shot "$dir/replay.png" --replay "$assets/Replays/1.json"
grep -q '"state": "Passed"' "$dir/out" || { echo "the replay with a screenshot did not pass: $(cat "$dir/out")"; exit 1; }
cmp -s "$dir/replay.png" "$dir/late.png" && { echo "the replay's picture is not its end"; exit 1; }
exit 0
