#!/usr/bin/env bash
# two-volume-drives.sh PROGRAM.exe [ARGS...]
# Runs a test executable through scripts/wine-test.sh with two pairs of
# fixture drives beside those of WINE_TEST_DRIVES:
#  - S: and T: mapped to one folder: one file reached through two drives;
#  - M: and N: two separate tmpfs mounts, whose files get the same inode
#    numbers when made in the same order: copies on two volumes with equal
#    file indexes. Mounting needs root (or the capability); without it M: and
#    N: are left out and the tests that need them are skipped.
# The folders and mounts are made here and removed when the run ends.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
fixture=$(mktemp -d "${TMPDIR:-/tmp}/suite-volumes.XXXXXX")
mounted=()
cleanup() {
  for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
  rm -rf "$fixture"
}
trap cleanup EXIT

mkdir -p "$fixture/shared" "$fixture/m" "$fixture/n"
drives="${WINE_TEST_DRIVES:-} s=hd:SHARED@$fixture/shared t=hd:SHARED@$fixture/shared"
for m in m n; do
  mount -t tmpfs -o size=16m,mode=0755 tmpfs "$fixture/$m" 2>/dev/null && mounted+=("$fixture/$m")
done
if [ ${#mounted[@]} -eq 2 ]; then
  drives+=" m=hd:TWINM@$fixture/m n=hd:TWINN@$fixture/n"
fi
WINE_TEST_DRIVES=$drives "$root/scripts/wine-test.sh" "$@"
rc=$?
exit $rc
