#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs the whole test suite offscreen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/printer_setup.sh"
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Release -DAVELOR_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build-test" -j"$(nproc)"
cd "$root/build-test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
