#!/usr/bin/env bash
# Builds the optimised player and the web service (not the tests or benchmarks) and runs the
# player: the project's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release lessonhub lessonhub-server >&2
exec build/release/app/lessonhub "$@"
