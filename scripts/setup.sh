#!/usr/bin/env bash
# Installs what is missing from scripts/packages.txt (or the package list given) and the decimal-comma
# locale the tests run under (as root, or through sudo).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$list"
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The suite runs a second time under Spanish, whose decimal comma shows numbers written through the locale.
if ! locale -a 2>/dev/null | grep -qix 'es_ES\.utf-\?8'; then
  echo "Generating the locale es_ES.UTF-8"
  $sudo localedef -i es_ES -f UTF-8 es_ES.UTF-8
fi
