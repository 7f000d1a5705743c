#!/usr/bin/env python3
"""Converts the city database of Debian's kstars-data into share/CITIES.DAT.

  make_gazetteer.py [CITYDB [OUT]]   (default /usr/share/kstars/citydb.sqlite, share/CITIES.DAT)

The database gives each place its latitude, longitude and standard offset from UT with a
daylight-saving rule of its own; Lumen keeps civil time with the system's zone database, so
each place is given the zone of /usr/share/zoneinfo/zone1970.tab (tzdata) with the same standard
offset, preferring its own country, then the same daylight saving, then the nearest (Etc/GMT-N
where no zone has its offset). Lines:

  NAME|PROVINCE|COUNTRY|LATITUDE|LONGITUDE|ZONE     (degrees, north and east positive)
"""
import datetime
import math
import re
import sqlite3
import sys
import zoneinfo
from pathlib import Path

ZONEINFO = Path("/usr/share/zoneinfo")
# The database's country names that iso3166.tab spells otherwise.
ALIASES = {
    "USA": "US", "United Kingdom": "GB", "Russia": "RU", "South Korea": "KR", "North Korea": "KP",
    "Iran": "IR", "Syria": "SY", "Czechia": "CZ", "Bénin": "BJ", "Ivory coast": "CI", "Macedonia": "MK",
    "Congo (Democratic Republic)": "CD", "Dem rep of Congo": "CD", "Congo": "CG", "Taiwan": "TW",
    "Tanzania": "TZ", "Vatican": "VA", "Micronesia": "FM", "St. Lucia": "LC", "Swaziland": "SZ",
    "Guinea Bissau": "GW", "Western sahara": "EH", "Yugoslavia": "RS", "Brunei": "BN", "Bolivia": "BO",
    "Venezuela": "VE", "Cape Verde": "CV", "Falkland Islands": "FK", "Pitcairn Islands": "PN",
    "Virgin Islands": "VI", "US Territory": "US", "Ascension Island": "SH", "Hong Kong": "HK",
    "Bahamas": "BS", "Gambia": "GM", "Turks and Caicos Islands": "TC", "Myanmar": "MM",
    "Bosnia and Herzegovina": "BA", "Trinidad and Tobago": "TT", "Antigua and Barbuda": "AG",
}


def degrees(text):
    if re.fullmatch(r"\s*-?\d+(\.\d*)?\s*", text):
        return float(text)
    m = re.match(r"\s*(-?)\s*(\d+)\D+(\d+)\D+(\d+)", text)
    if not m:
        raise ValueError(f"bad angle {text!r}")
    v = int(m.group(2)) + int(m.group(3)) / 60 + int(m.group(4)) / 3600
    return -v if m.group(1) else v


def tab_coordinates(text):
    m = re.match(r"([+-]\d{2})(\d{2})(\d{2})?([+-]\d{3})(\d{2})(\d{2})?$", text)
    lat = int(m.group(1)[1:]) + int(m.group(2)) / 60 + int(m.group(3) or 0) / 3600
    lon = int(m.group(4)[1:]) + int(m.group(5)) / 60 + int(m.group(6) or 0) / 3600
    return (-lat if m.group(1)[0] == "-" else lat, -lon if m.group(4)[0] == "-" else lon)


def offsets(name):
    z = zoneinfo.ZoneInfo(name)
    jan = z.utcoffset(datetime.datetime(2025, 1, 15)).total_seconds() / 3600
    jul = z.utcoffset(datetime.datetime(2025, 7, 15)).total_seconds() / 3600
    return min(jan, jul), jan != jul


def load_zones():
    codes = {}
    for line in (ZONEINFO / "iso3166.tab").read_text().splitlines():
        if line and not line.startswith("#"):
            code, name = line.split("\t")[:2]
            codes[name] = code
    zones = []
    for line in (ZONEINFO / "zone1970.tab").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        lat, lon = tab_coordinates(fields[1])
        standard, daylight = offsets(fields[2])
        zones.append((set(fields[0].split(",")), lat, lon, fields[2], standard, daylight))
    return codes, zones


def distance(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    c = math.sin(p1) * math.sin(p2) + math.cos(p1) * math.cos(p2) * math.cos(math.radians(lon1 - lon2))
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def zone_of(lat, lon, country, standard, daylight, codes, zones):
    code = ALIASES.get(country) or codes.get(country)
    best, best_score = None, None
    for countries, zlat, zlon, name, zstd, zdst in zones:
        if abs(zstd - standard) > 0.01:
            continue
        score = distance(lat, lon, zlat, zlon)
        # The country first (some have given up daylight saving since the database was made),
        # then the same daylight saving, then a region's main zone before a county's.
        if code and code not in countries:
            score += 1000
        if zdst != daylight:
            score += 500
        if name.count("/") > 1:
            score += 10
        if best_score is None or score < best_score:
            best, best_score = name, score
    if best is None and standard == int(standard):
        best = "Etc/GMT%+d" % -int(standard) if standard else "Etc/UTC"
    return best


def main():
    db = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/kstars/citydb.sqlite"
    out = Path(sys.argv[2] if len(sys.argv) > 2 else Path(__file__).resolve().parents[2] / "share" / "CITIES.DAT")
    codes, zones = load_zones()
    rows = sqlite3.connect(db).execute(
        "select Name, Province, Country, Latitude, Longitude, TZ, TZRule from city order by Name, Country, Province, id")
    lines = ["# The places of Debian kstars-data's citydb.sqlite with the zones of tzdata's zone1970.tab,",
             "# made by tools/gazetteer/make_gazetteer.py: NAME|PROVINCE|COUNTRY|LATITUDE|LONGITUDE|ZONE"]
    skipped = 0
    for name, province, country, lat_text, lon_text, tz, rule in rows:
        lat, lon = degrees(lat_text), degrees(lon_text)
        zone = zone_of(lat, lon, country, float(tz), (rule or "--") != "--", codes, zones)
        fields = [name.strip(), (province or "").strip(), (country or "").strip()]
        if zone is None or any("|" in f or "\n" in f for f in fields):
            skipped += 1
            continue
        lines.append("|".join(fields + [f"{lat:.4f}", f"{lon:.4f}", zone]))
    out.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{out}: {len(lines) - 2} places ({skipped} left out)")


if __name__ == "__main__":
    main()
