#!/usr/bin/env bash
# bench.sh [--quick] [NAME...]
# Runs the benchmark executables of the windows build under Wine, each in its
# own throw-away prefix with the fixture drives it declares. --quick asks each
# for its small form (used by the test command so the benchmarks keep working).
set -uo pipefail
cd "$(dirname "$0")/.."
# The 64-bit build where the host runs no 32-bit code (see test.sh).
dir=build/${SUITE_WIN_PRESET:-windows}/bench
if [ -z "${SUITE_WIN_PRESET:-}" ]; then
  . scripts/wine-arch.sh
  suite_host_runs_i386 || dir=build/windows64/bench
fi
args=()
[ "${1:-}" = "--quick" ] && { args+=(--quick); shift; }
status=0
shopt -s nullglob
for exe in "$dir"/*.exe; do
  name=$(basename "$exe" .exe)
  if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
  drives=$(cat "$dir/$name.drives" 2>/dev/null || true)
  echo "== $name ${args[*]:-}"
  env -u DISPLAY WINE_TEST_DRIVES="$drives" scripts/wine-test.sh "$exe" "${args[@]}" || {
    echo "bench: $name failed" >&2; status=1; }
done
exit $status
