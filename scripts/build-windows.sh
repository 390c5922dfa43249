#!/usr/bin/env bash
# Builds the Windows program on Debian 12 and makes its zip and installer:
#   bash scripts/build-windows.sh            # build-win/avelor-viewer-<version>-win64.zip and .exe
#   bash scripts/build-windows.sh --tests    # the same, with the test programs that run under Wine
# Installs what is missing, unpacks the Qt 6 for MinGW (AVELOR_QT_MINGW: the qt6-mingw.tar.xz or an
# unpacked qt6-mingw folder; by default ../shared/windows/qt6-mingw.tar.xz beside the repository; with
# neither, it is built with packaging/windows/build-qt6-mingw.sh) into the build folder, and
# cross-compiles with the toolchain file. AVELOR_WINDOWS_BUILD names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${AVELOR_WINDOWS_BUILD:-$root/build-win}
tests=OFF
[[ ${1:-} == --tests ]] && tests=ON
bash "$root/scripts/setup.sh" "$root/scripts/packages-windows.txt"

# The Qt for MinGW lives in the build folder, beside a copy of the toolchain file that points at it.
sdk=$build/sdk
mkdir -p "$sdk"
source=${AVELOR_QT_MINGW:-$root/../shared/windows/qt6-mingw.tar.xz}
if [[ -d $source ]]; then
  if [[ ! -e $sdk/qt6-mingw ]] || [[ $(readlink -f "$sdk/qt6-mingw") != $(readlink -f "$source") ]]; then
    rm -rf "$sdk/qt6-mingw" && ln -s "$(readlink -f "$source")" "$sdk/qt6-mingw"
  fi
else
  if [[ ! -f $source ]]; then
    echo "No Qt 6 for MinGW at $source: building it from Debian's sources (about 20 minutes on 16 cores)"
    bash "$root/packaging/windows/build-qt6-mingw.sh" "$build/qt6-mingw-recipe"
    source=$build/qt6-mingw-recipe/qt6-mingw.tar.xz
  fi
  stamp="$(readlink -f "$source") $(stat -c '%s %Y' "$source")"
  if [[ ! -f $sdk/unpacked || $(cat "$sdk/unpacked") != "$stamp" ]]; then
    echo "Unpacking $source"
    rm -rf "$sdk/qt6-mingw" "$sdk/unpacked"
    tar -C "$sdk" -xJf "$source"
    echo "$stamp" >"$sdk/unpacked"
  fi
fi
cp "$root/packaging/windows/mingw-w64.cmake" "$sdk/mingw-w64.cmake"

cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$sdk/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DAVELOR_BUILD_TESTS=$tests >/dev/null
cmake --build "$build" -j"${AVELOR_JOBS:-$(nproc)}"
(cd "$build" && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null)
version=$(sed -n 's/^project(AvelorViewer VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
echo "Windows packages: $build/avelor-viewer-$version-win64.zip $build/avelor-viewer-$version-win64.exe"
