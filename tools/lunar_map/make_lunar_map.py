#!/usr/bin/python3
"""Makes src/data/lunar_map.cpp: the near side of the Moon as the Earth sees it, 184 x 181
pixels at 2 bits (four grey levels), from Stellarium's Moon texture.

The table is stored a quarter turn from the screen: map row r (0..180) is the horizontal
position across the disk (0 the left limb, 180 the right), map column c (0..180) the vertical
position (0 the northern limb, 180 the southern); columns 181..183 are padding. Rows are 46
bytes, four pixels a byte, the leftmost in the top two bits. North is up and Mare Crisium on
the right, as a northern observer sees the Moon with the naked eye.

Levels: 0 off the disk, 1 maria, 2 highlands, 3 the brightest highlands and ray craters. The
thresholds are quantiles of the disk's brightness, so that the maria take level 1.

Usage: make_lunar_map.py [TEXTURE] > src/data/lunar_map.cpp
"""
import math
import sys

from PIL import Image

TEXTURE = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/stellarium/textures/moon.png"
ROWS, COLS, ROW_BYTES = 181, 184, 46


def main():
    img = Image.open(TEXTURE).convert("L")
    w, h = img.size
    px = img.load()

    def sample(lon, lat):
        # Equirectangular, longitude -180 at the left edge, 0 (the centre of the near side)
        # in the middle; north at the top. A 3 x 3 mean smooths the texture to the table's
        # resolution.
        x = (lon + 180.0) / 360.0 * w
        y = (90.0 - lat) / 180.0 * h
        total = 0
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                total += px[int(x + dx) % w, min(h - 1, max(0, int(y + dy)))]
        return total / 9.0

    value = {}
    for r in range(ROWS):
        xs = (r - 90) / 90.0
        for c in range(COLS):
            ys = (c - 90) / 90.0
            if c > 180 or xs * xs + ys * ys > 1.0:
                continue
            lat = math.degrees(math.asin(-ys))
            cl = math.cos(math.radians(lat))
            lon = math.degrees(math.asin(max(-1.0, min(1.0, xs / cl)))) if cl > 1e-9 else 0.0
            value[(r, c)] = sample(lon, lat)

    ordered = sorted(value.values())
    dark = ordered[int(len(ordered) * 0.30)]    # the maria cover about a third of the near side
    bright = ordered[int(len(ordered) * 0.88)]
    level = {}
    for key, v in value.items():
        level[key] = 1 if v < dark else (3 if v >= bright else 2)

    data = bytearray(ROWS * ROW_BYTES)
    for (r, c), v in level.items():
        data[r * ROW_BYTES + c // 4] |= v << (6 - 2 * (c % 4))
    assert len(data) == 8326

    out = sys.stdout
    out.write("// Made by tools/lunar_map/make_lunar_map.py from Stellarium's Moon texture (USGS\n")
    out.write("// Astrogeology and Clementine data, public domain); see share/NOTICE. Do not edit.\n")
    out.write('#include "data/lunar_map.h"\n\n')
    out.write("const uint8_t lunarMap[kLunarMapBytes] = {\n")
    for i in range(0, len(data), 16):
        out.write("    " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
