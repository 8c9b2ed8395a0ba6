#!/usr/bin/env bash
# Stops a realtime run with SIGINT and with SIGTERM once the hub is up, and checks the player
# ends at once with 128 + the signal and leaves none of its temporary folders behind.
set -u
player="$1"
for signal in INT TERM; do
  tmp=$(mktemp -d)
  out="$tmp/out.txt"
  TMPDIR="$tmp" "$player" --realtime >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 1 300); do grep -q '^hub-ready' "$out" && break; sleep 0.1; done
  if ! grep -q '^hub-ready' "$out"; then echo "SIG$signal: the run never reached the hub"; kill -9 $pid; exit 1; fi
  kill -s "$signal" $pid
  wait $pid; code=$?
  left=$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name out.txt)
  rm -rf "$tmp"
  case $signal in INT) want=130;; TERM) want=143;; esac
  if [ "$code" -ne "$want" ]; then echo "SIG$signal: exit $code, wanted $want"; exit 1; fi
  if [ -n "$left" ]; then echo "SIG$signal left temporary folders: $left"; exit 1; fi
done
echo "stopped by SIGINT and SIGTERM, nothing left behind"
