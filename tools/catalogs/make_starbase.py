#!/usr/bin/env python3
"""Builds share/STARBASE.I from the Yale Bright Star Catalogue as Debian's xplanet ships it.

Usage: tools/catalogs/make_starbase.py [output]   (default share/STARBASE.I)
"""
import math
import os
import sys

import skydata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# SN 1987A at its peak, in the Large Magellanic Cloud (J2000).
SN1987A = dict(hr=0, ra=(5 + 35 / 60 + 28 / 3600) * 15, dec=-(69 + 16 / 60 + 11 / 3600),
               mag=2.9, name='')

FULL = 1 << 20


def split20(value):
    """A 20-bit binary angle as a 16-bit value plus a signed nibble -8..7 added to it."""
    high = (value + 8) >> 4
    return high & 0xFFFF, value - 16 * high


def read_names():
    names = []
    with open(os.path.join(HERE, 'star_names.txt'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            hr, name = line.rstrip('\n').split('\t')
            names.append((int(hr), name))
    if len(names) != 50:
        raise SystemExit('star_names.txt must hold 50 names')
    return names


def label_of(star):
    """Greek letter code for a Bayer star, else its Flamsteed number, else none."""
    designation = star['name']
    letter = designation[3:6].strip()
    if letter in skydata.GREEK:
        return 151 + skydata.GREEK.index(letter)
    number = designation[0:3].strip()
    if number.isdigit() and 1 <= int(number) <= 150:
        return int(number)
    return 0


def drop_close_duplicates(stars, labels):
    """Components of one double star share a designation; their letters, drawn with
    exclusive-or on nearly the same pixels, would rub each other out. Only the brightest
    within 0.2 degrees keeps the label."""
    kept = {}
    for s in sorted(stars, key=lambda s: (s['mag'], s['hr'])):
        code = labels[s['hr']]
        if code == 0:
            continue
        key = (code, s['name'][7:10])
        near = [k for k in kept.get(key, []) if separation(k, s) < 0.2]
        if near:
            labels[s['hr']] = 0
        else:
            kept.setdefault(key, []).append(s)


def separation(a, b):
    ra1, d1, ra2, d2 = (math.radians(v) for v in (a['ra'], a['dec'], b['ra'], b['dec']))
    c = math.sin(d1) * math.sin(d2) + math.cos(d1) * math.cos(d2) * math.cos(ra1 - ra2)
    return math.degrees(math.acos(min(1.0, c)))


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'share', 'STARBASE.I')
    stars = list(skydata.read_bsc().values())
    labels = {s['hr']: label_of(s) for s in stars}
    drop_close_duplicates(stars, labels)
    for k, (hr, _) in enumerate(read_names(), start=1):
        labels[hr] = 175 + k
    stars.append(SN1987A)

    rows = []
    for s in stars:
        lon, lat = skydata.ecliptic(s['ra'], s['dec'])
        lon20 = skydata.rounded(lon / 360.0 * FULL) % FULL
        lat20 = skydata.rounded(lat / 360.0 * FULL)
        mag = skydata.rounded(s['mag'] * 10)
        rows.append((lat20, s['hr'], lon20, mag, labels[s['hr']]))
    # North to south; stars at the same latitude by HR number.
    rows.sort(key=lambda r: (-r[0], r[1]))

    records = bytearray()
    for lat20, _, lon20, mag, label in rows:
        lon16, lon_fine = split20(lon20)
        lat16, lat_fine = split20(lat20 % FULL)
        records += bytes([lon16 >> 8, lon16 & 255, lat16 >> 8, mag & 255, lat16 & 255,
                          ((lon_fine & 15) << 4) | (lat_fine & 15), label])
    index = skydata.latitude_index([r[0] * 360.0 / FULL for r in rows])
    data = skydata.words([len(rows)]) + bytes(records) + skydata.words(index)
    with open(out_path, 'wb') as f:
        f.write(data)
    print(f'{out_path}: {len(rows)} stars, {len(data)} bytes')


if __name__ == '__main__':
    main()
