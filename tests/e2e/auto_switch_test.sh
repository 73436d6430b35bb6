#!/usr/bin/env bash
# Profiles that follow the program in front, under Wine against a simulated mouse. Profile 2 is
# bound to a stand-in game through the profile popup (a right click on its tab, the path typed,
# the box ticked, OK) and profile 3 to a program that does not exist. The game comes to the front
# and the mouse holds Profile2.cfg (compared with a full download of it); the game ends and the
# mouse is back on profile 1. Edits that were not applied hold the switch back and are still there
# afterwards. After a restart in the Chinese layout the binding still works, and a close of the
# program while the popup is open writes nothing. Screenshots of the popup in both layouts.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_page_test "$1"
game_exe=${2:?standin_game.exe}

POPUP=QuorvQ350ProfileDlg
GAME="Stand-in Game"
# Points of the popup (client coordinates).
POPUP_PATH="140 110"
POPUP_SWITCH="29 143"
POPUP_CANCEL="276 211"
POPUP_OK="354 211"
# The centres of the profile tabs of the main window.
tab_centre() { echo "$((380 + 95 * ($1 - 1))) 620"; }

# mouse_holds FILE: the simulated mouse holds what a full download of the profile file gives.
mouse_holds() {
  local ref="$Q350_BUILD_DIR/e2e/auto-reference.state"
  rm -f "$ref"
  "$E2E_Q350CTL" device virtual new "$ref" >/dev/null
  "$E2E_Q350CTL" profile apply "$1" --virtual "$ref" >/dev/null 2>&1
  diff <(e2e_dump "$state") <(e2e_dump "$ref") >"$Q350_BUILD_DIR/e2e/auto-switch.diff"
}
# wait_holds FILE SECONDS
wait_holds() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    mouse_holds "$1" && return 0
    sleep 0.2
  done
  return 1
}
start_program() {
  e2e_start "$app/Q350Config.exe"
  program=$E2E_PID
  id=$(e2e_window_id "$E2E_TITLE" 60) || { e2e_fail "the main window did not appear"; e2e_finish; }
  sleep 2
}
stop_program() {
  input post "$E2E_TITLE" 16 0 0
  e2e_exits "$program" 30 || e2e_fail "the program did not end"
}
start_game() {
  e2e_start "$app/standin_game.exe" 30
  game=$E2E_PID
}
stop_game() {
  input post "$GAME" 16 0 0
  e2e_exits "$game" 10 || e2e_fail "the game did not end"
}

# slot_binding N: "switch path" of slot N as the registry's slot table holds it.
slot_binding() {
  local table
  table=$(q350_wine reg query 'HKLM\Software\QUORV\Q350Config' /v ConfigInfo 2>/dev/null |
          tr -d '\r' | awk '$1 == "ConfigInfo" { print $3 }')
  /usr/bin/python3 - "$table" "$1" <<'PY'
import struct, sys
t = bytes.fromhex(sys.argv[1])
if len(t) != 8700:
    print("no-table")
    sys.exit()
slot = (int(sys.argv[2]) - 1) * 0x6CC
on = struct.unpack_from("<i", t, slot + 0x008)[0]
path = t[slot + 0x41C:slot + 0x41C + 520].decode("utf-16-le").split("\0")[0]
print(on, path)
PY
}

# open_popup TAB: a real right click on profile tab TAB; the popup's X window id in $popup.
open_popup() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$id" $(tab_centre "$1") sleep 0.3 click 3
  popup=$(e2e_window_id "$POPUP" 10) || { e2e_fail "a right click on tab $1 opened no popup"; return 1; }
  sleep 0.5
}
# popup_click X Y: a real click on a point of the popup.
popup_click() { e2e_click "$popup" "$1" "$2"; }
# bind TAB TEXT: the popup of TAB with TEXT typed as its program, the box ticked, OK.
bind() {
  open_popup "$1" || return 1
  # shellcheck disable=SC2086
  popup_click $POPUP_PATH
  xdotool key --delay 60 ctrl+a BackSpace
  xdotool type --delay 40 "$2"
  sleep 0.3
  # shellcheck disable=SC2086
  popup_click $POPUP_SWITCH
  [ -n "${3:-}" ] && e2e_shot "$popup" "$shots/$3.png"
  # shellcheck disable=SC2086
  popup_click $POPUP_OK
  input gone "$POPUP" 5 || e2e_fail "OK did not close the popup of tab $1"
}

app=$(e2e_app_folder auto-switch)
state="$app/mouse.state"
e2e_new_mouse "$state"
cp "$game_exe" "$app/standin_game.exe"
# Profile 2 differs from profile 1 in its lift-off value.
"$E2E_Q350CTL" profile new "$app/Profile/Profile2.cfg" >/dev/null
"$E2E_Q350CTL" profile export "$app/Profile/Profile2.cfg" "$app/p2.json" >/dev/null
sed -i 's/"liftOff": 16/"liftOff": 24/' "$app/p2.json"
"$E2E_Q350CTL" profile import "$app/p2.json" "$app/Profile/Profile2.cfg" >/dev/null ||
  e2e_fail "could not make Profile2.cfg"

