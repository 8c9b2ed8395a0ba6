#!/usr/bin/env bash
# Plays the stand-alone workshop twice: both runs pass, their milestones are the README's
# workshop excerpt in that order, and the two traces are the same.
set -u
readme="$1"
player="$2"
script="$(dirname "$player")/lessonhub_Data/workshop.script"
expected=$(awk '/^## The stand-alone workshop/{s=1} s&&/^    [a-z]/&&!/^    lessonhub/{print substr($0,5); b=1; next} b&&!/^    /&&NF{exit}' "$readme")
[ -n "$expected" ] || { echo "no workshop milestones in $readme"; exit 1; }
first=$("$player" --scene Workshop --script "$script" 2>/dev/null); a=$?
second=$("$player" --scene Workshop --script "$script" 2>/dev/null); b=$?
if [ "$a" -ne 0 ] || [ "$b" -ne 0 ]; then
  echo "a run failed: exit $a and $b"; echo "$first" | tail -3; exit 1
fi
milestones=$(printf '%s\n' "$first" | sed '/^---$/,$d')
if [ "$milestones" != "$expected" ]; then
  echo "the milestones are not the README's, in order:"; diff <(printf '%s\n' "$expected") <(printf '%s\n' "$milestones"); exit 1
fi
strip() { grep -v "wall time"; }
if [ "$(echo "$first" | strip)" != "$(echo "$second" | strip)" ]; then
  echo "the traces differ:"; diff <(echo "$first" | strip) <(echo "$second" | strip); exit 1
fi
echo "two workshop runs, one trace ($(printf '%s\n' "$milestones" | wc -l) milestones)"
