#!/usr/bin/env bash
# The program used with the keyboard alone, as a person who cannot use a pointer does: real key
# presses through the X server move the focus (Tab) to the seventh button's label on the mouse
# page, open its setting panel (Enter), reach "Disable key" (Tab) and tick it (Space), confirm
# (Tab to OK, Enter), reach Apply and press it (Enter); the mouse then holds the disabled button.
# On the way: the focus mark is drawn where the focus is, closing the panel gives the focus back
# to the label, Escape cancels the panel without a change, Ctrl+Tab and Ctrl+Shift+Tab change
# pages. The pointer only rests on the window, since the keyboard follows it without a window
# manager; it never clicks. A screen reader stand-in in another process (win/e2e_reader.cpp) reads
# every page and the panel through Active Accessibility on the way: no interactive element without a
# name, none read as a bare client area, and the focused element is the one the keys reached.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_page_test "$1"
reader_exe=${2:?e2e_reader.exe}

PANEL=QuorvQ300Setting
# The mouse page lies at (17, 129) of the main window; the seventh label's middle in the page is
# (676, 408), OK and "Disable key" of the panel are at these panel rectangles' middles.
LABEL7_X=$((676 + 17))
LABEL7_Y=$((408 + 129))
APPLY_X=870
APPLY_Y=612
ACCENT="31,161,211"

# focus_at TITLE: the focused control's rectangle "X Y W H" in the window's client coordinates.
focus_at() { WINELOADER="$loader" "$loader" "$input_exe" focus "$1" 2>/dev/null | tr -d '\r'; }
# focus_holds TITLE X Y: the focused control of the window covers the client point.
focus_holds() {
  local r
  r=$(focus_at "$1") || return 1
  read -r fx fy fw fh <<<"$r"
  [ -n "${fh:-}" ] && [ "$2" -ge "$fx" ] && [ "$2" -lt $((fx + fw)) ] &&
    [ "$3" -ge "$fy" ] && [ "$3" -lt $((fy + fh)) ]
}
# key KEYS...: real key presses.
key() { xdotool key --delay 150 "$@"; sleep 0.4; }
# tab_to TITLE X Y WHAT: Tab until the focus covers the point, at most 80 times; the presses
# needed are in $presses.
tab_to() {
  presses=0
  while ! focus_holds "$1" "$2" "$3"; do
    if [ "$presses" -ge 80 ]; then
      e2e_fail "Tab never reached $4 (the focus is at $(focus_at "$1"))"
      return 1
    fi
    key Tab
    presses=$((presses + 1))
  done
  echo "reached $4 after $presses Tab presses"
}
# accent_pixels FILE X Y W H: how many pixels of the skin's accent colour the rectangle of a
# screenshot holds (the focus mark is drawn in it).
accent_pixels() {
  /usr/bin/python3 - "$@" "$ACCENT" <<'PY'
import sys
from PIL import Image
path, x, y, w, h, colour = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
want = tuple(int(c) for c in colour.split(","))
im = Image.open(path).convert("RGB")
print(sum(1 for i in range(x, x + w) for j in range(y, y + h) if im.getpixel((i, j)) == want))
PY
}
# word B: the mouse's word for its button B in mode 0.
word() {
  e2e_dump "$state" | awk -v b="$1" '/^Buttons of mode/ { mode = $4 + 0 }
    $1 == "button" && $2 + 0 == b && mode == 0 { print $4; exit }'
}
word7() { word 7; }
# read_window TITLE WHAT [LEAST]: the screen reader's reading of the window in $reading; fails on
# unnamed interactive elements or bare client areas, and on fewer interactive ones than LEAST (3).
read_window() {
  reading=$(WINELOADER="$loader" "$loader" "$reader_exe" "$1" 2>/dev/null | tr -d '\r')
  local summary
  summary=$(grep '^interactive ' <<<"$reading")
  read -r _ interactive _ unnamed _ generic _ focused <<<"$summary"
  echo "$2: $summary"
  if [ -z "$summary" ] || [ "${interactive:-0}" -lt "${3:-3}" ]; then
    e2e_fail "$2: the screen reader read no controls ('$summary')"
  elif [ "$unnamed" != 0 ] || [ "$generic" != 0 ]; then
    e2e_fail "$2: $unnamed unnamed interactive elements, $generic bare client areas"
    grep -P -B1 -A1 '^(a|9)\t' <<<"$reading" | head -n 20
  fi
}
# apply_by_keys WHAT: Tab to Apply, Enter, and wait until Profile1.cfg is written again.
apply_by_keys() {
  local before deadline
  before=$(mtime "$app/Profile/Profile1.cfg")
  tab_to "$E2E_TITLE" "$APPLY_X" "$APPLY_Y" "Apply ($1)"
  key Return
  deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ] && [ "$(mtime "$app/Profile/Profile1.cfg")" = "$before" ]; do
    sleep 0.3
  done
  sleep 2  # the download's progress box closes
}

