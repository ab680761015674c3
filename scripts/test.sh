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
# The Windows tests run the 32-bit programs under 32-bit Wine. A host that
# runs no 32-bit code (its kernel's IA-32 emulation off) cannot start them:
# there the same code is built for 64-bit Windows and tested under wine64.
. scripts/wine-arch.sh
winpreset=windows
if ! suite_host_runs_i386; then
  winpreset=windows64
  echo "test: this host runs no 32-bit code; the Windows tests use the 64-bit build"
  cmake --preset windows64 >/dev/null
  cmake --build --preset windows64 -j"$jobs"
fi
export SUITE_WIN_PRESET=$winpreset

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --preset native -j"$jobs" 2>&1 | tee -a "$log" || status=1
# Every Windows test starts its own Xvfb, so windows of parallel tests never meet.
env -u DISPLAY -u WAYLAND_DISPLAY ctest --preset "$winpreset" -j"$jobs" 2>&1 | tee -a "$log" || status=1

if [ -x scripts/bench.sh ]; then
  scripts/bench.sh --quick || status=1
fi

# One closing line over both test runs.
read -r passed failed < <(awk '/tests passed, [0-9]+ tests failed out of/ {
    total += $NF; bad += $(NF-5) } END { print total - bad, bad + 0 }' "$log")
echo "tests: ${passed:-0} passed, ${failed:-0} failed"
[ "${failed:-0}" -eq 0 ] || status=1
exit $status
