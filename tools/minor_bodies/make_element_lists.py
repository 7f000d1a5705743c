#!/usr/bin/env python3
"""Builds share/COMETS.CMT, share/ASTEROID.AST and share/MESSIER.DSO.

Sources: the JPL Small-Body Database elements that Debian's kstars-data ships
(/usr/share/kstars/comets.dat, asteroids.dat: JSON from the SBDB query API), the published orbit of
Halley's comet at its 1986 return (below), two near-Earth
asteroids that file lacks from JPL Horizons (below), and OpenNGC (/usr/share/kstars/OpenNGC.kscat)
for the Messier list. Run from the repository root: python3 tools/minor_bodies/make_element_lists.py

Line layout of the CMT and AST files (the program's element-line parser reads exactly this):
  line 1         the title (shown as the viewer's title bar)
  "#" or "*"     a comment line; blank lines are skipped too
  columns 1-15   the display name: its first word, at most 12 characters
  then, separated by blanks, seven numbers:
    q or a       comet: perihelion distance q (au); asteroid: semi-major axis a (au)
    e            eccentricity, 0 <= e < 1 (open orbits are refused by the program)
    i            inclination (degrees)
    node         longitude of the ascending node (degrees, ecliptic and equinox J2000)
    peri         argument of perihelion (degrees)
    T            time of perihelion, Julian day (TDB); a date number yyyy.mmddff is read too
    H            asteroid: absolute magnitude H; comet: total magnitude M1 (0 = unknown)
  the rest of the line: the alternative name (at most 12 characters), and last "@" and the
  epoch (a Julian day, TT) the elements osculate at
In the files written here the numbers fill columns 16-80, the width of the text viewer, and
the alternative name stands after column 81.

Each record's elements are the source's, for the source's epoch; for an asteroid, whose source
gives the mean anomaly M at the epoch, T is the perihelion passage nearest the epoch,
T = epoch - M / n with n = 0.9856076686 / a^1.5 degrees a day. The epoch is stored after the
alternative name: the program starts each body from its elements at the epoch and carries it to
the simulation's date under the Sun and the planets.
"""
import json
import math
import re
import sqlite3
import sys

KSTARS = '/usr/share/kstars/'
GAUSS_DEG = 0.9856076686  # Gaussian mean motion at 1 au, degrees a day

# display name, alternative name, pattern of the source's full name
COMETS = [
    ('Halley94', '1P/Halley', r'1P/Halley$'),
    ('Encke', '2P/Encke', r'2P/Encke$'),
    ('Swift-Tuttle', '109P', r'109P/Swift-Tuttle$'),
    ('Tempel-Tutt', '55P', r'55P/Tempel-Tuttle$'),
    ('Pons-Brooks', '12P', r'12P/Pons-Brooks$'),
    ('Giacobini-Z', '21P', r'21P/Giacobini-Zinner$'),
    ('Wirtanen', '46P', r'46P/Wirtanen$'),
    ('Churyumov-G', '67P', r'67P/Churyumov-Gerasimenko$'),
    ('Machholz', '96P', r'96P/Machholz 1$'),
    ('Ikeya-Zhang', '153P', r'153P/Ikeya-Zhang$'),
    ('Hale-Bopp', 'C/1995 O1', r'C/1995 O1 \(Hale-Bopp\)$'),
    ('Hyakutake', 'C/1996 B2', r'C/1996 B2 \(Hyakutake\)$'),
    ('NEOWISE', 'C/2020 F3', r'C/2020 F3 \(NEOWISE\)$'),
    ('Lovejoy', 'C/2013 R1', r'C/2013 R1 \(Lovejoy\)$'),
]
# The 1986 return of Halley's comet: the published orbit of that apparition (perihelion
# 1986 Feb 9.458 TT, q 0.5871 au, period 76.01 years, J2000 angles), whereas the JPL record
# above osculates at its 1994 epoch, whose perihelion date is four days earlier.
HALLEY_1986 = ('Halley', '1P/1982 U1', 0.5871, 1 - 0.5871 / 76.01 ** (2 / 3), 162.2422, 58.1454, 111.8480,
               2446470.5 + 0.458, 5.5, 2446480.5)  # osculating at 1986 Feb 19.0
SL9 = r'D/1993 F2-(\w+) \(Shoemaker-Levy 9\)$'

ASTEROIDS = ['1 Ceres', '2 Pallas', '3 Juno', '4 Vesta', '5 Astraea', '6 Hebe', '7 Iris',
             '10 Hygiea', '16 Psyche', '21 Lutetia', '243 Ida', '433 Eros', '951 Gaspra']

# From JPL Horizons (heliocentric ecliptic J2000 osculating elements), the two that the
# kstars file lacks: name, designation, q, e, i, node, peri, T (JD TDB), H, a.
HORIZONS = [
    # 99942 Apophis, solution JPL#218, epoch 2459215.5 (2021 Jan 1)
    ('Apophis', '99942', 0.7458270479403062, 0.1915216892529348, 3.336751319526047,
     204.0389271089114, 126.6520518833791, 2459101.039422418, 19.09, 0.9225071817339578, 2459215.5),
    # 101955 Bennu, solution of 2021 Jan 7 (Farnocchia et al. 2021), epoch 2455562.5 (2011 Jan 1)
    ('Bennu', '101955', 0.8968944004459729, 0.2037450762416414, 6.0349437702479403,
     2.060866195696420, 66.22306084084298, 2455439.14194087, 20.21, 1.1263910258948120, 2455562.5),
]