app=$(e2e_app_folder keyboard)
state="$app/mouse.state"
e2e_new_mouse "$state"
e2e_start_program
before_word=$(word7)
[ "$before_word" != 0x00000007 ] || e2e_fail "button 7 is disabled before the test"
read_window "$E2E_TITLE" "mouse page"
[ "$focused" = "Buttons and performance" ] ||
  e2e_fail "at the start the reader hears '$focused' focused, not the open page's tab"

# To the seventh label.
tab_to "$E2E_TITLE" "$LABEL7_X" "$LABEL7_Y" "the seventh button's label" || e2e_finish
e2e_shot "$id" "$shots/keyboard-focus-label.png"
read -r fx fy fw fh <<<"$(focus_at "$E2E_TITLE")"
marked=$(accent_pixels "$shots/keyboard-focus-label.png" "$fx" "$fy" "$fw" "$fh")
[ "${marked:-0}" -ge $((fw + fh)) ] ||
  e2e_fail "the focused label shows no focus mark ($marked accent pixels in ${fw}x$fh)"
read_window "$E2E_TITLE" "mouse page, label focused"
[ "$focused" = "DPI key: Dpi Switch" ] || e2e_fail "the screen reader hears '$focused' focused, not the seventh label"

# Escape cancels the panel: nothing changes and the focus is back on the label.
key Return
if input wait "$PANEL" 10; then
  panel_id=$(xdotool search --onlyvisible --name "^$PANEL\$" | head -n 1)
  xdotool mousemove --window "$panel_id" 200 20
  sleep 0.4
  key Escape
  input gone "$PANEL" 5 || e2e_fail "Escape did not close the setting panel"
else
  e2e_fail "Enter on the label did not open the setting panel"
fi
e2e_pointer_away "$id"
focus_holds "$E2E_TITLE" "$LABEL7_X" "$LABEL7_Y" ||
  e2e_fail "after Escape the focus is not on the label (at $(focus_at "$E2E_TITLE"))"

# The task: Enter opens the panel, Tab to "Disable key", Space ticks it, Tab to OK, Enter.
key Return
if input wait "$PANEL" 10; then
  panel_id=$(xdotool search --onlyvisible --name "^$PANEL\$" | head -n 1)
  xdotool mousemove --window "$panel_id" 200 20
  sleep 0.4
  read_window "$PANEL" "setting panel"
  tab_to "$PANEL" 32 267 '"Disable key"'
  key space
  read_window "$PANEL" "setting panel, Disable key ticked"
  grep -qP '^2c\t[0-9a-f]*\tDisable key\t' <<<"$reading" || e2e_fail "the reader finds no Disable key check box"
  state_hex=$(grep -P '^2c\t[0-9a-f]*\tDisable key\t' <<<"$reading" | cut -f2)
  (( (0x${state_hex:-0} & 0x14) == 0x14 )) || e2e_fail "Disable key reads state 0x$state_hex, not checked and focused"
  e2e_shot "$panel_id" "$shots/keyboard-focus-panel.png"
  tab_to "$PANEL" 354 271 "OK of the panel"
  key Return
  input gone "$PANEL" 5 || e2e_fail "Enter on OK did not close the setting panel"
else
  e2e_fail "Enter on the label did not open the setting panel a second time"
fi
e2e_pointer_away "$id"
focus_holds "$E2E_TITLE" "$LABEL7_X" "$LABEL7_Y" ||
  e2e_fail "after the panel the focus is not back on the label (at $(focus_at "$E2E_TITLE"))"

# To Apply and press it; the mouse then holds the disabled button.
before_cfg=$(mtime "$app/Profile/Profile1.cfg")
tab_to "$E2E_TITLE" "$APPLY_X" "$APPLY_Y" "Apply"
e2e_shot "$id" "$shots/keyboard-focus-apply.png"
key Return
deadline=$((SECONDS + 30))
while [ $SECONDS -lt $deadline ]; do
  [ "$(word7)" = 0x00000007 ] && [ "$(mtime "$app/Profile/Profile1.cfg")" != "$before_cfg" ] && break
  sleep 0.3
