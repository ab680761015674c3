#!/usr/bin/env bash
# wine-test.sh PROGRAM.exe [ARGS...]
# Runs one Windows test executable under Wine in a throw-away prefix:
#  - the prefix is a copy of a booted template (WINEARCH=win32, or win64 for a
#    64-bit executable) with no z: drive;
#  - WINE_TEST_DRIVES="r=cdrom s=hd t=network:LABEL ..." maps a fresh empty folder
#    to each letter and sets its Wine drive type (and label) in the prefix;
#    "t=hd@/host/folder" maps an existing folder instead (a prebuilt fixture);
#  - HOME and the XDG folders point into the run's own temporary folder, so the
#    Recycle Bin is a throw-away trash folder;
#  - the executable is copied to C:\tests and started from there.
# Without DISPLAY a private Xvfb is started. Only the wineserver of this prefix
# and the Xvfb started here are ended.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1; shift
exe_dir=$(cd "$(dirname "$exe")" && pwd)
. "$here/wine-arch.sh"
suite_wine_arch "$exe"
template=${SUITE_WINE_TEMPLATE:-$exe_dir/../wine-template}
"$here/wine-prefix.sh" "$template" "$WINEARCH" || exit 1

run=$(mktemp -d "${TMPDIR:-/tmp}/suite-wine.XXXXXX")
prefix=$run/prefix
xvfb_pid=""
cleanup() {
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
  # Screenshots saved by the test (C:\shots\*.bmp) go to <build>/shots as PNG.
  if compgen -G "$prefix/drive_c/shots/*.bmp" >/dev/null; then
    mkdir -p "$exe_dir/../shots"
    for b in "$prefix"/drive_c/shots/*.bmp; do
      n=$(basename "$b" .bmp)
      convert "$b" "$exe_dir/../shots/$n.png" 2>/dev/null || cp "$b" "$exe_dir/../shots/"
    done
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ -n "${SUITE_KEEP_RUN:-}" ]; then echo "wine-test: kept $run" >&2; else rm -rf "$run"; fi
}
trap cleanup EXIT

# Hard-link the template (read-mostly DLLs), copy what Wine rewrites in place.
mkdir -p "$prefix"
cp -al "$template/." "$prefix/"
for f in system.reg user.reg userdef.reg; do
  [ -f "$template/$f" ] && { rm -f "$prefix/$f"; cp "$template/$f" "$prefix/$f"; }
done
rm -f "$prefix/.suite-ready"

export HOME=$run/home XDG_DATA_HOME=$run/home/.local/share XDG_CONFIG_HOME=$run/home/.config
export XDG_CACHE_HOME=$run/home/.cache XDG_RUNTIME_DIR=$run/home/.run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# WINE_TEST_SOUND_SINK=1: the default sound device writes what it plays into
# C:\sound-sink.raw (ALSA's file plugin), so a test can check that a sound played.
if [ -n "${WINE_TEST_SOUND_SINK:-}" ]; then
  printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' \
    "$prefix/drive_c/sound-sink.raw" > "$HOME/.asoundrc"
fi
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

if [ -z "${DISPLAY:-}" ]; then
  exec 8< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
  for _ in 1 2; do
    read -r a b <&8 || break
    if [ "$a" = pid ]; then xvfb_pid=$b; else disp=$a; fi
  done
  export DISPLAY=:$disp
fi

regs=""
for spec in ${WINE_TEST_DRIVES:-}; do
  letter=${spec%%=*}; rest=${spec#*=}
  host="$run/drives/$letter"
  # "t=hd@/some/folder": an existing host folder in place of a fresh one.
  if [[ "$rest" == *@* ]]; then host=${rest#*@}; rest=${rest%%@*}; fi
  type=${rest%%:*}; label=""
  [ "$rest" != "$type" ] && label=${rest#*:}
  mkdir -p "$host"
  ln -sfn "$host" "$prefix/dosdevices/$letter:"
  [ -n "$label" ] && printf '%s\n' "$label" > "$host/.windows-label"
  [ "$type" != "hd" ] && regs+="\"$letter:\"=\"$type\""$'\n'
done
if [ -n "$regs" ]; then
  printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\n%s\n' "$regs" > "$run/drives.reg"
  cp "$run/drives.reg" "$prefix/drive_c/drives.reg"
  "$SUITE_WINE" regedit /S 'C:\drives.reg' >/dev/null 2>&1
  rm -f "$prefix/drive_c/drives.reg"
  wineserver -w
fi
export SUITE_TEST_RUN_DIR=$run

mkdir -p "$prefix/drive_c/tests"
cp "$exe" "$prefix/drive_c/tests/"
name=$(basename "$exe")
cd "$prefix/drive_c/tests"
"$SUITE_WINE" "C:\\tests\\$name" "$@"
rc=$?
exit $rc
