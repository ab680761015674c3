#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the suite.
# Skips everything that is already present; safe to run again.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }

pkgs=(cmake make g++ clang libclang-rt-14-dev googletest
      mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
      wine wine32:i386 wine64 g++-mingw-w64-x86-64-posix xvfb xauth x11-utils x11-apps imagemagick xdotool
      ghostscript file)
for p in "${pkgs[@]}"; do
  have_pkg "$p" || need+=("$p")
done

if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  echo "setup: installing ${need[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi

for tool in cmake i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine Xvfb clang++; do
  command -v "$tool" >/dev/null || { echo "setup: $tool is still missing" >&2; exit 1; }
done
[ -d /usr/src/googletest ] || { echo "setup: /usr/src/googletest is missing" >&2; exit 1; }
