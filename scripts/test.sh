#!/usr/bin/env bash
# Builds under the sanitizer preset and runs every test, each in its own process, and each test
# binary once more whole (ctest's <binary>.WholeBinary entries).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev
ctest --preset dev --parallel "$(nproc)" "$@"
