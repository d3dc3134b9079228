#!/usr/bin/env bash
# Compiles every Qt-free source of src/ (all but src/gui and src/main.cpp) for
# Windows with mingw-w64, syntax only, so that the _WIN32 branches are seen by
# a compiler. The libraries' headers come from their Debian packages, gathered
# into one folder without the Linux C library headers around them; mingw-w64
# brings the Windows C library and the Windows API.
#
#   tools/windows_syntax_check.sh [BUILD_DIR]   (default build/dev; its generated/build_settings.h is used)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
compiler=x86_64-w64-mingw32-g++-posix
headers="$build/windows-headers"
multiarch=/usr/include/$(gcc -print-multiarch)

[ -f "$build/generated/build_settings.h" ] || { echo "no $build/generated/build_settings.h: configure $build first" >&2; exit 1; }

rm -rf "$headers"
mkdir -p "$headers/openssl"
ln -s /usr/include/nlohmann "$headers/nlohmann"
ln -s /usr/include/CLI "$headers/CLI"
ln -s "$multiarch/curl" "$headers/curl"
for header in pcre2.h lz4.h zip.h zipconf.h pugixml.hpp pugiconfig.hpp simdjson.h microhttpd.h xlsxwriter.h; do
  ln -s "/usr/include/$header" "$headers/$header"
done
ln -s /usr/include/xlsxwriter "$headers/xlsxwriter"
# ISA-L's header and the one it includes, as the build puts its folder on the path.
ln -s /usr/include/isa-l/igzip_lib.h /usr/include/isa-l/types.h "$headers/"
# OpenSSL keeps its build configuration beside the C library, per architecture;
# the x86_64 one matches 64-bit Windows in everything the headers declare.
ln -s /usr/include/openssl/* "$headers/openssl/"
ln -s "$multiarch/openssl/configuration.h" "$multiarch/openssl/opensslconf.h" "$headers/openssl/"

mapfile -t sources < <(find src -name '*.cpp' -not -path 'src/gui/*' -not -path src/main.cpp | sort)
echo "Compiling ${#sources[@]} sources for Windows (syntax only)"
printf '%s\n' "${sources[@]}" |
  xargs -P "${JOBS:-6}" -I{} "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra \
    -isystem "$headers" -I src -I "$build/generated" {}
echo "Windows syntax check passed"
