#!/usr/bin/env bash
# wine-prefix.sh TEMPLATE_DIR [ARCH]
# Makes (once) a booted Wine prefix (ARCH win32, the default, or win64) to
# copy test prefixes from.
# Concurrent callers wait on a lock; the finished template holds a stamp file
# naming its make-up (an older template is made again).
set -euo pipefail
stamp=3
template=$1
arch=${2:-win32}
if [ "$arch" = win64 ]; then wine=$(command -v wine64 || echo /usr/lib/wine/wine64); else wine=wine; fi
mkdir -p "$(dirname "$template")"
exec 9>"$template.lock"
flock 9
if [ "$(cat "$template/.suite-ready" 2>/dev/null)" != "$stamp $arch" ]; then
  rm -rf "$template"
  home=$(mktemp -d)
  WINEARCH=$arch WINEPREFIX="$template" WINEDEBUG=-all HOME="$home" \
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= "$wine" wineboot -i >/dev/null 2>&1 || true
  WINEPREFIX="$template" wineserver -w || true
  [ -f "$template/system.reg" ] || { echo "wine-prefix: wineboot failed" >&2; exit 1; }
  rm -f "$template/dosdevices/z:"
  # Debian's Wine does not find its own fonts (Tahoma, MS Sans Serif, Marlett
  # for the caption buttons) unless they are in the prefix's Fonts folder.
  cp -n /usr/share/wine/fonts/*.ttf "$template/drive_c/windows/Fonts/" 2>/dev/null || true
  # Every program of a test runs in Wine's virtual desktop, so frames and
  # captions are drawn and screenshots show what a user sees. A program that
  # crashes gets its backtrace written out, with no crash window left open
  # on the test's display for nobody to close.
  cat > "$template/drive_c/desktop.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
  WINEARCH=$arch WINEPREFIX="$template" WINEDEBUG=-all HOME="$home" DISPLAY= \
    "$wine" regedit /S 'C:\desktop.reg' >/dev/null 2>&1 || true
  WINEPREFIX="$template" wineserver -w || true
  rm -f "$template/drive_c/desktop.reg"
  # The profile's folders (Desktop, Documents, ...) are links into the boot's
  # home, which goes now: real folders take their place. Without a Desktop
  # the shell has no namespace, and a file dialog cannot take a name.
  for link in "$template"/drive_c/users/*/*; do
    if [ -L "$link" ] && [[ "$(readlink "$link")" == "$home"* ]]; then
      rm -f "$link" && mkdir "$link"
    fi
  done
  rm -rf "$home"
  echo "$stamp $arch" > "$template/.suite-ready"
fi
