#!/usr/bin/env python3
"""Builds share/DSBASE.I: Messier objects, bright galaxies and star clusters from OpenNGC
(Debian kstars-data), and the short tables of variables, pulsars, quasars, radio and X-ray
sources kept beside this script.

Usage: tools/catalogs/make_dsbase.py [output]   (default share/DSBASE.I)
"""
import math
import os
import re
import sqlite3
import sys

import skydata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

GCVS_PATH = '/usr/share/stellarium/stars/default/gcvs_hip_part.dat'

OPENNGC_GALAXY, OPENNGC_OPEN_CLUSTER, OPENNGC_GLOBULAR = 8, 3, 4
GALAXY_MAGNITUDE_LIMIT = 11.0
OPEN_CLUSTER_MAGNITUDE_LIMIT = 8.0
# The renderer draws BG10 and BG44 at the sizes of the two Clouds.
SMC_NUMBER, LMC_NUMBER = 10, 44
# Not an NGC object: published centre and extent (J2000; arc minutes).
LMC = dict(ra=(5 + 23 / 60 + 34.5 / 3600) * 15, dec=-(69 + 45 / 60 + 22 / 3600), size=645.0,
           name='Large Magellanic Cloud')

SHAPE_SIZES = [0.0] + [round(10 * math.exp(i / 3)) / 10 for i in range(1, 15)] + [150.0]


def shape_code(size):
    """Shape for an extent in arc minutes: a point when unknown or tiny, the outline circle
    when larger than the largest ellipse, else the ellipse of the nearest size."""
    if not size or size < 1.15:
        return 0
    if size > math.sqrt(SHAPE_SIZES[14] * SHAPE_SIZES[15]):
        return 15
    return min(range(1, 15), key=lambda i: abs(math.log(size / SHAPE_SIZES[i])))


def openngc():
    db = sqlite3.connect('file:' + skydata.OPENNGC_PATH + '?mode=ro', uri=True)
    rows = db.execute('select type, ra, dec, magnitude, name, long_name, major_axis from cat '
                      'order by ra, dec, name').fetchall()
    return [dict(type=t, ra=ra, dec=dec, mag=mag, name=name, long_name=ln or '', size=size)
            for t, ra, dec, mag, name, ln, size in rows]


def messier(objects):
    found = {}
    for o in objects:
        for alias in [o['name']] + o['long_name'].split(', '):
            m = re.fullmatch(r'M ?(\d+)', alias.strip())
            if m:
                found.setdefault(int(m.group(1)), o)
    missing = sorted(set(range(1, 111)) - set(found))
    if missing:
        raise SystemExit(f'Messier objects missing from OpenNGC: {missing}')
    return [found[n] for n in range(1, 111)]


def bright_galaxies(objects):
    galaxies = [o for o in objects if o['type'] == OPENNGC_GALAXY and o['mag'] is not None
                and o['mag'] <= GALAXY_MAGNITUDE_LIMIT]
    smc = [o for o in galaxies if 'Small Magellanic Cloud' in o['long_name']]
    if len(smc) != 1:
        raise SystemExit('the Small Magellanic Cloud is not in OpenNGC')
    rest = [o for o in galaxies if o is not smc[0]]
    # In order of right ascension, the two Clouds at the numbers drawn large.
    numbered = rest[:SMC_NUMBER - 1] + smc + rest[SMC_NUMBER - 1:LMC_NUMBER - 2] + [LMC] + \
        rest[LMC_NUMBER - 2:]
    return numbered


def by_type(objects, kind, limit=None):
    return [o for o in objects if o['type'] == kind and
            (limit is None or (o['mag'] is not None and o['mag'] <= limit))]


def sexagesimal(ra_text, dec_text):
    h, m, s = (float(v) for v in ra_text.split())
    sign = -1 if dec_text.strip().startswith('-') else 1
    d, dm, ds = (abs(float(v)) for v in dec_text.split())
    return (h + m / 60 + s / 3600) * 15, sign * (d + dm / 60 + ds / 3600)


