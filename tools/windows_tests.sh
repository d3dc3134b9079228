#!/usr/bin/env bash
# Builds the sources that need no outside library (src/platform, the text
# rules of src/http, the installer's file-name rules) with their tests for
# 64-bit Windows with mingw-w64, and runs the tests under wine, so that the
# _WIN32 branches run and do not only compile. The wine prefix lives in the
# build folder: made on the first run, kept for the next ones.
#
#   tools/windows_tests.sh      exits with the tests' status; without wine it
#                               says so and exits 0
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows-wine
jobs=${JOBS:-8}

if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
  echo "Skipping the Windows tests: wine is not installed (Debian packages wine and wine64)"
  exit 0
fi

# The same prefix and settings as the test programs get from cmake/mingw-w64.cmake.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# One wine server, and the Windows services wine starts beside the first
# program, for all the programs the tests start; stopped on every way out
# (which ends only the programs of this prefix). The services are started
# here with no standard output of ours: a service holding a test's output
# open keeps the test waiting until the services end on their own.
mkdir -p "$WINEPREFIX"
wineserver --persistent
trap 'wineserver --kill' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the wine prefix $WINEPREFIX (once)"
  wineboot --init </dev/null >/dev/null 2>&1 || { echo "wine could not create the prefix $WINEPREFIX" >&2; exit 1; }
else
  wineboot </dev/null >/dev/null 2>&1
fi

cmake --preset windows-wine >/dev/null
cmake --build --preset windows-wine -j "$jobs"
ctest --preset windows-wine -j "$jobs"
