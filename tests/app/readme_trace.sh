#!/usr/bin/env bash
# Checks the README's trace excerpt against a real run: the lines before its "..." are the run's
# first lines, and every later line appears after them, in order (the figures line is compared up
# to its wall time, which differs per run).
set -u
readme="$1"
player="$2"
excerpt=$(awk '/^## What the main job prints/{s=1} s&&/^    /{print substr($0,5); b=1; next} b&&!/^    /&&NF{exit}' "$readme")
[ -n "$excerpt" ] || { echo "no trace excerpt in $readme"; exit 1; }
output=$("$player" 2>/dev/null)
head_part=$(printf '%s\n' "$excerpt" | sed '/^\.\.\.$/,$d')
count=$(printf '%s\n' "$head_part" | wc -l)
if [ "$(printf '%s\n' "$output" | head -n "$count")" != "$head_part" ]; then
  echo "the excerpt's first lines are not the run's first lines:"
  diff <(printf '%s\n' "$head_part") <(printf '%s\n' "$output" | head -n "$count"); exit 1
fi
at=0
mapfile -t out_lines <<<"$output"
while IFS= read -r line; do
  [ "$line" = "..." ] && continue
  want=${line%%, wall time*}
  found=0
  while [ $at -lt ${#out_lines[@]} ]; do
    got=${out_lines[$at]%%, wall time*}
    at=$((at + 1))
    if [ "$got" = "$want" ]; then found=1; break; fi
  done
  if [ $found -eq 0 ]; then echo "not in the run, in this order: $line"; exit 1; fi
done <<<"$excerpt"
echo "the README's excerpt is the run's trace ($(printf '%s\n' "$excerpt" | wc -l) lines)"