done
[ "$(word7)" = 0x00000007 ] || e2e_fail "after Apply the mouse holds $(word7) for button 7, not the disabled key"
[ "$(mtime "$app/Profile/Profile1.cfg")" != "$before_cfg" ] || e2e_fail "Apply wrote no Profile1.cfg"

# Ctrl+Tab goes to the next page and its first control; after the last page the first comes
# again, and Ctrl+Shift+Tab goes back.
sleep 2  # the download's progress box closes
key ctrl+Tab
sleep 1.5
page_focus=$(focus_at "$E2E_TITLE")
e2e_shot "$id" "$shots/keyboard-focus-led-page.png"
focus_holds "$E2E_TITLE" "$LABEL7_X" "$LABEL7_Y" && e2e_fail "Ctrl+Tab left the focus on the mouse page"
read -r fx fy fw fh <<<"$page_focus"
[ -n "${fh:-}" ] && [ "$fy" -ge 129 ] && [ "$fy" -lt 600 ] ||
  e2e_fail "Ctrl+Tab did not focus a control of the next page (focus at '$page_focus')"
read_window "$E2E_TITLE" "lighting page"
# The other pages, each reached by Ctrl+Tab and read (the statistics page has one control).
for page in macro:3 statistics:1 support:3; do
  key ctrl+Tab
  sleep 1.5
  read_window "$E2E_TITLE" "${page%:*} page" "${page#*:}"
done
e2e_shot "$id" "$shots/keyboard-focus-support-page.png"
key ctrl+Tab        # past the last page: the mouse page
sleep 1
key ctrl+shift+Tab  # back to the support page
sleep 1
read_window "$E2E_TITLE" "support page again" 3
key ctrl+Tab
sleep 1

# A key combination by keyboard: the sixth label's panel, Tab to the key box (the capture takes
# keys only there), Ctrl+C, Tab leaves the box without becoming the key, OK, Apply.
LABEL6_X=$((602 + 17))
KEYBOX_X=$((239 + 21))
KEYBOX_Y=$((88 + 74))
tab_to "$E2E_TITLE" "$LABEL6_X" "$LABEL7_Y" "the sixth button's label after Ctrl+Shift+Tab"
key Return
if input wait "$PANEL" 10; then
  panel_id=$(xdotool search --onlyvisible --name "^$PANEL\$" | head -n 1)
  xdotool mousemove --window "$panel_id" 200 20
  sleep 0.4
  tab_to "$PANEL" "$KEYBOX_X" "$KEYBOX_Y" "the key box"
  key ctrl+c
  sleep 0.5
  e2e_shot "$panel_id" "$shots/keyboard-focus-key-box.png"
  key Tab
  focus_holds "$PANEL" "$KEYBOX_X" "$KEYBOX_Y" && e2e_fail "Tab did not leave the key box"
  tab_to "$PANEL" 354 271 "OK of the panel (combination)"
  key Return
  input gone "$PANEL" 5 || e2e_fail "Enter on OK did not close the setting panel (combination)"
else
  e2e_fail "Enter on the sixth label did not open the setting panel"
fi
e2e_pointer_away "$id"
apply_by_keys "combination"
[ "$(word 6)" = 0x06020002 ] || e2e_fail "the mouse holds $(word 6) for button 6, not Ctrl + C"

# The language by keyboard: Tab to the language button (after Apply), Enter opens its menu, Down
# lights the first item (Chinese), Enter chooses it; the screen reader then hears Chinese names.
tab_to "$E2E_TITLE" 36 626 "the language button"
key Return
sleep 0.8
key Down
key Return
sleep 1.5
e2e_pointer_away "$id"
e2e_shot "$id" "$shots/keyboard-language-chinese.png"
read_window "$E2E_TITLE" "mouse page in Chinese"
grep -qP '^2b\t[0-9a-f]*\t应用\t' <<<"$reading" || e2e_fail "the reader hears no Apply button named 应用 after the change to Chinese"
grep -qP '^2b\t[0-9a-f]*\tApply\t' <<<"$reading" && e2e_fail "Apply is still read in English"

e2e_finish
