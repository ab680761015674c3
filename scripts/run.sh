#!/usr/bin/env bash
# run.sh [PROGRAM] [ARGS...]
# Installs what is missing, builds the Windows programs and starts PROGRAM
# (tolm, Corvanite, lumibar or Sorvent; default tolm) under Wine with ARGS.
# On a display it simply runs. Without one it starts Xvfb with Wine's virtual
# desktop, waits SUITE_RUN_SECONDS (default 8), saves a screenshot to
# SUITE_SCREENSHOT (default build/screenshot-PROGRAM.png) and ends what it started.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"
# A host that runs no 32-bit code starts the 64-bit build of the same code.
. scripts/wine-arch.sh
preset=windows
if ! suite_host_runs_i386; then
  preset=windows64
  cmake --preset windows64 >/dev/null
  cmake --build --preset windows64 -j"$(nproc)"
fi

prog=${1:-tolm}
[ $# -gt 0 ] && shift
exe=$root/build/$preset/bin/$prog.exe
if [ ! -f "$exe" ]; then
  echo "run: no program $prog (built: $(cd build/$preset/bin && ls *.exe | tr '\n' ' '))" >&2
  exit 1
fi

suite_wine_arch "$exe"
wine() { "$SUITE_WINE" "$@"; }
export WINEPREFIX=${WINEPREFIX:-$root/build/run-prefix-$WINEARCH}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY= wine wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
# Debian's Wine finds its own fonts (Tahoma, MS Sans Serif, Marlett) only here.
cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

# Programs look for their side files (lumibar's alarm sound) beside themselves.
cd "$(dirname "$exe")"
if [ -n "${DISPLAY:-}" ]; then
  exec "$SUITE_WINE" "$exe" "$@"
fi

shot=${SUITE_SCREENSHOT:-$root/build/screenshot-$prog.png}
exec 8< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
xvfb_pid="" disp=""
for _ in 1 2; do
  read -r a b <&8 || break
  if [ "$a" = pid ]; then xvfb_pid=$b; else disp=$a; fi
done
export DISPLAY=:$disp
trap 'wineserver -k >/dev/null 2>&1; kill $xvfb_pid 2>/dev/null' EXIT
wine explorer /desktop=suite,1024x768 "$exe" "$@" >/dev/null 2>&1 &
sleep "${SUITE_RUN_SECONDS:-8}"
import -display ":$disp" -window root "$shot"
echo "run: screenshot saved to $shot"
