#!/usr/bin/env bash
# The route driver records the first stage from assets/Routes/1.json; two recordings are the same
# bytes, and the recording passes the stage played back open loop.
# Usage: route_records_twice.sh ROLLWORK ASSETS_DIR
set -euo pipefail
game=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --assets "$assets" --stage 1 --route "$assets/Routes/1.json" --record "$dir/one.json" --user-dir "$dir/u1" 2>/dev/null
"$game" --assets "$assets" --stage 1 --route "$assets/Routes/1.json" --record "$dir/two.json" --user-dir "$dir/u2" 2>/dev/null
cmp "$dir/one.json" "$dir/two.json" || { echo "the two recordings differ"; exit 1; }
result=$("$game" --headless --assets "$assets" --stage 1 --replay "$dir/one.json" --user-dir "$dir/u3" 2>/dev/null)
echo "replayed: $result"
[[ "$result" == *'"state": "Passed"'* ]] || { echo "the recorded replay does not pass the stage"; exit 1; }
