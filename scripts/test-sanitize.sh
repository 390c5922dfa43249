#!/usr/bin/env bash
# Installs what is missing, builds every target with AddressSanitizer and UndefinedBehaviorSanitizer
# (optimised, with debug information for the stacks) and runs the whole test suite offscreen once under
# the C locale; fails when the build or any test fails, a sanitizer report failing its test.
# Usage: scripts/test-sanitize.sh [BUILD_FOLDER]   (default: build-asan in the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-asan"}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAVELOR_SANITIZE=ON -DAVELOR_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
LC_ALL=C QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
