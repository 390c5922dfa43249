#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs the whole test suite offscreen twice: under the
# C locale and under Spanish (decimal comma); fails when either run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Release -DAVELOR_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build-test" -j"$(nproc)"
cd "$root/build-test"
status=0
for locale in C es_ES.UTF-8; do
  echo "Tests under LC_ALL=$locale"
  LC_ALL=$locale QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" || status=1
done
exit "$status"
