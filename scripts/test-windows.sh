#!/usr/bin/env bash
# The Windows part of the suite: builds the Windows program, its test programs and its packages
# (scripts/build-windows.sh --tests) and runs them under wine64, in one wine prefix of the build folder
# started once, under a Spanish locale (decimal comma). The batch outputs are compared with the Linux
# build's program (AVELOR_LINUX_BUILD, by default build-test of scripts/test.sh; built here if missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${AVELOR_WINDOWS_BUILD:-$root/build-win}
linux=${AVELOR_LINUX_BUILD:-$root/build-test}
jobs=${AVELOR_JOBS:-$(nproc)}
started=$(date +%s)
AVELOR_WINDOWS_BUILD=$build bash "$root/scripts/build-windows.sh" --tests
if [[ ! -x $linux/bin/avelor-viewer || ! -x $linux/bin/make-flight-log ]]; then
  bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DAVELOR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$linux" -j"$jobs" --target avelor-viewer make-flight-log
fi
cmake -S "$root" -B "$build" -DAVELOR_LINUX_BUILD="$(cd "$linux" && pwd)" >/dev/null

# One prefix, made once and served by one wineserver for the whole run: Wine starts fast after that.
# Its desktop lives on the display it first meets, a virtual one of this run's own.
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_dir=/usr/lib/wine
"$wine_dir/wineserver" -k 2>/dev/null || true
display=""
for n in $(seq 90 150); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1400x950x24 -nolisten tcp >/dev/null 2>&1 &
  display=$!
  sleep 1
  kill -0 "$display" 2>/dev/null && export DISPLAY=":$n" && break
done
[[ -n ${DISPLAY:-} ]] || { echo "No X display could be started for the Windows tests"; exit 1; }
mkdir -p "$WINEPREFIX"
"$wine_dir/wineserver" -p
trap '"$wine_dir/wineserver" -k 2>/dev/null || true; kill "$display" 2>/dev/null || true' EXIT
"$wine_dir/wine64" wineboot -i >/dev/null 2>&1
# Windows' own fonts are not in a prefix: the metric-compatible Liberation fonts stand in for them,
# as fontconfig has them stand in on Debian, so pages break where they break on both.
for font in "Courier New=Liberation Mono" "Arial=Liberation Sans" "Times New Roman=Liberation Serif"; do
  "$wine_dir/wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" /d "${font#*=}" /f >/dev/null 2>&1
done
export AVELOR_SCREENSHOT_DIR=$build
echo "Windows tests under Wine (LC_ALL=es_ES.UTF-8)"
cd "$build"
status=0
LC_ALL=es_ES.UTF-8 ctest --output-on-failure -j"$jobs" || status=1
echo "Windows part: $( ((status == 0)) && echo passed || echo FAILED ) in $(($(date +%s) - started)) s"
exit "$status"
