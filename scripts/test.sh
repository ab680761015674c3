#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every test:
# the native tests and fuzz targets under ASan/UBSan, then every Windows test
# executable under Wine (one ctest entry each, each in its own prefix and
# its own virtual display), then the quick form of the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"

status=0
ctest --preset native -j"$jobs" || status=1
# Every Windows test starts its own Xvfb, so windows of parallel tests never meet.
env -u DISPLAY -u WAYLAND_DISPLAY ctest --preset windows -j"$jobs" || status=1

if [ -x scripts/bench.sh ]; then
  scripts/bench.sh --quick || status=1
fi
exit $status
