#!/usr/bin/env bash
# The Windows program's batch outputs equal the Linux build's: KML, GPX, the statistics and comparison
# JSON and the logbook CSV byte for byte, the workbook cell by cell, the PDFs page for page and in their
# text; on the sample and on generated flights, named with accents and spaces and given as drive-letter
# paths with backslashes.
# Usage: batch_outputs_equal_linux.sh LINUX_BUILD WINDOWS_EXE WINDOWS_GENERATOR_EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
linux=$1/bin/avelor-viewer
generator=$1/bin/make-flight-log
windows=$2
windows_generator=$3
[[ -x $linux && -x $generator ]] || fail "no Linux build in $1 (bin/avelor-viewer, bin/make-flight-log)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
logs="$work/Vuelos de prueba"
mkdir -p "$logs" "$work/linux" "$work/windows" "$work/home linux" "$work/home windows"
cp "$sample" "$logs/Vuelo sábado.txt"
"$generator" "$logs/Generado largo.txt" --rows 6000 --seed 17
"$generator" "$logs/Generado con preámbulo.txt" --rows 1500 --seed 4 --preamble 3

# The Windows generator writes the same bytes.
"$wine" "$windows_generator" "$(winpath "$work/windows/generated.txt")" --rows 1500 --seed 4 --preamble 3
cmp -s "$logs/Generado con preámbulo.txt" "$work/windows/generated.txt" ||
  fail "the Windows generator's flight differs from the Linux one's"
pass "the generator writes the same flight on both"

# Both with the default settings and a program folder of their own.
run_linux() { AVELOR_HOME="$work/home linux" AVELOR_SETTINGS="$work/linux.ini" "$linux" "$@"; }
run_windows() {
  AVELOR_HOME="$(winpath "$work/home windows")" AVELOR_SETTINGS="$(winpath "$work/windows.ini")" "$wine" "$windows" "$@"
}

same_bytes() {  # what, linux file, windows file
  [[ -s $2 ]] || fail "$1: the Linux build wrote nothing"
  cmp -s "$2" "$3" || { diff <(head -c 3000 "$2") <(head -c 3000 "$3") | head -20 >&2; fail "$1 differs"; }
  pass "$1: the same $(stat -c %s "$2") bytes"
}

index=0
for log in "$logs"/*.txt; do
  name=$(basename "$log" .txt)
  for rows in "" "120-980"; do
    index=$((index + 1))
    range=()
    [[ -n $rows ]] && range=(--rows "$rows")
    what="$name${rows:+ rows $rows}"
    for kind in kml gpx; do
      run_linux --$kind "$work/linux/$index.$kind" "$log" "${range[@]}"
      run_windows --$kind "$(winpath "$work/windows/$index.$kind")" "$(winpath "$log")" "${range[@]}"
      same_bytes "$what --$kind" "$work/linux/$index.$kind" "$work/windows/$index.$kind"
    done
    run_linux --stats "$log" "${range[@]}" >"$work/linux/$index.json"
    run_windows --stats "$(winpath "$log")" "${range[@]}" >"$work/windows/$index.json"
    same_bytes "$what --stats" "$work/linux/$index.json" "$work/windows/$index.json"
  done
  index=$((index + 1))
  run_linux --xlsx "$work/linux/$index.xlsx" "$log"
  run_windows --xlsx "$(winpath "$work/windows/$index.xlsx")" "$(winpath "$log")"
  /usr/bin/python3 "$here/same_workbook_cells.py" "$work/linux/$index.xlsx" "$work/windows/$index.xlsx" ||
    fail "$name --xlsx: the workbooks' cells differ"
  pass "$name --xlsx: the same cells"
done

# Two flights compared, lined up by their engine starts.
first="$logs/Vuelo sábado.txt"
second="$logs/Generado largo.txt"
run_linux --compare "$second" "$first" --align engine --rows 120-980 >"$work/linux/compare.json"
run_windows --compare "$(winpath "$second")" "$(winpath "$first")" --align engine --rows 120-980 >"$work/windows/compare.json"
same_bytes "--compare --align engine" "$work/linux/compare.json" "$work/windows/compare.json"

# The logbook of the folder, and the list, map and graph pages as PDF: the same pages holding the
# same text (the program ships the fonts the Linux build draws them with).
run_linux --logbook "$logs" >"$work/linux/logbook.csv"
run_windows --logbook "$(winpath "$logs")" >"$work/windows/logbook.csv"
same_bytes "--logbook" "$work/linux/logbook.csv" "$work/windows/logbook.csv"
log="$logs/Vuelo sábado.txt"
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
for what in list map graph; do
  linux_pdf=$work/linux/$what.pdf windows_pdf=$work/windows/$what.pdf
  run_linux --pdf "$linux_pdf" "$log" --what $what
  run_windows --pdf "$(winpath "$windows_pdf")" "$(winpath "$log")" --what $what
  [[ -n $(pages "$windows_pdf") && $(pages "$linux_pdf") == $(pages "$windows_pdf") ]] ||
    fail "--pdf --what $what: $(pages "$linux_pdf") pages on Linux, $(pages "$windows_pdf") on Windows"
  pdftotext "$linux_pdf" "$work/linux/$what.txt"
  pdftotext "$windows_pdf" "$work/windows/$what.txt"
  grep -q '[[:alnum:]]' "$work/linux/$what.txt" || fail "--pdf --what $what: the Linux PDF holds no text"
  cmp -s "$work/linux/$what.txt" "$work/windows/$what.txt" || {
    diff "$work/linux/$what.txt" "$work/windows/$what.txt" | head -10 >&2
    fail "--pdf --what $what: the Windows PDF's text differs from the Linux one's"
  }
  count=$(pages "$linux_pdf")
  pass "--pdf --what $what: $count page$( ((count == 1)) || echo s) holding the same text on both"
done
echo "$checks checks passed"
