#!/usr/bin/env bash
# rollwork --headless --stage 1 --replay FILE prints one JSON line with "state": "Passed" and exits
# 0, and a second run prints the very same line.
set -euo pipefail
game=$1
replay=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
first=$("$game" --headless --stage 1 --replay "$replay" --user-dir "$dir/one" 2>/dev/null)
second=$("$game" --headless --stage 1 --replay "$replay" --user-dir "$dir/two" 2>/dev/null)
echo "first:  $first"
echo "second: $second"
[[ "$first" == *'"state": "Passed"'* ]] || { echo "the replay did not pass the stage"; exit 1; }
[[ "$first" == "$second" ]] || { echo "the two runs differ"; exit 1; }
