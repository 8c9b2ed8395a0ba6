#!/usr/bin/env bash
# Builds the optimised player and runs it: the project's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release >&2
exec build/release/app/lessonhub "$@"
