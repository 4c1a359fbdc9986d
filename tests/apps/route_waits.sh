#!/usr/bin/env bash
# The route driver's waits: a pause and a wait for an object hold the keys, then the route goes on
# and still passes the stage; a wait for an object the stage lacks ends the run at once, naming
# the object, and writes no replay.
# Usage: route_waits.sh ROLLWORK ASSETS_DIR FIXTURES_DIR
set -uo pipefail
game=$1
assets=$2
fixtures=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --assets "$assets" --stage 1 --route "$fixtures/routes/1_waits.json" --record "$dir/waits.json" \
  --user-dir "$dir/u1" 2>/dev/null || { echo "the route with waits did not pass the stage"; exit 1; }
first=$(grep -m1 -o '"t":[0-9.]*' "$dir/waits.json")
[[ "$first" == '"t":1.0' ]] || { echo "the first key press should wait 1 s, got $first"; exit 1; }
if "$game" --assets "$assets" --stage 1 --route "$fixtures/routes/1_missing_object.json" --record "$dir/missing.json" \
  --user-dir "$dir/u2" 2>"$dir/log"; then
  echo "a wait for a missing object was not refused"
  exit 1
fi
grep -q "waitFor 'MapRoot/Part_1/Component/Door' finds no object" "$dir/log" || { echo "the missing object is not named"; cat "$dir/log"; exit 1; }
[[ ! -e "$dir/missing.json" ]] || { echo "a replay was written for a route that was not completed"; exit 1; }
exit 0
