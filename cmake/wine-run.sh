#!/bin/sh
# Runs a Windows program under Wine for the tests of the cross build.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# PREFIX is the Wine prefix, kept in the build tree so that nothing outside
# it is touched; the first start creates it (which takes a few seconds).
WINEPREFIX=$1
shift
export WINEPREFIX
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs when the prefix is created.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Keep the Wine server up between the many short runs of the tests, so each
# start takes a fraction of a second instead of several; it ends by itself
# ten seconds after the last program. Wine's own background processes start
# with the server and live as long as it does: wineboot starts them here,
# away from the program's output, which would otherwise stay open (and keep
# a test waiting) until the server ends.
/usr/lib/wine/wineserver -p10 </dev/null >/dev/null 2>&1 || true
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1 || true
exec /usr/lib/wine/wine64 "$@"
