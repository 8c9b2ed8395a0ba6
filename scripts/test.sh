#!/usr/bin/env bash
# Builds under the sanitizer preset and runs every test, each in its own process.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev
ctest --preset dev --parallel "$(nproc)" "$@"
