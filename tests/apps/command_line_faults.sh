#!/usr/bin/env bash
# rollwork refuses bad command lines with a short message and a non-zero status, before running:
# a broken stage table, numbers that are not whole numbers from 1, --replay with --record, and a
# --record path that cannot be written. None of them may abort (status 134) or print a range of
# hundreds of digits. (105 is the command-line parser's own status for a refused value.)
set -uo pipefail
game=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
expect() {  # expect NAME STATUS PATTERN -- ARGS...
  local name=$1 want=$2 pattern=$3; shift 4
  local out status
  out=$("$game" --headless --user-dir "$dir/user" "$@" 2>&1); status=$?
  if [[ $status -ne $want ]] || ! grep -q -- "$pattern" <<<"$out" || [[ ${#out} -gt 2000 ]] || grep -q '[0-9]\{40\}' <<<"$out"; then
    echo "FAIL $name: status $status (wanted $want)"; echo "$out" | head -5; failed=1
  else
    echo "ok   $name: status $status: $(grep -m1 -- "$pattern" <<<"$out")"
  fi
}
cp -r "$assets" "$dir/assets"
head -c 300 "$assets/Config/Stage.json" > "$dir/assets/Config/Stage.json"
expect "truncated stage table" 1 "stage table (Config/Stage) is not valid" -- --assets "$dir/assets" --stage 1 --frames 2
expect "stage abc" 105 "whole number" -- --stage abc
expect "stage 0" 105 "whole number" -- --stage 0
expect "frames 0" 105 "whole number" -- --frames 0
expect "replay with record" 2 "cannot be used together" -- --stage 1 --replay "$assets/Replays/1.json" --record "$dir/r.json"
expect "record into no folder" 2 "cannot write" -- --stage 1 --record "$dir/none/r.json"
exit $failed
