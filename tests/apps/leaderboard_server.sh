#!/usr/bin/env bash
# The server program: --help lists its options; a bad option is refused; it starts on a free
# loopback port, answers, and stops cleanly on SIGTERM with its result kept.
set -euo pipefail
server=$1
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
pid=
"$server" --help | grep -q -- "--db"
if "$server" --port 70000 2>/dev/null; then echo "a port out of range was accepted"; exit 1; fi
"$server" --port 0 --timeout 0.5 --db "$dir/board.sqlite" 2>"$dir/log" &
pid=$!
for _ in $(seq 50); do grep -q "listening on" "$dir/log" && break; sleep 0.1; done
port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$dir/log")
[ -n "$port" ] || { cat "$dir/log"; exit 1; }
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'S1{"ID":5,"G":"0123abcd-0000-4000-8000-00000000000a","N":"Ann","T":12.5,"R":88}\0R20{"ID":5}\0' >&3
# The server ends the idle connection after its time-out, which ends the read.
reply=$(timeout 5 cat <&3 | tr -d '\0' || true)
exec 3>&-
case "$reply" in *'"N":"Ann"'*) ;; *) echo "unexpected reply: $reply"; exit 1 ;; esac
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the server did not stop on SIGTERM"; exit 1; fi
wait "$pid"
grep -q "stopped" "$dir/log"
echo "leaderboard server: help, refusal, answer and clean stop all fine"
