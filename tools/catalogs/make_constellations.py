#!/usr/bin/env python3
"""Builds src/data/constellations.{h,cpp}: the constellation table and figure points.

Figures: Stellarium's western sky culture (constellationship.fab, lines between HIP stars),
each star resolved through Stellarium's HIP/HR cross-identifications to its BSC entry, so
that every figure point lies on a star of STARBASE.I. Centres: the mean direction of the
figure stars. Usage: tools/catalogs/make_constellations.py [output-dir]  (default src/data)
"""
import math
import os
import sys

import skydata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Table order, names as the program shows them, and the codes of the figure file.
CONSTELLATIONS = [
    ('And', 'Andromeda'), ('Ant', 'Antlia'), ('Aps', 'Apus'), ('Aqr', 'Aquarius'),
    ('Aql', 'Aquila'), ('Ara', 'Ara'), ('Ari', 'Aries'), ('Aur', 'Auriga'), ('Boo', 'Bootes'),
    ('Cae', 'Caelum'), ('Cam', 'Camelopardalis'), ('Cnc', 'Cancer'), ('CVn', 'Canes Venatici'),
    ('CMa', 'Canis Major'), ('CMi', 'Canis Minor'), ('Cap', 'Capricornus'), ('Car', 'Carina'),
    ('Cas', 'Cassiopeia'), ('Cen', 'Centaurus'), ('Cep', 'Cepheus'), ('Cet', 'Cetus'),
    ('Cha', 'Chamaeleon'), ('Cir', 'Circinus'), ('Col', 'Columba'), ('Com', 'Coma Berenices'),
    ('CrA', 'Corona Australis'), ('CrB', 'Corona Borealis'), ('Crv', 'Corvus'),
    ('Crt', 'Crater'), ('Cru', 'Crux'), ('Cyg', 'Cygnus'), ('Del', 'Delphinus'),
    ('Dor', 'Dorado'), ('Dra', 'Draco'), ('Equ', 'Equuleus'), ('Eri', 'Eridanus'),
    ('For', 'Fornax'), ('Gem', 'Gemini'), ('Gru', 'Grus'), ('Her', 'Hercules'),
    ('Hor', 'Horologium'), ('Hya', 'Hydra'), ('Hyi', 'Hydrus'), ('Ind', 'Indus'),
    ('Lac', 'Lacerta'), ('Leo', 'Leo'), ('LMi', 'Leo Minor'), ('Lep', 'Lepus'), ('Lib', 'Libra'),
    ('Lup', 'Lupus'), ('Lyn', 'Lynx'), ('Lyr', 'Lyra'), ('Men', 'Mensa'),
    ('Mic', 'Microscopium'), ('Mon', 'Monoceros'), ('Mus', 'Musca'), ('Nor', 'Norma'),
    ('Oct', 'Octans'), ('Oph', 'Ophiuchus'), ('Ori', 'Orion'), ('Pav', 'Pavo'),
    ('Peg', 'Pegasus'), ('Per', 'Perseus'), ('Phe', 'Phoenix'), ('Pic', 'Pictor'),
    ('Psc', 'Pisces'), ('PsA', 'Piscis Austrinus'), ('Pup', 'Puppis'), ('Pyx', 'Pyxis'),
    ('Ret', 'Reticulum'), ('Sge', 'Sagitta'), ('Sgr', 'Sagittarius'), ('Sco', 'Scorpius'),
    ('Scl', 'Sculptor'), ('Sct', 'Scutum'), ('Ser', 'Serpens'), ('Sex', 'Sextans'),
    ('Tau', 'Taurus'), ('Tel', 'Telescopium'), ('Tri', 'Triangulum'),
    ('TrA', 'Triang. Australe'), ('Tuc', 'Tucana'), ('UMa', 'Ursa Major'),
    ('UMi', 'Ursa Minor'), ('Vel', 'Vela'), ('Vir', 'Virgo'), ('Vol', 'Volans'),
    ('Vul', 'Vulpecula'),
]


def read_figures():
    figures = {}
    with open(skydata.FIGURES_PATH, encoding='utf-8') as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0].startswith('#'):
                continue
            hips = [int(v) for v in fields[2:]]
            if len(hips) != 2 * int(fields[1]):
                raise SystemExit('bad figure line: ' + line)
            figures[fields[0]] = list(zip(hips[0::2], hips[1::2]))
    return figures


def star_positions():
    """HIP -> (ecliptic lon, lat) of its BSC entry (the brightest when the HIP has several)."""
    bsc = skydata.read_bsc()
    positions = {}
    for hip, hrs in skydata.hip_to_hr().items():
        known = [bsc[hr] for hr in hrs if hr in bsc]
        if known:
            star = min(known, key=lambda s: (s['mag'], s['hr']))
            positions[hip] = skydata.ecliptic(star['ra'], star['dec'])
    return positions


