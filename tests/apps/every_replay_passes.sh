#!/usr/bin/env bash
# Every shipped replay assets/Replays/N.json passes stage N, played headless through the game's
# command line. A replay that does not pass is named with its stage, the state it left the stage
# in and where the ball ended (the last line of the run's trace).
# Usage: every_replay_passes.sh ROLLWORK ASSETS_DIR
set -uo pipefail
game=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shopt -s nullglob
replays=("$assets"/Replays/*.json)
if ((${#replays[@]} == 0)); then
  echo "no replays under $assets/Replays"
  exit 1
fi
failed=0
for replay in "${replays[@]}"; do
  name=$(basename "$replay" .json)
  if ! [[ "$name" =~ ^[0-9]+$ ]]; then
    echo "$replay: a replay is named after its stage's id (N.json)"
    failed=1
    continue
  fi
  result=$("$game" --headless --assets "$assets" --stage "$name" --replay "$replay" \
    --user-dir "$dir/user-$name" --trace "$dir/trace-$name.jsonl" 2>"$dir/log-$name")
  status=$?
  if ((status == 0)) && [[ "$result" == *'"state": "Passed"'* ]]; then
    echo "stage $name: passed ($result)"
    continue
  fi
  last=$(tail -n 1 "$dir/trace-$name.jsonl" 2>/dev/null)
  ball=$(sed -n 's/.*"ball": \(\[[^]]*\]\|null\).*/\1/p' <<<"$last")
  part=$(sed -n 's/.*"part": \([0-9]*\).*/\1/p' <<<"$last")
  echo "stage $name: the replay $replay does not pass: ${result:-no result} (exit $status);" \
    "the ball ended at ${ball:-an unknown place} in part ${part:-?}"
  tail -n 5 "$dir/log-$name"
  failed=1
done
exit $failed
