#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the viewer (the sample log goes into an empty Data folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DAVELOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target avelor-viewer
data="$root/build/bin/Data"
mkdir -p "$data"
if [ -z "$(ls -A "$data")" ]; then cp "$root/samples/Demo_Flight.txt" "$data/"; fi
exec "$root/build/bin/avelor-viewer"
