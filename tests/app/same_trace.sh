#!/usr/bin/env bash
# Runs the player twice on its sample road and checks both runs pass with the same trace.
set -u
player="$1"
first=$("$player" 2>/dev/null); a=$?
second=$("$player" 2>/dev/null); b=$?
strip() { grep -v "wall time"; }
if [ "$a" -ne 0 ] || [ "$b" -ne 0 ]; then
  echo "a run failed: exit $a and $b"; echo "$first" | tail -3; exit 1
fi
if [ "$(echo "$first" | strip)" != "$(echo "$second" | strip)" ]; then
  echo "the traces differ:"; diff <(echo "$first" | strip) <(echo "$second" | strip); exit 1
fi
echo "two runs, one trace ($(echo "$first" | wc -l) lines)"
