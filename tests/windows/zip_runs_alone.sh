#!/usr/bin/env bash
# The zip unpacked into an empty folder (with a space in its name) runs under wine64 with nothing else:
# no Qt, no mingw, no search path. Its batch commands answer (a PDF's text in the fonts it carries),
# its window opens a log named with an accent and a space from a drive-letter path, draws it, keeps
# it in the Data folder beside the program, and leaves the settings in the registry key.
# Usage: zip_runs_alone.sh ZIP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
zip=$1
start_package_test "$zip" zip
mkdir "$work/Mis programas"
unzip -q "$zip" -d "$work/Mis programas"
program=$(echo "$work/Mis programas"/*/bin/avelor-viewer.exe)
[[ -f $program ]] || fail "the zip holds no */bin/avelor-viewer.exe"

log="$work/Vuelo sábado.txt"
cp "$sample" "$log"
"$wine" "$program" --kml "$(winpath "$work/track.kml")" "$(winpath "$log")"
head -c 100 "$work/track.kml" | grep -q '<?xml' || fail "--kml wrote no KML document"
pass "--kml wrote $(stat -c %s "$work/track.kml") bytes"
"$wine" "$program" --stats "$(winpath "$log")" >"$work/stats.json"
/usr/bin/python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$work/stats.json" || fail "--stats printed no JSON"
pass "--stats printed a JSON object"
"$wine" "$program" --pdf "$(winpath "$work/graph.pdf")" "$(winpath "$log")" --what graph
pdftotext "$work/graph.pdf" - | grep -q '[[:alnum:]]' || fail "--pdf wrote a page without text: no fonts beside the program?"
pass "--pdf wrote a page with its text, in the fonts of the zip"
"$wine" "$program" --version | grep -q '1\.' || fail "--version printed no version"
pass "--version answers on the standard output"

package_window_shows "$program" "Vuelo sábado" zip-window.png "$(winpath "$log")"
data=$(dirname "$program")/Data
[[ -f "$data/Vuelo sábado.txt" ]] || fail "the opened log is not in the Data folder beside the program ($data)"
pass "the log was copied into $data"
[[ -f "$data/Demo_Flight.txt" ]] || fail "the first start did not copy the sample log into the Data folder"
pass "the first start copied the sample log"
settings_in_registry
echo "$checks checks passed"
