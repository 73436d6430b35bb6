#!/usr/bin/env bash
# What a release build packs into Q350Setup.exe: the build beside this one that does not trust the
# test key (build/win32: no tests) staged its program folder, which the installer copies as it is.
# The stage holds the program, its libraries and tools, freshly packed from that build, and none of
# its files holds the test key or the name of a test-only variable (Q350_UPDATE_SERVER,
# Q350_VIRTUAL_MOUSE), in ASCII or UTF-16.
set -uo pipefail
src=${1:?source folder}
release=${2:?release build folder}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ ! -f "$release/CMakeCache.txt" ]; then
  echo "no release build at $release (tools/build.sh win32 makes it)"
  exit 1
fi
grep -q '^Q350_TRUST_TEST_KEY:BOOL=OFF$' "$release/CMakeCache.txt" ||
  fail "the build at $release trusts the test key: it is no release build"
stage="$release/installer/stage"
[ -f "$release/Q350Setup.exe" ] || fail "the release build made no Q350Setup.exe"
for f in Q350Config.exe bootlaunch.exe HidBridge.dll KeyCapture.dll SkinMenu.dll ScreenGrab.exe \
         update/FwFlash.exe quorv_update/QuorvUpdate.exe; do
  if [ ! -f "$stage/$f" ]; then
    fail "the stage lacks $f"
  elif [ "$release/bin/$f" -nt "$stage/$f" ]; then
    fail "$f was built again after the stage was packed"
  fi
done

out=$(python3 "$src/tools/installer/test_only_marks.py" "$src/tests/keys/update_test_key.pem" "$stage")
status=$?
[ "$status" -eq 0 ] || fail "shipped files hold test-only things (status $status):"$'\n'"$out"

[ "$failures" -eq 0 ] || exit 1
echo "shipped files: $(find "$stage" -type f | wc -l) files without the test key or test-only variables"
