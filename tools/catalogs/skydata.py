"""Shared helpers of the sky-data converters: sources, the J2000 ecliptic, binary angles."""
import math
import re

BSC_PATH = '/usr/share/xplanet/stars/BSC'
CROSS_ID_PATH = '/usr/share/stellarium/stars/default/cross-id.dat'
FIGURES_PATH = '/usr/share/stellarium/skycultures/western/constellationship.fab'
STAR_NAMES_PATH = '/usr/share/stellarium/skycultures/western/star_names.fab'
OPENNGC_PATH = '/usr/share/kstars/OpenNGC.kscat'

OBLIQUITY_J2000 = 23.4392911  # degrees, mean obliquity of J2000.0

GREEK = ['Alp', 'Bet', 'Gam', 'Del', 'Eps', 'Zet', 'Eta', 'The', 'Iot', 'Kap', 'Lam', 'Mu',
         'Nu', 'Xi', 'Omi', 'Pi', 'Rho', 'Sig', 'Tau', 'Ups', 'Phi', 'Chi', 'Psi', 'Ome']


def ecliptic(ra_deg, dec_deg):
    """J2000 equatorial to ecliptic longitude (0..360) and latitude, degrees."""
    a, d, e = (math.radians(v) for v in (ra_deg, dec_deg, OBLIQUITY_J2000))
    lon = math.degrees(math.atan2(math.sin(a) * math.cos(e) + math.tan(d) * math.sin(e),
                                  math.cos(a))) % 360.0
    lat = math.degrees(math.asin(math.sin(d) * math.cos(e) -
                                 math.cos(d) * math.sin(e) * math.sin(a)))
    return lon, lat


def read_bsc():
    """HR number -> dict(dec, ra (degrees), mag, name (the 10-character designation))."""
    stars = {}
    pattern = re.compile(r'\s*(\S+)\s+(\S+)\s+(\S+)\s+"(.{10})"\s+(\d+)\s')
    with open(BSC_PATH, encoding='ascii') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            m = pattern.match(line)
            if not m:
                raise SystemExit('unreadable BSC line: ' + line)
            hr = int(m.group(5))
            stars[hr] = dict(hr=hr, dec=float(m.group(1)), ra=float(m.group(2)) * 15.0,
                             mag_text=m.group(3), mag=float(m.group(3)), name=m.group(4))
    return stars


def hip_to_hr():
    """HIP number -> list of HR numbers (Stellarium's cross-identifications)."""
    table = {}
    with open(CROSS_ID_PATH, encoding='ascii') as f:
        for line in f:
            if line.startswith('#'):
                continue
            fields = line.rstrip('\n').split('\t')
            if len(fields) >= 5 and fields[4].strip():
                table.setdefault(int(fields[0]), []).append(int(fields[4]))
    return table


def rounded(x):
    """Nearest integer, ties to even, as the program rounds."""
    return int(round(x))


def words(values):
    return b''.join((v & 0xFFFF).to_bytes(2, 'little') for v in values)


def latitude_index(latitudes):
    """181 record numbers: entry j is the last record (1-based) at or north of latitude j - 90,
    0 when there is none; latitudes run north to south."""
    index = []
    for j in range(181):
        limit = j - 90
        last = 0
        for r, lat in enumerate(latitudes, start=1):
            if lat >= limit:
                last = r
            else:
                break
        index.append(last)
    return index
