#!/bin/sh
# The Debian packages that building, testing and CI need, installed where
# they are missing: the one list of them, which `make run`, `make test` and
# .ci/run call before they build.
#
#   setup/packages.sh run|test|ci        install what is missing, then return
#   setup/packages.sh --list run|test|ci print the packages, one line
#
# `run` is what building and running the tools needs; `test` adds what the
# test suite needs to pass; `ci` adds what CI runs besides (the sanitizers,
# the Windows build under Wine, the packages and their checks, the checks
# in Firefox and LibreOffice that the suite otherwise skips). Nothing is
# installed without saying so first; where it cannot be (not root and no
# sudo, not Debian), the exact command is printed and the call fails.
set -eu

run="make cmake ninja-build g++ libutfcpp-dev nlohmann-json3-dev python3"
test="$run libgtest-dev googletest strace librsvg2-bin chromium chromium-driver python3-selenium"
ci="$test clang libclang-rt-14-dev g++-mingw-w64-x86-64-posix wine64 dpkg-dev file locales
    lintian jq xfsprogs firefox-esr libreoffice-calc-nogui python3-uno"

usage() {
  echo "usage: setup/packages.sh [--list] run|test|ci" >&2
  exit 2
}

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
[ $# -eq 1 ] || usage
case "$1" in
  run) wanted=$run ;;
  test) wanted=$test ;;
  ci) wanted=$ci ;;
  *) usage ;;
esac
wanted=$(echo $wanted)  # one line
if $list; then
  echo "$wanted"
  exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup/packages.sh: this is no Debian system; install the equivalents of: $wanted" >&2
  echo "setup/packages.sh: going on, in case they are there" >&2
  exit 0
fi

missing=
for package in $wanted; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0
missing=${missing# }

if [ "$(id -u)" = 0 ]; then
  sudo=
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo "
else
  echo "setup/packages.sh: these Debian packages are missing: $missing" >&2
  echo "setup/packages.sh: install them as root, then run make again:" >&2
  echo "  su -c 'apt-get install $missing'" >&2
  exit 1
fi

echo "setup/packages.sh: installing the missing Debian packages: $missing"
echo "setup/packages.sh: ${sudo}apt-get update && ${sudo}apt-get install -y $missing"
apt="${sudo}env DEBIAN_FRONTEND=noninteractive apt-get"
if ! $apt update -qq || ! $apt install -y -qq $missing >/dev/null; then
  echo "setup/packages.sh: the install failed; install them yourself, then run make again:" >&2
  echo "  ${sudo}apt-get install $missing" >&2
  exit 1
fi
