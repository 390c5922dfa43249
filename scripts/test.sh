#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs the whole test suite offscreen twice: under the
# C locale and under Spanish (decimal comma), then checks the sources' formatting; fails when any of them fails.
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
# The sources follow .clang-format (scripts/format.sh formats them).
echo "Formatting"
bash "$root/scripts/format.sh" --check || { echo "Sources not formatted: run scripts/format.sh"; status=1; }
exit "$status"