# ---- the English layout: binding through the popup, the game in front, held-back edits ---------
start_program
# Applied once in this run: the program knows what the mouse holds, and a switch sends only the
# difference (a first switch after a start would write everything, some 3 s).
apply "Apply before the game"
mouse_holds "$app/Profile/Profile1.cfg" || e2e_fail "before the game the mouse is not on profile 1"

bind 2 "standin_game.exe" profile-popup-en
[ "$(slot_binding 2)" = "1 standin_game.exe" ] ||
  e2e_fail "OK did not store the binding of profile 2 (slot 2: $(slot_binding 2))"
bind 3 'C:\Missing\nothing.exe'
[ "$(slot_binding 3)" = '1 C:\Missing\nothing.exe' ] ||
  e2e_fail "OK did not store the binding of profile 3 (slot 3: $(slot_binding 3))"
[ "$(slot_binding 1)" = "0 " ] || e2e_fail "profile 1 got a binding: $(slot_binding 1)"
# Nothing of that reached the mouse: binding is not applying.
mouse_holds "$app/Profile/Profile1.cfg" || e2e_fail "binding changed what the mouse holds"
# Hovering profile tab 2 names the game in the status line (the screenshot shows it): the pointer
# on the window's own surface one pixel above the tab.
xdotool mousemove --window "$id" 475 605
sleep 0.8
e2e_shot "$id" "$shots/profile-tab-hover.png"

# The window goes to the tray, as a gamer leaves it.
input click "$E2E_TITLE" 925 15
sleep 1
start_game
wait_holds "$app/Profile/Profile2.cfg" 4 ||
  e2e_fail "the game in front did not bring profile 2 into the mouse (see auto-switch.diff)"
kill -0 "$program" || e2e_fail "the program ended"
stop_game
wait_holds "$app/Profile/Profile1.cfg" 4 || e2e_fail "after the game the mouse is not back on profile 1"

# An edit that is not applied (a colour of the LED page) holds the switch back.
input post "$E2E_TITLE" 1132 0 515 || e2e_fail "the window did not come back from the tray"
sleep 1
cp "$app/Profile/Profile1.cfg" "$app/p1-before-edit.cfg"
input click "$E2E_TITLE" 290 102   # the LED page
sleep 0.5
input click "$E2E_TITLE" $((17 + 390)) $((129 + 301))   # a colour swatch
sleep 0.5
start_game
sleep 2.5
mouse_holds "$app/Profile/Profile1.cfg" || e2e_fail "the game switched although an edit was not applied"
stop_game
sleep 1
kill -0 "$program" || e2e_fail "the program ended"
# The edit is still there: Apply writes it into the mouse and the profile file.
apply "Apply after the game"
cmp -s "$app/Profile/Profile1.cfg" "$app/p1-before-edit.cfg" &&
  e2e_fail "the edit made before the game was lost"
mouse_holds "$app/Profile/Profile1.cfg" || e2e_fail "Apply after the game did not write profile 1"
stop_program

# ---- a restart, in the Chinese layout: the binding holds; a close during the popup ---------------
printf '[languagetype]\r\nvalue=1\r\n' >"$app/skins/languagetype.ini"
start_program
apply "Apply after the restart"
open_popup 2 && {
  e2e_shot "$popup" "$shots/profile-popup-zh.png"
  # shellcheck disable=SC2086
  popup_click $POPUP_CANCEL
  input gone "$POPUP" 5 || e2e_fail "Cancel did not close the popup"
}
[ "$(slot_binding 2)" = "1 standin_game.exe" ] || e2e_fail "Cancel changed slot 2: $(slot_binding 2)"
start_game
wait_holds "$app/Profile/Profile2.cfg" 4 ||
  e2e_fail "after a restart the game did not bring profile 2 into the mouse (see auto-switch.diff)"
stop_game
wait_holds "$app/Profile/Profile1.cfg" 4 ||
  e2e_fail "after the restart the mouse is not back on profile 1"
# The program is closed (as the tray's Exit does) while the popup of tab 3 is open with a changed
# path: it ends, and the slot keeps what it had.
open_popup 3 && {
  # shellcheck disable=SC2086
  popup_click $POPUP_PATH
  xdotool type --delay 40 "changed"
  sleep 0.3
}
stop_program
[ "$(slot_binding 3)" = '1 C:\Missing\nothing.exe' ] ||
  e2e_fail "closing during the popup changed slot 3: $(slot_binding 3)"
e2e_finish
