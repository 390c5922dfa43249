#!/usr/bin/env bash
# The installer, run silently (/S) under wine64, installs under Program Files with a Start-menu entry,
# an uninstaller and "Open with" for .txt (the .txt association stays as it was); the installed
# program keeps its logs in %LOCALAPPDATA%\BRENNIK\Avelor\Data and its settings in the registry key;
# the silent uninstall takes the program and its keys away and leaves the user's logs.
# Usage: installer.sh INSTALLER_EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
installer=$1
start_package_test "$installer" installer
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Avelor"
# From a clean machine: an earlier install of this prefix goes first.
# The uninstaller copies itself away and returns at once: wait for the program to go.
uninstall() {
  "$wine" "$folder/Uninstall.exe" /S || return 1
  local i
  for i in $(seq 1 60); do [[ -e "$folder/bin/avelor-viewer.exe" ]] || return 0; sleep 1; done
  return 1
}
if [[ -f "$folder/Uninstall.exe" ]]; then uninstall || true; fi
for key in 'HKLM\Software\Brennik' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Avelor'; do
  "$wine" reg delete "$key" /f >/dev/null 2>&1 || true
done
rm -rf "$folder" "$drive"/users/*/AppData/Local/BRENNIK
# The program .txt opens with: the default value of HKCR\.txt, empty when there is none.
txt_association() { registry 'HKCR\.txt' /ve | awk '/REG_SZ/ && $NF !~ /\)$/ {print $NF}' || true; }
txt_before=$(txt_association)

"$wine" "$(winpath "$installer")" /S || fail "the silent install ended with status $?"
for f in bin/avelor-viewer.exe bin/Qt6Widgets.dll bin/platforms/qwindows.dll bin/translations/qtbase_es.qm \
         bin/fonts/LiberationMono-Regular.ttf bin/fonts/LICENSE-Liberation.txt share/avelor-viewer/Demo_Flight.txt \
         Uninstall.exe; do
  [[ -f "$folder/$f" ]] || fail "the installer did not install $f under Program Files\\Avelor"
done
pass "installed under C:\\Program Files\\Avelor"
find "$drive" -path '*Start Menu/Programs/*/Avelor flight log viewer.lnk' | grep -q . || fail "no Start-menu entry"
pass "Start-menu entry: $(find "$drive" -path '*Start Menu/Programs/*/Avelor flight log viewer.lnk' -printf '%f ')"
registry 'HKLM\Software\Classes\.txt\OpenWithProgids' /v Avelor.FlightLog | grep -q Avelor.FlightLog ||
  fail "no Open with entry for .txt"
registry 'HKLM\Software\Classes\Avelor.FlightLog\shell\open\command' /ve | grep -qF 'avelor-viewer.exe" "%1"' ||
  fail "the Open with command does not name the installed program"
[[ $(txt_association) == "$txt_before" ]] || fail "the installer changed the .txt association"
pass "\"Open with\" offers the viewer for .txt; the .txt association is unchanged"

"$wine" "$folder/bin/avelor-viewer.exe" --stats "$(winpath "$folder/share/avelor-viewer/Demo_Flight.txt")" \
  | grep -q '"rows"' || fail "the installed program's --stats printed no statistics"
pass "the installed program runs its batch commands"
package_window_shows "$folder/bin/avelor-viewer.exe" "Demo_Flight" installed-window.png \
  "$(winpath "$folder/share/avelor-viewer/Demo_Flight.txt")"
data=$(find "$drive/users" -path '*/AppData/Local/BRENNIK/Avelor/Data' -type d | head -1)
[[ -n $data && -f "$data/Demo_Flight.txt" ]] || fail "the installed program's first start left no log in %LOCALAPPDATA%\\BRENNIK\\Avelor\\Data"
[[ ! -e "$folder/bin/Data" ]] || fail "the installed program made a Data folder under Program Files"
pass "the installed program keeps its logs in ${data#"$drive/"}"
settings_in_registry

uninstall || fail "the uninstaller left the program"
registry 'HKLM\Software\Classes\Avelor.FlightLog' >/dev/null && fail "the uninstaller left the Open with keys"
[[ -f "$data/Demo_Flight.txt" ]] || fail "the uninstaller removed the user's logs"
pass "the silent uninstall removed the program and its keys and kept the user's logs"
echo "$checks checks passed"