def line(name, alt, qa, e, i, node, peri, T, H, epoch):
    if not (0 <= e < 1):
        raise SystemExit(f'{name}: e = {e} is not an ellipse')
    # The numbers fill the 80 columns the viewer shows; the alternative name follows, then
    # the epoch the elements osculate at.
    text = f'{name:<15}{qa:9.6f}{e:10.7f}{i:9.4f}{node:9.4f}{peri:9.4f}{T:13.4f}{H:6.2f} {alt}'
    assert len(name) <= 12 and len(alt) <= 12 and len(text) <= 81 + len(alt), text
    return f'{text} @{epoch:.1f}'


def comets():
    data = json.load(open(KSTARS + 'comets.dat'))
    fields = data['fields']
    rows = [dict(zip(fields, r)) for r in data['data']]
    by_name = {r['full_name'].strip(): r for r in rows}

    def record(r, name, alt):
        m1 = float(r['M1']) if r['M1'] else 0.0
        return line(name, alt, float(r['q']), float(r['e']), float(r['i']), float(r['om']),
                    float(r['w']), float(r['tp']), m1, float(r['epoch.mjd']) + 2400000.5)

    out = ['Comets: JPL small-body elements (J2000)',
           '# name        q(au)        e       i     node     peri      T(JD)     M1  designation']
    out.append(line(*HALLEY_1986))
    for name, alt, pattern in COMETS:
        found = [r for n, r in by_name.items() if re.fullmatch(pattern, n)]
        if len(found) != 1:
            raise SystemExit(f'{pattern}: {len(found)} matches')
        out.append(record(found[0], name, alt))
    out.append('# Shoemaker-Levy 9: heliocentric elements of the fragments, epoch 1994 May 1,')
    out.append('# before their impacts on Jupiter of 16-22 July 1994')
    for n, r in by_name.items():
        m = re.fullmatch(SL9, n)
        if m:
            out.append(record(r, 'SL9-' + m.group(1), 'D/1993F2-' + m.group(1)))
    return out


def asteroids():
    data = json.load(open(KSTARS + 'asteroids.dat'))
    fields = data['fields']
    rows = {}
    for r in data['data']:
        d = dict(zip(fields, r))
        rows[re.sub(r' \(.*\)$', '', d['full_name'].strip())] = d
    out = ['Asteroids: JPL small-body elements (J2000)',
           '# name        a(au)        e       i     node     peri      T(JD)      H  number']
    for full in ASTEROIDS:
        d = rows[full]
        number, name = full.split(' ', 1)
        a, e, M = float(d['a']), float(d['e']), float(d['ma'])
        epoch = float(d['epoch_mjd']) + 2400000.5
        if M > 180:
            M -= 360
        T = epoch - M / (GAUSS_DEG / a ** 1.5)
        out.append(line(name, number, a, e, float(d['i']), float(d['om']), float(d['w']), T,
                        float(d['H']), epoch))
    out.append('# near-Earth asteroids from JPL Horizons')
    for name, number, q, e, i, node, peri, T, H, a, epoch in HORIZONS:
        out.append(line(name, number, a, e, i, node, peri, T, H, epoch))
    return out


def messier():
    db = sqlite3.connect('file:' + KSTARS + 'OpenNGC.kscat?mode=ro', uri=True)
    rows = db.execute('select ra, dec, magnitude, name, long_name, major_axis from cat').fetchall()
    found = {}
    for ra, dec, mag, name, long_name, size in rows:
        for alias in [name] + (long_name or '').split(', '):
            m = re.fullmatch(r'M ?(\d+)', alias.strip())
            if m:
                found.setdefault(int(m.group(1)), (ra, dec, mag, name, size))
    out = ['Messier objects: OpenNGC (J2000)',
           '# name         RA(h)      Dec(deg)   mag   size(arcmin)  catalogue name']
    for n in range(1, 111):
        if n not in found:
            continue
        ra, dec, mag, name, size = found[n]
        mag_text = f'{mag:5.1f}' if mag is not None else '   NA'
        size_text = f'{size:6.1f}' if size else '    NA'
        out.append(f'{"M" + str(n):<15}{ra / 15:9.5f} {dec:+10.5f} {mag_text} {size_text}        {name}')
    return out


def write(path, lines):
    with open(path, 'w', newline='\r\n') as f:
        f.write('\n'.join(lines) + '\n')
    print(path, len(lines) - 1, 'lines', file=sys.stderr)


if __name__ == '__main__':
    write('share/COMETS.CMT', comets())
    write('share/ASTEROID.AST', asteroids())
    write('share/MESSIER.DSO', messier())
