#!/usr/bin/python3
"""Reference tables for the apparent places of --precise, from PyEphem (Debian python3-ephem).

Run with the system Python, which has PyEphem:
    /usr/bin/python3 tools/apparent_reference/make_reference.py tests/fixtures/apparent
It writes three files there; the tests read them, so CI needs no PyEphem.

  places.txt      per line: ut_jd delta_t_s site body ra_hours dec_deg dist_au
                  site is "geo" (geocentric) or "lat,lon" (topocentric, degrees north and east,
                  height 0, no refraction); ra/dec are PyEphem's apparent places (true
                  equator and equinox of date).
  separations.txt per line: name site ut_jd_of_least_separation least_separation_deg
                  the instant when the Sun and the Moon (or Venus) are closest as seen,
                  found by a golden-section search to a second.
  galilean.txt    per line: ut_jd delta_t_s moon east_R north_R
                  the offset of each Galilean moon from Jupiter as seen, in Jupiter's
                  equatorial radii, east and north positive.
"""
import math
import os
import sys

import ephem

BODIES = [("Sun", ephem.Sun), ("Moon", ephem.Moon), ("Mercury", ephem.Mercury),
          ("Venus", ephem.Venus), ("Mars", ephem.Mars), ("Jupiter", ephem.Jupiter),
          ("Saturn", ephem.Saturn), ("Uranus", ephem.Uranus), ("Neptune", ephem.Neptune),
          ("Pluto", ephem.Pluto)]
SITES = [(19.82, -155.47), (51.48, 0.0), (-33.9, 18.4), (40.0, -105.0)]
JD_OF_DUBLIN_ZERO = 2415020.0  # ephem.Date counts days from 1899 December 31.5


def jd(date):
    return float(date) + JD_OF_DUBLIN_ZERO


def dates():
    # 41 instants 1900-2100, months, days and hours spread so no season or hour repeats.
    for k in range(41):
        yield ephem.Date((1900 + 5 * k, 1 + k % 12, 1 + (7 * k) % 27, (5 * k) % 24, (13 * k) % 60, 0))


def observer(site, date):
    o = ephem.Observer()
    o.lat, o.lon = str(site[0]), str(site[1])
    o.elevation = 0
    o.pressure = 0  # no refraction: the places stay the geometric directions
    o.date = date
    return o


def places(out):
    for d in dates():
        dt = ephem.delta_t(d)
        for name, cls in BODIES:
            b = cls(d)
            out.write("%.8f %.3f geo %s %.9f %.8f %.9f\n" % (
                jd(d), dt, name, math.degrees(b.g_ra) / 15, math.degrees(b.g_dec), b.earth_distance))
        for site in SITES:
            for name, cls in (("Moon", ephem.Moon), ("Sun", ephem.Sun), ("Mars", ephem.Mars)):
                b = cls(observer(site, d))
                out.write("%.8f %.3f %.2f,%.2f %s %.9f %.8f %.9f\n" % (
                    jd(d), dt, site[0], site[1], name, math.degrees(b.ra) / 15,
                    math.degrees(b.dec), b.earth_distance))


def least(sep, start, end):
    """The instant in [start, end] (ephem dates) where sep is least: minute steps, then golden
    sections to a tenth of a second."""
    lo, hi = float(start), float(end)
    step = 1.0 / 1440
    best = min((sep(lo + i * step), lo + i * step) for i in range(int((hi - lo) / step) + 1))[1]
    lo, hi = best - step, best + step
    g = (math.sqrt(5) - 1) / 2
    while hi - lo > 0.1 / 86400:
        c, e = hi - g * (hi - lo), lo + g * (hi - lo)
        if sep(c) < sep(e):
            hi = e
        else:
            lo = c
    t = (lo + hi) / 2
    return t, math.degrees(sep(t))


def least_separation(a_cls, b_cls, start, end, site):
    def sep(t):
        if site is None:
            a, b = a_cls(ephem.Date(t)), b_cls(ephem.Date(t))
            return float(ephem.separation((a.g_ra, a.g_dec), (b.g_ra, b.g_dec)))
        o = observer(site, ephem.Date(t))
        a, b = a_cls(o), b_cls(o)
        return float(ephem.separation((a.ra, a.dec), (b.ra, b.dec)))
    return least(sep, start, end)


def separations(out):
    cases = [("solar1991", ephem.Sun, ephem.Moon, "1991/7/11 17:00", "1991/7/11 21:00", None),
             ("solar1991", ephem.Sun, ephem.Moon, "1991/7/11 16:00", "1991/7/11 19:00", (19.82, -155.47)),
             ("lunar1992", ephem.Sun, ephem.Moon, "1992/12/9 21:00", "1992/12/10 1:00", None),
             ("venus2004", ephem.Sun, ephem.Venus, "2004/6/8 6:00", "2004/6/8 10:00", None)]
    for name, a, b, start, end, site in cases:
        if name == "lunar1992":
            t, s = least_opposition(start, end)
        else:
            t, s = least_separation(a, b, ephem.Date(start), ephem.Date(end), site)
        label = "geo" if site is None else "%.2f,%.2f" % site
        out.write("%s %s %.8f %.6f\n" % (name, label, t + JD_OF_DUBLIN_ZERO, s))


def least_opposition(start, end):
    # The Moon opposite the Sun: its least separation from the antisolar point.
    def sep(t):
        s, m = ephem.Sun(ephem.Date(t)), ephem.Moon(ephem.Date(t))
        return math.pi - float(ephem.separation((s.g_ra, s.g_dec), (m.g_ra, m.g_dec)))
    return least(sep, ephem.Date(start), ephem.Date(end))


def galilean(out):
    moons = [("Io", ephem.Io), ("Europa", ephem.Europa), ("Ganymede", ephem.Ganymede),
             ("Callisto", ephem.Callisto)]
    # PyEphem's own moons switch at 1999.0 from a series to its tabulated theory (Europa jumps
    # by 0.03 R in that minute): the dates before it are its rougher places.
    for text in ["1991/3/1", "1995/8/15 6:00", "2000/11/20", "2002/5/5 9:00", "2004/2/10 12:00",
                 "2010/9/21", "2013/12/1 21:00", "2016/4/7 3:00", "2020/7/14", "2025/1/10 18:00"]:
        d = ephem.Date(text)
        for name, cls in moons:
            m = cls(d)
            # PyEphem's x is east and y south, in Jupiter's equatorial radii.
            out.write("%.8f %.3f %s %.5f %.5f\n" % (jd(d), ephem.delta_t(d), name, m.x, -m.y))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/apparent"
    os.makedirs(folder, exist_ok=True)
    header = "# PyEphem %s, tools/apparent_reference/make_reference.py\n" % ephem.__version__
    for name, fill in (("places.txt", places), ("separations.txt", separations), ("galilean.txt", galilean)):
        with open(os.path.join(folder, name), "w") as out:
            out.write(header)
            fill(out)


if __name__ == "__main__":
    main()