def read_table(name):
    rows = []
    with open(os.path.join(HERE, name), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            rows.append(line.rstrip('\n').split('\t'))
    return rows


def positioned(name):
    objects = []
    for label, ra_text, dec_text in read_table(name):
        ra, dec = sexagesimal(ra_text, dec_text)
        objects.append(dict(name=label, ra=ra, dec=dec, size=None))
    return objects


def variables():
    bsc = skydata.read_bsc()
    by_designation = {s['name'][3:]: s for s in bsc.values()}
    hip_hr = skydata.hip_to_hr()
    gcvs = {}
    with open(GCVS_PATH, encoding='utf-8') as f:
        for line in f:
            fields = line.split('\t')
            gcvs[fields[1]] = int(fields[0])
    out = []
    for row in read_table('variable_stars.txt'):
        label = row[0]
        if len(row) == 3:
            ra, dec = sexagesimal(row[1], row[2])
        elif row[1].startswith('BSC '):
            star = by_designation[row[1][4:]]
            ra, dec = star['ra'], star['dec']
        else:
            words = label.split()
            code = words[0] + ' ' + CONSTELLATION_GENITIVE[' '.join(words[1:])]
            hrs = [hr for hr in hip_hr.get(gcvs[code], []) if hr in bsc]
            if not hrs:
                raise SystemExit(f'{label}: no BSC star; give its position')
            star = bsc[min(hrs)]
            ra, dec = star['ra'], star['dec']
        out.append(dict(name=label, ra=ra, dec=dec, size=None))
    return out


CONSTELLATION_GENITIVE = {
    'Leonis': 'Leo', 'Hydrae': 'Hya', 'Cassiopeiae': 'Cas', 'Aquilae': 'Aql', 'Leporis': 'Lep',
    'Scuti': 'Sct', 'Lyrae': 'Lyr', 'Doradus': 'Dor', 'Carinae': 'Car',
    'Coronae Borealis': 'CrB', 'Cephei': 'Cep', 'Cygni': 'Cyg', 'Orionis': 'Ori',
    'Canis Majoris': 'CMa',
}


def in_ra_order(objects):
    return sorted(objects, key=lambda o: (o['ra'], o['dec']))


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'share', 'DSBASE.I')
    objects = openngc()
    classes = [
        messier(objects),
        bright_galaxies(objects),
        in_ra_order(variables()),
        by_type(objects, OPENNGC_GLOBULAR),
        by_type(objects, OPENNGC_OPEN_CLUSTER, OPEN_CLUSTER_MAGNITUDE_LIMIT),
        in_ra_order(positioned('pulsars.txt')),
        in_ra_order(positioned('quasars.txt')),
        in_ra_order(positioned('radio_sources.txt')),
        in_ra_order(positioned('xray_sources.txt')),
    ]
    rows = []
    for cls, members in enumerate(classes):
        if len(members) > 256:
            raise SystemExit(f'class {cls}: {len(members)} objects, more than 256')
        for number, o in enumerate(members):
            lon, lat = skydata.ecliptic(o['ra'], o['dec'])
            lon16 = skydata.rounded(lon / 360.0 * 65536) % 65536
            lat16 = skydata.rounded(lat / 360.0 * 65536)
            shape = shape_code(o['size'])
            if cls == 1 and number + 1 in (SMC_NUMBER, LMC_NUMBER):
                shape = 15
            rows.append((lat16, cls, number, lon16, shape))
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))

    records = bytearray()
    for lat16, cls, number, lon16, shape in rows:
        lat = lat16 % 65536
        records += bytes([lat >> 8, lat & 255, lon16 >> 8, lon16 & 255, (shape << 4) | cls, number])
    index = skydata.latitude_index([r[0] * 360.0 / 65536 for r in rows])
    data = skydata.words([len(rows)]) + bytes(records) + skydata.words(index)
    with open(out_path, 'wb') as f:
        f.write(data)
    counts = ', '.join(f'{p} {len(m)}' for p, m in zip(
        ['M', 'BG', 'VS', 'GC', 'OC', 'PS', 'QS', 'RS', 'XS'], classes))
    print(f'{out_path}: {len(rows)} objects ({counts}), {len(data)} bytes')


if __name__ == '__main__':
    main()
