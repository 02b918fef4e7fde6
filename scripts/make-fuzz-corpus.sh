#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the fuzz targets' seed inputs into tests/fuzz/corpus/<target>/ from the
# example project, with the current writers (run it after a format change and
# commit the result). BUILD names the build folder to use (default build/).
set -e
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target make_fuzz_corpus example_project -j "${JOBS:-4}" >/dev/null
rm -rf tests/fuzz/corpus
"$BUILD/tests/make_fuzz_corpus" "$BUILD/examples/Beispiel.fpl" tests/fuzz/corpus \
  resources/Font.def tests/fonts/data/*.SHX
