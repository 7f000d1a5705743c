#!/usr/bin/env bash
# Renders Lumen's hand-drawn icon packaging/lumen.svg to packaging/lumen.png (256 x 256) with
# rsvg-convert (Debian librsvg2-bin). The PNG is committed, so no build needs the tool.
set -euo pipefail
cd "$(dirname "$0")/../../packaging"
rsvg-convert -w 256 -h 256 lumen.svg -o lumen.png
echo "wrote packaging/lumen.png"
