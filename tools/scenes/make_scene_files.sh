#!/bin/sh
# The resume files of the demonstration's comet scenes (samples.scp), made by Lumen itself:
# it runs headless with the shipped comet list COMETS.CMT, sets the date, loads the comet
# from the data menu's comet files, sets up the view and saves the state with "Save Status".
# Rerun it when a scene or the resume file's layout changes:
#     tools/scenes/make_scene_files.sh [build/lumen] [share]
set -eu
LUMEN=${1:-build/lumen}
DATA=${2:-share}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# scene NAME MMDDYYYY DOWNS DESCRIPTION [view lines]: the comet is the line DOWNS below the
# first line of COMETS.CMT; the view lines (replay commands) come after it is loaded.
scene() {
  name=$1 date=$2 downs=$3 description=$4
  shift 4
  rm -f "$DATA/$name.RSM" "$DATA/$(echo "$name" | tr A-Z a-z).rsm"
  {
    printf 'wait 5100\nsteps 10\nkey D\ntype %s\nkey Enter\nsteps 3\n' "$date"
    # Access, the fourth item (comet files), the file, the comet's line, load, back.
    printf 'key A\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\n'
    i=0
    while [ "$i" -lt "$downs" ]; do printf 'key Down\n'; i=$((i + 1)); done
    printf 'key Enter\nkey F10\nkey Esc\nsteps 2\n'
    for line in "$@"; do printf '%s\n' "$line"; done
    printf 'key M\nkey M\nkey S\ntype %s\nkey Enter\ntype %s\nkey Enter\nkey Esc\n' "$name" "$description"
    printf 'state %s/%s.state\n' "$WORK" "$name"
  } > "$WORK/$name.replay"
  "$LUMEN" --no-script --data "$DATA" --headless --replay "$WORK/$name.replay"
  grep -q '^minorName\[1\]=' "$WORK/$name.state"
  [ -f "$DATA/$name.RSM" ] || { echo "$name.RSM was not written" >&2; exit 1; }
  echo "$name.RSM: $(grep -E "^(minorName\[1\]|viewMode|siteLatitude|siteLongitude|viewLat|viewLon|findMessage)=" "$WORK/$name.state" | tr "\n" " ")"
}

# Halley at perihelion, seen in space.
scene HALLEY86 02091986 1 "Halley at perihelion, 9 Feb 1986"
# Halley closest to the Earth, in the sky of Cape Town (33.9 S, 18.4 E), aimed by Find.
scene HALLEYAP 04111986 1 "Halley near the Earth, 11 Apr 1986" \
  'key M' 'key E' 'steps 2' 'key M' 'key M' 'key C' 'type -33.9,18.4' 'key Enter' 'steps 2' \
  'key F' 'type HALLEY' 'key Enter' 'steps 2'
# Fragment A of Shoemaker-Levy 9 from the elements of 1 May 1994, carried by the simulation
# to 10 July (170,000 steps of 36 s), a few days before it meets Jupiter.
scene SL9JUL 05011994 18 "Shoemaker-Levy 9 A, 10 Jul 1994" 'steps 170000'
# Hale-Bopp in the evening sky of London (51.5 N, 0.1 W) at 20:00 UT (2,000 steps of 36 s),
# aimed by Find. The page keeps the file's instant: the comet was carried there from its
# elements of 2008, which a resume file does not keep.
scene HALEBOPP 04011997 12 "Hale-Bopp at perihelion, 1 Apr 1997" \
  'key M' 'key E' 'steps 2' 'key M' 'key M' 'key C' 'type 51.5,-0.1' 'key Enter' 'steps 1996' \
  'key F' 'type HALE' 'key Enter' 'steps 2'
