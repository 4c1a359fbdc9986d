#!/usr/bin/env bash
# Start-up figures of the real program, each the min / median of several runs:
#   - headless start-up: exec to exit of `--headless --stage 1 --frames 1` (loading, booting,
#     entering the stage, one frame, leaving);
#   - the headless replay of stage 1, whole process, and how many times faster than real time;
#   - `--screenshot` with that replay;
#   - in a window (a display of its own under Xvfb when there is none, 1280×720): exec to the
#     first frame and to the first frame of the scene, as the program reports them (to 10 ms).
# Usage: bench/startup.sh [ROLLWORK] [RUNS] [BASE]   (default build/apps/rollwork, 7 runs)
# With BASE (another build's program, e.g. of the commit before a change), the headless figures of
# both are measured in the same run, their runs taken in turn so that the machine's load falls on
# both alike, and printed side by side with their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/apps/rollwork}")
runs=${2:-7}
base=${3:+$(realpath "$3")}
replay=$PWD/assets/Replays/1.json
dir=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"

# Milliseconds of wall time of one command.
wall_ms() {
  local start end
  start=$(date +%s%N)
  "$@" > "$dir/out" 2> "$dir/err"
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
# "min / median" of microsecond figures given one a line, in milliseconds.
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) printf "not reported by this program"
    else printf "%.1f / %.1f ms", v[1] / 1000, v[int((NR + 1) / 2)] / 1000 }'
}

if [ -n "$base" ]; then
  # Runs of one command line on both programs in turn; then "name: base ... -> this ..., ratio".
  side_by_side() {
    local name=$1
    shift
    for ((i = 0; i < runs; ++i)); do
      wall_ms "$base" "$@" >> "$dir/base.times"
      wall_ms "$game" "$@" >> "$dir/game.times"
    done
    local b g
    b=$(sort -n "$dir/base.times" | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)] }')
    g=$(sort -n "$dir/game.times" | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)] }')
    echo "$b $g" | awk -v name="$name" '{ printf "%s: base %.1f / %.1f ms, this %.1f / %.1f ms (min / median), ratio %.2f / %.2f\n",
      name, $1 / 1000, $2 / 1000, $3 / 1000, $4 / 1000, $3 / $1, $4 / $2 }'
    rm -f "$dir/base.times" "$dir/game.times"
  }
  side_by_side "headless start-up (stage 1, one frame)" --headless --stage 1 --frames 1 --user-dir "$dir/user"
  side_by_side "headless replay of stage 1, whole process" --headless --stage 1 --replay "$replay" --user-dir "$dir/user"
  exit 0
fi

for ((i = 0; i < runs; ++i)); do
  wall_ms "$game" --headless --stage 1 --frames 1 --user-dir "$dir/user"
done | summary | sed 's/^/headless start-up (stage 1, one frame):  /'
echo

seconds=$("$game" --headless --stage 1 --replay "$replay" --user-dir "$dir/user" 2>/dev/null |
  sed -n 's/.*"seconds": \([0-9.]*\).*/\1/p')
for ((i = 0; i < runs; ++i)); do
  wall_ms "$game" --headless --stage 1 --replay "$replay" --user-dir "$dir/user"
done > "$dir/replay"
echo "headless replay of stage 1 (${seconds} s of play), whole process:  $(summary < "$dir/replay")," \
  "$(sort -n "$dir/replay" | awk -v s="$seconds" 'NR == 1 { printf "%.0f", s * 1e6 / $1 }')× real time at best"

for ((i = 0; i < 3; ++i)); do
  wall_ms "$game" --headless --stage 1 --replay "$replay" --screenshot "$dir/shot.png" --user-dir "$dir/user"
done | summary | sed 's/^/--screenshot with the replay:  /'
echo

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb > /dev/null || { echo "window figures: no display and no Xvfb"; exit 0; }
  for n in $(seq 140 160); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
  Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb_pid=$!
  for ((i = 0; i < 50; ++i)); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  export DISPLAY=:$n
fi
mkdir -p "$dir/window/config"
echo '{"version": 1, "values": {"WindowWidth": {"int": 1280}, "WindowHeight": {"int": 720}}}' \
  > "$dir/window/config/settings.json"
# A first start, not counted, stores what the game remembers (the resolution, the player): every
# counted one is a player's next start. The loading frames are not paced (and many when each is
# quick): the frames asked for reach the stage with a little of play after it.
SDL_AUDIODRIVER=dummy "$game" --stage 1 --frames 240 --user-dir "$dir/window" > /dev/null 2>&1 || true
for ((i = 0; i < runs; ++i)); do
  SDL_AUDIODRIVER=dummy "$game" --stage 1 --frames 240 --user-dir "$dir/window" 2>&1 | grep 'first frame' || true
done > "$dir/frames"
sed -n 's/.*first frame drawn \([0-9]*\) ms.*/\1000/p' "$dir/frames" | summary |
  sed 's/^/window: exec to the first frame:  /'
echo
sed -n 's/.*first frame of the scene.* drawn \([0-9]*\) ms.*/\1000/p' "$dir/frames" | summary |
  sed 's/^/window: exec to the first frame of the scene:  /'
echo
