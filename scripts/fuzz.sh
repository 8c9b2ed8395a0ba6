#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every harness for SECONDS each (default 60), at most FUZZ_JOBS (default 3) at a time.
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]
# Each harness keeps its corpus in build/fuzz/corpus/<harness> (seeded from app/content, fuzz/corpus
# and tests/fuzz_regressions) and writes what fails to build/fuzz/findings/<harness>/. It goes on
# past a finding until its time is up. Exit status 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-3}"

scripts/setup.sh fuzz
all=(record prefs credentials catalog catalog_hash bundle graph catalogue script png service_request web_response)
harnesses=("$@")
((${#harnesses[@]})) || harnesses=("${all[@]}")

declare -A seeds=(
  [record]="fuzz/corpus/record"
  [prefs]="fuzz/corpus/prefs"
  [credentials]="fuzz/corpus/credentials"
  [catalog]="app/content/server/remote/windows/catalog.json"
  [catalog_hash]="app/content/server/remote/windows/catalog.hash"
  [bundle]="app/content/server/remote/windows/match_fruit.bundle"
  [graph]="app/content/lessons/first-steps.json app/content/lessons/next-steps.json"
  [catalogue]="app/content/lessons/catalogue.json"
  [script]="app/content/main-road.script"
  [png]="fuzz/corpus/png"
  [service_request]="fuzz/corpus/service_request"
  [web_response]="fuzz/corpus/web_response"
)

declare -A dicts=(
  [record]=json [prefs]=json [credentials]=json [catalog]=json [catalog_hash]=json [bundle]=json [graph]=json [catalogue]=json
  [png]=png [service_request]=http [web_response]=http
)

run_one() {
  local name="$1" corpus="build/fuzz/corpus/$1" findings="build/fuzz/findings/$1" dict=()
  [ -z "${dicts[$name]:-}" ] || dict=(-dict="fuzz/dict/${dicts[$name]}.dict")
  mkdir -p "$corpus" "$findings"
  # What a run reports is its own: the findings of an earlier run of this harness are cleared.
  rm -rf "$findings" "$findings.reasons" "$findings".sanitizer.*
  mkdir -p "$findings"
  # Seeds and every kept input that is mended (pending ones would only stop the run at once).
  for s in ${seeds[$name]} "tests/fuzz_regressions/$name"; do
    if [ -d "$s" ]; then find "$s" -maxdepth 1 -type f -exec cp -n {} "$corpus/" \;
    elif [ -f "$s" ]; then cp -n "$s" "$corpus/"; fi
  done
  # The memory limit is well below 2 GiB so that a small input asking for gigabytes is a finding.
  # Fork mode keeps no worker logs: broken properties and sanitizer reports are collected beside.
  LH_FUZZ_REASONS="$PWD/$findings.reasons" \
  ASAN_OPTIONS="log_path=$PWD/$findings.sanitizer:${ASAN_OPTIONS:-}" \
  UBSAN_OPTIONS="log_path=$PWD/$findings.sanitizer:print_stacktrace=1:${UBSAN_OPTIONS:-}" \
  "build/fuzz/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -fork=1 -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -artifact_prefix="$findings/" "${dict[@]}" >"build/fuzz/findings/$name.log" 2>&1 || true
}

# Preferences and credentials are written durably on every input: a memory-backed folder keeps
# that from costing a disk flush each time.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p build/fuzz/findings
running=0
for name in "${harnesses[@]}"; do
  [ -n "${seeds[$name]:-}" ] || { echo "fuzz: no harness named $name" >&2; exit 2; }
  run_one "$name" &
  if ((++running >= jobs)); then wait -n; ((running--)); fi
done
wait

found=0
printf '%-16s %12s %8s %s\n' harness executions findings "(build/fuzz/findings/<harness>/)"
for name in "${harnesses[@]}"; do
  log="build/fuzz/findings/$name.log"
  execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  count=$(find "build/fuzz/findings/$name" -type f | wc -l)
  ((count == 0)) || found=1
  printf '%-16s %12s %8s\n' "$name" "${execs:-?}" "$count"
  if [ -f "build/fuzz/findings/$name.reasons" ]; then sort "build/fuzz/findings/$name.reasons" | uniq -c | sed 's/^/    /'; fi
  for s in build/fuzz/findings/"$name".sanitizer.*; do
    if [ -f "$s" ]; then grep -h -m1 -E 'ERROR|runtime error' "$s" | sed 's/^/    /' || true; fi
  done
done
exit "$found"
