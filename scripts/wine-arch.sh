# Sourced by the scripts that start Windows programs under Wine.
#
# suite_wine_arch EXE: sets WINEARCH (win32 or win64, after the executable's
# kind) and SUITE_WINE, the Wine loader for it. Debian's /usr/bin/wine always
# takes the 32-bit loader when wine32 is installed, so 64-bit programs are
# started with wine64 itself.
suite_wine_arch() {
  if file -b "$1" | grep -q 'PE32+'; then
    WINEARCH=win64
    SUITE_WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
  else
    WINEARCH=win32
    SUITE_WINE=wine
  fi
  export WINEARCH SUITE_WINE
}

# suite_host_runs_i386: true when this host runs 32-bit (i386) Linux code,
# which 32-bit Wine needs. Some hosts run 64-bit code only (the kernel's
# IA-32 emulation off); there the suite's tests use its 64-bit build.
suite_host_runs_i386() {
  local probe=/usr/lib/wine/wineserver32
  [ -x "$probe" ] || return 1
  "$probe" --help >/dev/null 2>&1
  [ $? -ne 126 ]
}
