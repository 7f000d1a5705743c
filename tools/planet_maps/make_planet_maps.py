#!/usr/bin/env python3
"""Builds src/data/planet_maps.cpp: the one-degree surface maps of Mars, Jupiter and Mercury.

Each map has the layout of the Earth's (src/data/earth_map.h): 161 rows (latitude -80..80) of
360 columns (east longitude -180..179), one byte a cell, bits 1-2 a brightness class 0..3
(darker to brighter) and bit 0 a feature of the planet's own:
  Mars     the polar caps (bright white cells near the poles)
  Jupiter  the Great Red Spot (the reddest cells of the southern tropical belt)
  Mercury  unused
The classes are cut at quantiles of the cells' brightness, so that each planet's markings
take the darker classes whatever the texture's exposure.

Inputs (Debian stellarium-data, see share/NOTICE): /usr/share/stellarium/textures/mars.png,
jupiter.png, mercury.png: equirectangular, left edge at longitude -180, top edge at +90.

Usage: /usr/bin/python3 make_planet_maps.py [TEXTURE_DIR] > src/data/planet_maps.cpp
"""
import sys

import numpy as np
from PIL import Image

TEXTURES = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/stellarium/textures"

# Brightness quantiles (fractions of the cells) that separate the classes 0 | 1 | 2 | 3.
QUANTILES = {
    "mars": (0.14, 0.40, 0.75),     # the dark markings (Syrtis Major, Mare Acidalium...) in 0
    "jupiter": (0.25, 0.50, 0.75),  # the belts in 0 and 1, the zones in 2 and 3
    "mercury": (0.20, 0.50, 0.80),
}


def cells(name):
    """Mean R, G, B of each one-degree cell centred on (lat, lon), lat -80..80, lon -180..179."""
    img = np.asarray(Image.open("%s/%s.png" % (TEXTURES, name)).convert("RGB")).astype(np.float64)
    h, w = img.shape[:2]
    out = np.zeros((161, 360, 3))
    for row in range(161):
        lat = row - 80
        y0 = int(round((90.0 - (lat + 0.5)) * h / 180.0))
        y1 = max(y0 + 1, int(round((90.0 - (lat - 0.5)) * h / 180.0)))
        for col in range(360):
            lon = col - 180
            x0 = int(round((lon - 0.5 + 180.0) * w / 360.0))
            x1 = max(x0 + 1, int(round((lon + 0.5 + 180.0) * w / 360.0)))
            xs = [x % w for x in range(x0, x1)]
            out[row, col] = img[y0:y1][:, xs].reshape(-1, 3).mean(axis=0)
    return out


def classes(rgb, quantiles, bright=None):
    if bright is None:
        bright = rgb.mean(axis=2)
    cuts = np.quantile(bright, quantiles)
    return (bright > cuts[0]).astype(np.int32) + (bright > cuts[1]) + (bright > cuts[2])


def mars():
    rgb = cells("mars")
    cls = classes(rgb, QUANTILES["mars"])
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    lat = np.arange(161)[:, None] - 80
    # Ice is white: blue nearly as strong as red, and bright; only towards the poles.
    cap = (b > 0.80 * r) & (rgb.mean(axis=2) > 150) & (np.abs(lat) > 55)
    return (cls << 1) | cap


def jupiter():
    rgb = cells("jupiter")
    # The belts are brown: blue and green tell them from the white zones better than the
    # brightness, in which an orange belt comes near a grey zone.
    cls = classes(rgb, QUANTILES["jupiter"], rgb[..., 1] + 2.0 * rgb[..., 2])
    redness = rgb[..., 0] - rgb[..., 2]
    lat = np.arange(161)[:, None] - 80
    lon = np.arange(360)[None, :] - 180
    # The spot: the reddest place of the southern tropics (redness summed over 15 x 7 cells),
    # and around it, within the oval of 12 x 6 degrees, the cells redder than most of the band.
    band = (lat <= -15) & (lat >= -30)
    score = np.zeros_like(redness)
    for dy in range(-3, 4):
        for dx in range(-7, 8):
            score += np.roll(np.roll(redness, dy, axis=0), dx, axis=1)
    score[~np.broadcast_to(band, score.shape)] = -1e9
    row, col = np.unravel_index(np.argmax(score), score.shape)
    dlon = (lon - (col - 180) + 180) % 360 - 180
    oval = (dlon / 12.0) ** 2 + ((lat - (row - 80)) / 6.0) ** 2 <= 1.0
    level = np.quantile(redness[np.broadcast_to(band, redness.shape)], 0.90)
    spot = oval & (redness >= level)
    sys.stderr.write("Jupiter: the Great Red Spot at latitude %d, longitude %d (the map's east)\n"
                     % (row - 80, col - 180))
    return (cls << 1) | spot


def mercury():
    return classes(cells("mercury"), QUANTILES["mercury"]) << 1


def write(out, name, cells_):
    out.write("const uint8_t k%sSurfaceMap[kEarthMapRows * kEarthMapColumns] = {\n" % name)
    for row in range(161):
        out.write("    " + ",".join(str(int(v)) for v in cells_[row]) + ",\n")
    out.write("};\n")


def main():
    maps = [("Mars", mars()), ("Jupiter", jupiter()), ("Mercury", mercury())]
    out = sys.stdout
    out.write("// The surface maps of Mars, Jupiter and Mercury, made by tools/planet_maps/make_planet_maps.py\n")
    out.write("// from the planet textures of Debian's stellarium-data (see share/NOTICE). Layout of the\n")
    out.write("// Earth's map: row r latitude r - 80, column c east longitude c - 180; bits 1-2 class\n")
    out.write("// (darker to brighter), bit 0 the polar caps (Mars) or the Great Red Spot (Jupiter).\n")
    out.write('#include "data/planet_maps.h"\n\n')
    for name, m in maps:
        write(out, name, m)
        sys.stderr.write("%s: classes %s, bit 0 in %d cells\n"
                         % (name, np.bincount((m >> 1).ravel(), minlength=4).tolist(), int((m & 1).sum())))


if __name__ == "__main__":
    main()
