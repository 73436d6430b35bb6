#!/usr/bin/env bash
# Profiles that follow the program in front, under Wine against the simulated mouse with its
# timing. Prints figures, asserts nothing.
#  1. The time from a bound program's window coming to the front to the mouse holding its profile
#     (the 300 ms settle time included), for two profiles that differ in three buttons, their DPI
#     and their lighting; and back to profile 1 once the program has ended. Median, minimum and
#     maximum over RUNS runs; the window sits in the tray as a gamer leaves it.
#  2. The CPU time of the foreground watcher alone behind a hidden window over WATCH_SECONDS
#     (600 s, ten minutes, by default), scaled to ten minutes.
#   bench/auto_switch/auto_switch_bench.sh [WIN64_BUILD_DIR] [RUNS] [WATCH_SECONDS]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win64}" && pwd)
runs=${2:-7}
watch_seconds=${3:-600}
. "$root/bench/wine_bench.sh"
input_exe=$(find "$build/tests/e2e" -name e2e_input.exe | head -n 1)
game_exe=$(find "$build/tests/e2e" -name standin_game.exe | head -n 1)
watcher_exe="$build/bench/watcher_cpu.exe"
for f in "$q350ctl" "$input_exe" "$game_exe" "$watcher_exe" "$build/bin/Q350Config.exe"; do
  [ -n "$f" ] && [ -f "$f" ] ||
    { echo "build native q350ctl and the win64 targets Q350Config, e2e_input, standin_game and watcher_cpu first"; exit 1; }
done

TITLE="Quorv Q350 Gaming Mouse Driver"
GAME="Stand-in Game"
input() { WINELOADER="$loader" "$loader" "$input_exe" "$@" >/dev/null; }
dump() { "$q350ctl" device dump --virtual "$1" | grep -v "commands received"; }

app="$build/bench-auto-switch-app"
rm -rf "$app" && mkdir -p "$app/Profile" && cp -r "$build/bin/." "$app/"
truncate -s 2052000 "$app/Macro.cfg"
cp "$game_exe" "$app/standin_game.exe"
state="$app/mouse.state"
"$q350ctl" device virtual new "$state" >/dev/null || { echo "no simulated mouse"; exit 1; }
export Q350_VIRTUAL_MOUSE="Z:$state"
q350_wine reg delete 'HKLM\Software\QUORV\Q350Config' /f >/dev/null 2>&1 || true

# Profile 2: three buttons, every DPI level of every mode and the lighting of both zones differ.
"$q350ctl" profile new "$app/Profile/Profile1.cfg" >/dev/null
"$q350ctl" profile export "$app/Profile/Profile1.cfg" "$app/p.json" >/dev/null
/usr/bin/python3 - "$app/p.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for m in d["modes"]:
    dpi = m["dpi"]
    for key in ("presetsX", "presetsY"):
        dpi[key][:4] = [16, 24, 32, 48]  # the four levels, from the preset list
    for key in ("levelsX", "levelsY"):
        dpi[key] = [v + 4 for v in dpi[key]]
    for z, colour in zip(m["lighting"]["zones"], ("0x00FF2000", "0x000020FF")):
        z["color"] = colour
        z["effect"] = 2
changes = {(0, 3): 2, (0, 4): 133, (2, 5): 34}
for (mode, button), code in changes.items():
    b = d["modes"][mode]["buttons"][button]
    b["function"] = code
json.dump(d, open(sys.argv[1], "w"))
PY
"$q350ctl" profile import "$app/p.json" "$app/Profile/Profile2.cfg" >/dev/null ||
  { echo "could not make Profile2.cfg"; exit 1; }
# What the mouse holds after a full download of each profile.
reference() {
  local ref="$app/reference.state"
  rm -f "$ref"
  "$q350ctl" device virtual new "$ref" >/dev/null
  "$q350ctl" profile apply "$1" --virtual "$ref" >/dev/null 2>&1
  dump "$ref"
}
holds1=$(reference "$app/Profile/Profile1.cfg")
holds2=$(reference "$app/Profile/Profile2.cfg")
[ "$holds1" != "$holds2" ] || { echo "the two profiles give the same mouse"; exit 1; }

