#!/usr/bin/env python3
"""Builds src/data/earth_map.cpp: the globe's one-degree surface map.

161 rows (latitude -80..80) of 360 columns (longitude -180..179, east positive), one byte a
cell: bit 0 cloud, bits 1-2 surface class (0 water, 1..3 land from darker to brighter).

Inputs (Debian packages, see share/NOTICE):
  xplanet-images  /usr/share/xplanet/images/earth.jpg        land, water and land brightness
  stellarium-data /usr/share/stellarium/textures/earth-clouds.png   the cloud bit

Usage: make_earth_map.py [earth.jpg] [earth-clouds.png] > src/data/earth_map.cpp
"""
import sys

import numpy as np
from PIL import Image

EARTH = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/xplanet/images/earth.jpg"
CLOUDS = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/stellarium/textures/earth-clouds.png"

# The cloud texture is the Earth with its clouds: a cloud is white there where the clear
# image is not. A cell is cloud when its mean whiteness (the least of R, G, B, 0..255) exceeds
# the clear image's by this much: thick cloud only, so that the land still shows through.
CLOUD_LEVEL = 90
# Mean land brightness (0..255) that separates the classes 1 | 2 | 3.
LAND_LEVELS = (62, 115)


def cell_block(img, lat, lon):
    """Pixels of the one-degree cell centred on (lat, lon) in an equirectangular image
    whose left edge is longitude -180 and top edge latitude +90."""
    h, w = img.shape[:2]
    y0 = int(round((90.0 - (lat + 0.5)) * h / 180.0))
    y1 = max(y0 + 1, int(round((90.0 - (lat - 0.5)) * h / 180.0)))
    xs = [int(round(((lon - 0.5 + 180.0) % 360.0) * w / 360.0)) + k
          for k in range(max(1, int(round(w / 360.0))))]
    return img[y0:y1][:, [x % w for x in xs]]


def main():
    earth = np.asarray(Image.open(EARTH).convert("RGB")).astype(np.int32)
    cloud_img = Image.open(CLOUDS).convert("RGB")
    clear_small = np.asarray(Image.open(EARTH).convert("RGB").resize(cloud_img.size, Image.BILINEAR)).astype(np.int32)
    clouds = np.asarray(cloud_img).astype(np.int32).min(axis=2) - clear_small.min(axis=2)
    r, g, b = earth[..., 0], earth[..., 1], earth[..., 2]
    # Water in the satellite image: blue over red and dark, or deep and dark all over.
    water = ((b > r + 8) & (b >= g) & (r + g + b < 300)) | (r + g + b < 40)
    bright = (r + g + b) / 3.0

    land_mean = np.zeros((161, 360))
    is_land = np.zeros((161, 360), bool)
    cloud = np.zeros((161, 360), bool)
    for row in range(161):
        lat = row - 80
        for col in range(360):
            lon = col - 180
            w = cell_block(water, lat, lon)
            land_px = ~w
            if land_px.mean() > 0.5:
                is_land[row, col] = True
                land_mean[row, col] = cell_block(bright, lat, lon)[land_px].mean()
            cloud[row, col] = cell_block(clouds, lat, lon).mean() >= CLOUD_LEVEL

    # Three land classes by mean brightness: forest, grass and scrub, desert and ice.
    levels = LAND_LEVELS
    cls = np.where(is_land, 1 + (land_mean > levels[0]) + (land_mean > levels[1]), 0)
    cells = (cls.astype(np.int32) << 1) | cloud.astype(np.int32)

    out = sys.stdout
    out.write("// The globe's one-degree surface map, made by tools/earth_map/make_earth_map.py from\n")
    out.write("// NASA Visible Earth imagery (land, water, land brightness) and a NASA-based cloud\n")
    out.write("// texture (the cloud bit); see share/NOTICE. Row r is latitude r - 80, column c\n")
    out.write("// longitude c - 180 (east positive); bit 0 cloud, bits 1-2 class (0 water, 1..3 land).\n")
    out.write('#include "data/earth_map.h"\n\n')
    out.write("const uint8_t kEarthSurfaceMap[kEarthMapRows * kEarthMapColumns] = {\n")
    for row in range(161):
        out.write("    " + ",".join(str(int(v)) for v in cells[row]) + ",\n")
    out.write("};\n")
    sys.stderr.write("land %.1f%%, cloud %.1f%%, class thresholds %s\n"
                     % (100 * is_land.mean(), 100 * cloud.mean(), levels))


if __name__ == "__main__":
    main()
