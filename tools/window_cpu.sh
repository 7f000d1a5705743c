#!/usr/bin/env bash
# Median CPU share of a core taken by a running Lumen window under its own Xvfb:
# the Space View running, the Earth View running, a menu open (paused). top over N s each.
# Usage: tools/window_cpu.sh LUMEN_BINARY DATA_DIR [SECONDS]  (needs Xvfb and xdotool)
set -euo pipefail
bin=$1; data=$2; secs=${3:-30}
fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
read -r dnum <"$fifo"; rm -f "$fifo"
export DISPLAY=:$dnum SDL_AUDIODRIVER=dummy
"$bin" --data "$data" >/dev/null 2>&1 &
lpid=$!
trap 'kill $lpid 2>/dev/null; kill $xpid 2>/dev/null' EXIT
sleep 3
win() { xdotool search --pid $lpid 2>/dev/null | head -1; }
key() { xdotool windowfocus --sync "$(win)" 2>/dev/null || true; xdotool key --window "$(win)" "$1"; }
median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
measure() {
  top -b -d 1 -n $((secs + 1)) -p $lpid | awk -v p=$lpid '$1==p {print $9}' | tail -n +2 | median
}
key space; sleep 4
echo "space_view_running $(measure)"
key m; sleep 1; key e; sleep 6
echo "earth_view_running $(measure)"
key m; sleep 2
echo "menu_open_paused $(measure)"
