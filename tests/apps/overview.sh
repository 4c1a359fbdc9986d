#!/usr/bin/env bash
# --overview draws the first stage from above and its camera's first view: two PNG pictures of
# the run's size, neither a single flat colour.
# Usage: overview.sh ROLLWORK ASSETS_DIR
set -euo pipefail
game=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --assets "$assets" --stage 1 --overview "$dir/stage1.png" --user-dir "$dir/u" 2>/dev/null
for f in "$dir/stage1.png" "$dir/stage1-camera.png"; do
  [[ -s "$f" ]] || { echo "$f was not written"; exit 1; }
  [[ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || { echo "$f is not a PNG"; exit 1; }
  # A flat 1280 x 720 picture (a frame that was never drawn) packs into a few tens of kilobytes; the
  # textured stage takes far more.
  (($(stat -c %s "$f") > 150000)) || { echo "$f is (nearly) one flat colour: was its frame drawn?"; exit 1; }
done
cmp -s "$dir/stage1.png" "$dir/stage1-camera.png" && { echo "the overview is the camera view"; exit 1; }
exit 0
