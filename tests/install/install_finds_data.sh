#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed program from a directory
# with no data in it: it must find its catalogues under <prefix>/share/lumen. Without them
# it must refuse to start (status 1), so the first run cannot pass by accident.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf 'state %s/started.state\nquit\n' "$work" > "$work/run.replay"
"$work/prefix/bin/lumen" --headless --replay "$work/run.replay"
grep -q '^viewMode=' "$work/started.state"
test -f "$work/prefix/share/applications/lumen.desktop"
test -f "$work/prefix/share/icons/hicolor/256x256/apps/lumen.png"
test -f "$work/prefix/share/man/man1/lumen.1"
rm "$work/prefix/share/lumen/STARBASE.I"
status=0
"$work/prefix/bin/lumen" --headless --replay "$work/run.replay" 2>/dev/null || status=$?
test "$status" -eq 1
echo "installed program found its data; without it it refused to start"