def chain(segments):
    """The segments as pen moves: go on from the last point while an unused segment touches
    it (first in file order), else move to the first unused one."""
    unused = list(segments)
    out, last = [], None
    while unused:
        touching = [seg for seg in unused if last in seg]
        a, b = touching[0] if touching else unused[0]
        unused.remove((a, b))
        if b == last:
            a, b = b, a
        if a != last:
            out.append((a, 0))
        out.append((b, 1))
        last = b
    return out


def centre(points):
    x = y = z = 0.0
    for lon, lat in points:
        lo, la = math.radians(lon), math.radians(lat)
        x += math.cos(la) * math.cos(lo)
        y += math.cos(la) * math.sin(lo)
        z += math.sin(la)
    return math.degrees(math.atan2(y, x)) % 360.0, math.degrees(math.atan2(z, math.hypot(x, y)))


def clamp16(v):
    return max(-32767, min(32767, v))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'src', 'data')
    figures = read_figures()
    positions = star_positions()
    table, points = [], []
    for code, name in CONSTELLATIONS:
        segments = figures[code]
        first = len(points) + 1
        for hip in {h for seg in segments for h in seg}:
            if hip not in positions:
                raise SystemExit(f'{code}: HIP {hip} has no BSC star')
        for hip, pen in chain(segments):
            points.append((hip, pen))
        stars = {hip for seg in segments for hip in seg}
        lon, lat = centre([positions[h] for h in sorted(stars)])
        table.append((skydata.rounded(lon * 65535 / 360.0) % 65535,
                      clamp16(skydata.rounded(lat * 32768 / 90.0)), first, name, code))

    rows = []
    for hip, pen in points:
        lon, lat = positions[hip]
        rows.append((skydata.rounded(lon / 360.0 * 65535) % 65535,
                     clamp16(skydata.rounded(lat / 180.0 * 65536)), pen, hip))
    write_header(out_dir, len(rows))
    write_source(out_dir, table, rows)
    print(f'{out_dir}: {len(table)} constellations, {len(rows)} figure points')


GENERATED = '// Generated by tools/catalogs/make_constellations.py from Stellarium\'s western figures\n' \
            '// (CC BY-SA 4.0) and the Yale Bright Star Catalogue; do not edit.\n'


def write_header(out_dir, count):
    text = GENERATED + f'''// The constellation table and the figure points drawn through their stars.
// Positions are ecliptic, equinox J2000.0:
//   centre:       longitude = lon x 360 / 65535 degrees, latitude = lat x 90 / 32768 degrees
//   figure point: longitude = lon x 2 pi / 65535 radians, latitude = lat x pi / 65536 radians
#pragma once

#include <cstdint>

constexpr int kConstellationCount = 88;
constexpr int kFigurePointCount = {count};

struct ConstellationRecord {{
  uint16_t lon;
  int16_t lat;
  uint16_t firstPoint;  // points of k: firstPoint[k] .. firstPoint[k + 1] - 1
}};

struct FigurePointRecord {{
  uint16_t lon;
  int16_t lat;
  uint8_t pen;  // bits 0-1: 0 move, 1 solid line, 2 dashed line
}};

// [1..88] in table order; [89] only ends the points of 88. Index 0 unused.
extern const ConstellationRecord constellationTable[kConstellationCount + 2];
// [1..kFigurePointCount]; index 0 unused.
extern const FigurePointRecord figurePoints[kFigurePointCount + 1];
// [1..88]: names as shown, and the three-letter codes.
extern const char* const constellationNames[kConstellationCount + 1];
extern const char* const constellationCodes[kConstellationCount + 1];
'''
    with open(os.path.join(out_dir, 'constellations.h'), 'w', encoding='ascii') as f:
        f.write(text)


def write_source(out_dir, table, rows):
    lines = [GENERATED, '#include "data/constellations.h"\n\n',
             'const ConstellationRecord constellationTable[kConstellationCount + 2] = {\n',
             '    {0, 0, 0},\n']
    for lon, lat, first, name, code in table:
        lines.append(f'    {{{lon}, {lat}, {first}}},  // {code} {name}\n')
    lines.append(f'    {{0, 0, {len(rows) + 1}}},\n}};\n\n')
    lines.append('const FigurePointRecord figurePoints[kFigurePointCount + 1] = {\n    {0, 0, 0},\n')
    for lon, lat, pen, hip in rows:
        lines.append(f'    {{{lon}, {lat}, {pen}}},  // HIP {hip}\n')
    lines.append('};\n\n')
    lines.append('const char* const constellationNames[kConstellationCount + 1] = {\n    "",\n')
    lines += [f'    "{name}",\n' for _, _, _, name, _ in table]
    lines.append('};\n\nconst char* const constellationCodes[kConstellationCount + 1] = {\n    "",\n')
    lines += [f'    "{code}",\n' for _, _, _, _, code in table]
    lines.append('};\n')
    with open(os.path.join(out_dir, 'constellations.cpp'), 'w', encoding='ascii') as f:
        f.write(''.join(lines))


if __name__ == '__main__':
    main()