start_program() {
  WINELOADER="$loader" "$loader" "$app/Q350Config.exe" >/dev/null 2>&1 &
  program=$!
  input wait "$TITLE" 60 || { echo "the main window did not appear"; exit 1; }
  sleep 2
}
stop_program() {
  input post "$TITLE" 16 0 0
  for _ in $(seq 150); do kill -0 "$program" 2>/dev/null || return 0; sleep 0.2; done
  kill "$program" 2>/dev/null
}
mtime() { stat -c %y "$1" 2>/dev/null || echo none; }
apply() {
  local before
  before=$(mtime "$app/Profile/Profile1.cfg")
  input click "$TITLE" 870 612
  for _ in $(seq 150); do [ "$(mtime "$app/Profile/Profile1.cfg")" != "$before" ] && break; sleep 0.2; done
  sleep 0.5
}

# A first run writes the slot table; profile 2 is bound to the game in it.
start_program
apply
stop_program
table=$(q350_wine reg query 'HKLM\Software\QUORV\Q350Config' /v ConfigInfo 2>/dev/null |
        tr -d '\r' | awk '$1 == "ConfigInfo" { print $3 }')
bound=$(/usr/bin/python3 - "$table" <<'PY'
import struct, sys
t = bytearray.fromhex(sys.argv[1])
slot = 1 * 0x6CC
struct.pack_into("<i", t, slot + 0x008, 1)
name = "standin_game.exe".encode("utf-16-le")
t[slot + 0x41C:slot + 0x41C + 520] = name + bytes(520 - len(name))
print(t.hex().upper())
PY
)
q350_wine reg add 'HKLM\Software\QUORV\Q350Config' /v ConfigInfo /t REG_BINARY /d "$bound" /f \
  >/dev/null 2>&1 || { echo "could not bind the game"; exit 1; }

start_program
apply  # the program then knows what the mouse holds: a switch sends only the difference
[ "$(dump "$state")" = "$holds1" ] || echo "note: before the runs the mouse is not on profile 1"
input click "$TITLE" 925 15  # to the tray
sleep 1

# wait_for START EXPECTED LIMIT_MS: "FIRST DONE": milliseconds from START until the mouse's state
# file first changed (the first command of the switch arrived) and until the mouse holds
# EXPECTED; -1 for what did not happen in time.
wait_for() {
  local start=$1 expected=$2 limit=$3 before first=-1
  before=$(stat -c %y "$state")
  while [ $(( $(now_ms) - start )) -lt "$limit" ]; do
    if [ "$first" = -1 ] && [ "$(stat -c %y "$state")" != "$before" ]; then
      first=$(( $(now_ms) - start ))
    fi
    [ "$(dump "$state")" = "$expected" ] && { echo "$first $(( $(now_ms) - start ))"; return; }
  done
  echo "$first -1"
}
to=() back=() to_first=() back_first=()
for run in $(seq "$runs"); do
  WINELOADER="$loader" "$loader" "$app/standin_game.exe" 60 >/dev/null 2>&1 &
  game=$!
  # The foreground change: the game's window shows (it takes the front as it is created).
  while ! xdotool search --onlyvisible --name "^$GAME\$" >/dev/null 2>&1; do sleep 0.005; done
  front=$(now_ms)
  read -r f t < <(wait_for "$front" "$holds2" 10000)
  to+=("$t")
  to_first+=("$f")
  sleep 0.5
  input post "$GAME" 16 0 0
  while xdotool search --onlyvisible --name "^$GAME\$" >/dev/null 2>&1; do sleep 0.005; done
  gone=$(now_ms)
  read -r g b < <(wait_for "$gone" "$holds1" 10000)
  back+=("$b")
  back_first+=("$g")
  wait "$game" 2>/dev/null
  echo "run $run: to profile 2 ${t} ms (first command after ${f} ms), back to profile 1 ${b} ms (${g} ms)"
  sleep 1
done
stop_program

stats() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %d ms (min %d, max %d, %d runs)", m, v[1], v[NR], NR }'
}
echo
echo "foreground change to the mouse holding the bound profile (3 buttons, DPI, lighting):"
echo "  $(stats "${to[@]}"); the settle time of 300 ms is part of it"
echo "  of which until the first command reached the mouse: $(stats "${to_first[@]}")"
echo "the bound program ended to the mouse back on profile 1:"
echo "  $(stats "${back[@]}")"
echo "  of which until the first command reached the mouse: $(stats "${back_first[@]}")"
echo "(a run of -1 did not reach the profile within 10 s; the figures include polling the"
echo " simulated mouse's state with q350ctl, some 10-30 ms a look)"
echo
echo "the foreground watcher alone, a hidden window, $watch_seconds s:"
WINELOADER="$loader" "$loader" "$watcher_exe" "$watch_seconds" | tr -d '\r' | sed 's/^/  /'
