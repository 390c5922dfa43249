# Shared by the Windows tests: the build's wine prefix, paths as Windows names them, a display of
# their own, a window to look at, and the set-up and checks of the package tests.
: "${WINEPREFIX:?the wine prefix of the build}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=${AVELOR_WINE64:-/usr/lib/wine/wine64}
sample=${AVELOR_SAMPLE:?the sample log}
checks=0

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() {
  checks=$((checks + 1))
  echo "ok: $*"
}

# Z:\ is the build machine's root in every prefix; backslashes as a Windows user types them.
winpath() {
  local p
  p=$(readlink -m "$1")
  echo "Z:${p//\//\\}"
}

registry() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }

display_pid=""
stop_display() { [[ -n $display_pid ]] && kill "$display_pid" 2>/dev/null; display_pid=""; }
# The wine session draws on the display it was started with (scripts/test-windows.sh starts one
# before Wine): a display of our own only when there is none.
start_display() {
  local n
  [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1 && return 0
  for n in $(seq 70 130); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1400x950x24 -nolisten tcp >/dev/null 2>&1 &
    display_pid=$!
    sleep 1
    if kill -0 "$display_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  fail "no free X display for the window"
}

# window_shows EXE TITLE SHOT [ARG]: starts the program, waits for a window whose title holds TITLE,
# lets it draw, writes a screenshot to SHOT, checks that it is not blank and closes the program.
window_shows() {
  local exe=$1 title=$2 shot=$3
  shift 3
  "$wine" "$exe" "$@" >/dev/null 2>&1 &
  local pid=$! id="" i
  for i in $(seq 1 90); do
    # The window names are the quoted first field of each line.
    xwininfo -root -tree 2>/dev/null | awk -F'"' 'NF > 2 {print $2}' | grep -qF "$title" && id=yes
    [[ -n $id ]] && break
    kill -0 "$pid" 2>/dev/null || fail "$exe ended before it showed a window titled \"$title\""
    sleep 1
  done
  [[ -n $id ]] || { kill "$pid"; fail "no window titled \"$title\" within 90 s"; }
  sleep 4  # the list, the graph and the map are drawn after the window shows
  import -window root "$shot"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  local spread colours
  spread=$(convert "$shot" -format '%[fx:standard_deviation]' info:)
  colours=$(convert "$shot" -format '%k' info:)
  awk -v s="$spread" -v c="$colours" 'BEGIN { exit !(s > 0.05 && c > 50) }' ||
    fail "the screenshot $shot looks blank (spread $spread, $colours colours)"
  pass "a window titled \"$title\" drew ($colours colours): $shot"
}

# start_package_test PACKAGE WHAT: the package scripts/build-windows.sh made, a work folder ($work)
# removed at the end with any display of ours, and the program started as a pilot starts it: no
# search path, no Qt or test settings, no settings of an earlier run.
start_package_test() {
  [[ -f $1 ]] || fail "no $2 at $1 (scripts/build-windows.sh makes it)"
  work=$(mktemp -d)
  trap 'stop_display; rm -rf "$work"' EXIT
  unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM AVELOR_HOME AVELOR_SETTINGS
  "$wine" reg delete 'HKCU\Software\BRENNIK\Avelor' /f >/dev/null 2>&1 || true
}

# package_window_shows EXE TITLE SHOT_NAME [ARG]: window_shows on a display, the screenshot kept in
# the build folder (AVELOR_SCREENSHOT_DIR) as SHOT_NAME.
package_window_shows() {
  local exe=$1 title=$2 name=$3
  shift 3
  start_display
  window_shows "$exe" "$title" "$work/$name" "$@"
  cp "$work/$name" "${AVELOR_SCREENSHOT_DIR:-$PWD}/$name" 2>/dev/null || true
}

# After a run: the settings are values of the program's registry key.
settings_in_registry() {
  local settings
  settings=$(registry 'HKCU\Software\BRENNIK\Avelor' /s)
  grep -q 'REG_' <<<"$settings" || fail "no settings under HKCU\\Software\\BRENNIK\\Avelor after the run"
  pass "the settings are in HKCU\\Software\\BRENNIK\\Avelor: $(grep -c REG_ <<<"$settings") values"
}
