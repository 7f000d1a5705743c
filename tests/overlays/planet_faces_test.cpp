// The faces of Mars, Jupiter and Mercury: their maps hold the markings where the planets have
// them, the disk's centre shows the central meridian of the IAU rotation elements for the
// date (against libnova's geocentric places), and golden pictures.
#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <cmath>

#include "data/planet_maps.h"
#include "overlays/disk_scene.h"
#include "overlays/planet_faces.h"

using namespace diskscene;

namespace {

int MapClass(const uint8_t* map, int lat, int lon) { return (map[28800 + 360 * lat + lon + 180] >> 1) & 3; }

double MeanClass(const uint8_t* map, int lat0, int lat1, int lon0, int lon1) {
  double sum = 0;
  int n = 0;
  for (int lat = lat0; lat <= lat1; ++lat)
    for (int lon = lon0; lon <= lon1; ++lon, ++n) sum += MapClass(map, lat, lon);
  return sum / n;
}

TEST(PlanetFaces, MapsHoldTheMarkingsInTheirPlaces) {
  // Mars: Syrtis Major (10 N, 69 E), Mare Acidalium (45 N, 30 W) and Meridiani (2 S, 0) dark;
  // Hellas (42 S, 70 E) and Tharsis (20 N, 140 W) bright.
  EXPECT_LT(MeanClass(kMarsSurfaceMap, 5, 15, 64, 72), 0.6);
  EXPECT_LT(MeanClass(kMarsSurfaceMap, 40, 50, -35, -25), 0.8);
  EXPECT_LT(MeanClass(kMarsSurfaceMap, -5, 0, -5, 5), 0.8);
  EXPECT_GT(MeanClass(kMarsSurfaceMap, -46, -38, 62, 78), 2.2);
  EXPECT_GT(MeanClass(kMarsSurfaceMap, 10, 30, -160, -120), 2.2);
  // Jupiter: the North Equatorial Belt darker than the Equatorial Zone; the Great Red Spot one
  // oval in the South Tropical Zone.
  EXPECT_LT(MeanClass(kJupiterSurfaceMap, 9, 15, -180, 179) + 1.0, MeanClass(kJupiterSurfaceMap, -3, 3, -180, 179));
  int spot = 0, latSum = 0, lonSum = 0;
  for (int lat = -80; lat <= 80; ++lat)
    for (int lon = -180; lon < 180; ++lon)
      if (kJupiterSurfaceMap[28800 + 360 * lat + lon + 180] & 1) {
        ++spot;
        latSum += lat;
        lonSum += lon;
        EXPECT_TRUE(lat >= -28 && lat <= -15 && std::abs(lon + 48) <= 12) << lat << " " << lon;
      }
  EXPECT_GT(spot, 60);
  EXPECT_NEAR(static_cast<double>(latSum) / spot, -22.0, 2.0);
  // Mercury: all four grey classes.
  for (int k = 0; k < 4; ++k) {
    int n = 0;
    for (int c = 0; c < kEarthMapRows * kEarthMapColumns; ++c) n += ((kMercurySurfaceMap[c] >> 1) & 3) == k;
    EXPECT_GT(n, 5000) << "class " << k;
  }
}

// The sub-Earth point of planet p at the Julian day jd (UT) from libnova's geocentric place
// and the IAU rotation elements: planetocentric latitude and east longitude, degrees.
void SubEarthPoint(int p, double jd, double& lat, double& lon) {
  ln_equ_posn equ;
  double au;
  if (p == kMars) {
    ln_get_mars_equ_coords(jd, &equ);
    au = ln_get_mars_earth_dist(jd);
  } else if (p == kJupiter) {
    ln_get_jupiter_equ_coords(jd, &equ);
    au = ln_get_jupiter_earth_dist(jd);
  } else {
    ln_get_mercury_equ_coords(jd, &equ);
    au = ln_get_mercury_earth_dist(jd);
  }
  const RotationElements& r = *RotationElementsOf(p);
  auto unit = [](double ra, double dec, double v[3]) {
    v[0] = std::cos(dec / kDeg) * std::cos(ra / kDeg);
    v[1] = std::cos(dec / kDeg) * std::sin(ra / kDeg);
    v[2] = std::sin(dec / kDeg);
  };
  double P[3], E[3];
  unit(r.poleRa, r.poleDec, P);
  unit(equ.ra, equ.dec, E);
  for (double& e : E) e = -e;  // from the planet to the Earth
  const double qn = std::hypot(P[0], P[1]);
  const double Q[3] = {-P[1] / qn, P[0] / qn, 0.0};
  const double Pq[3] = {P[1] * Q[2] - P[2] * Q[1], P[2] * Q[0] - P[0] * Q[2], P[0] * Q[1] - P[1] * Q[0]};
  const double w = (r.w0 + r.rate * (jd + 64.0 / 86400.0 - au * 0.0057755 - 2451545.0)) / kDeg;
  double M[3], east[3];
  for (int k = 0; k < 3; ++k) M[k] = Q[k] * std::cos(w) + Pq[k] * std::sin(w);
  east[0] = P[1] * M[2] - P[2] * M[1];
  east[1] = P[2] * M[0] - P[0] * M[2];
  east[2] = P[0] * M[1] - P[1] * M[0];
  const double x = M[0] * E[0] + M[1] * E[1] + M[2] * E[2], y = east[0] * E[0] + east[1] * E[1] + east[2] * E[2];
  lon = std::atan2(y, x) * kDeg;
  lat = std::asin(P[0] * E[0] + P[1] * E[1] + P[2] * E[2]) * kDeg;
}

struct FaceCase {
  const char* golden;
  int planet, year, month, day;
  double hour;
  float fieldScale;
  double mapOffset;  // the map's longitude less the planet's (Jupiter: the spot's place)
};

// Mars at its closest in 2003 (Syrtis Major and Hellas near the centre, the south cap towards
// the Earth), Jupiter on 29 January 1991 with the spot on the central meridian, Mercury.
const FaceCase kFaces[] = {
    {"face_mars_2003.png", kMars, 2003, 8, 27, 22.0, 0.03125f, 0.0},
    {"face_jupiter_1991.png", kJupiter, 1991, 1, 29, 4.2, 0.0625f, -28.0},
    {"face_mercury_1991.png", kMercury, 1991, 7, 1, 0.0, 0.0078125f, 0.0},
};

TEST(PlanetFaces, DiskCentreShowsTheCentralMeridianAndGolden) {
  const SeededRandom seeded;
  for (const FaceCase& c : kFaces) {
    SCOPED_TRACE(c.golden);
    diskscene::StartScreen();
    SetDate(c.year, c.month, c.day, c.hour);
    LookFromEarth(c.planet);
    PrepareCloseUp(c.planet, 4, c.fieldScale);
    ASSERT_GE(globe.globeRadius, 30);
    ASSERT_LE(globe.globeRadius, 79);
    Draw(c.planet);
    double lat, lon, wantLat, wantLon;
    CellOfDirection(0, 0, 1, lat, lon);
    SubEarthPoint(c.planet, SceneJulianDayUt(c.year, c.month, c.day, c.hour), wantLat, wantLon);
    EXPECT_NEAR(std::remainder(lon - c.mapOffset - wantLon, 360.0), 0.0, 3.0) << "map longitude " << lon;
    // The globe's latitudes are the ecliptic pole tilt's; planetographic ones differ a little.
    EXPECT_NEAR(lat, wantLat, 3.0);
    ExpectGolden(c.golden);
  }
}

// Mars' south cap: in August 2003 the south pole is tilted 19 degrees towards the Earth, so
// the cap shows at the bottom of the disk and no northern ice at the top.
TEST(PlanetFaces, MarsSouthCapTowardsTheEarthIn2003) {
  diskscene::StartScreen();
  SetDate(2003, 8, 27, 22.0);
  LookFromEarth(kMars);
  PrepareCloseUp(kMars, 4, 0.03125f);
  Draw(kMars);
  const int R = globe.globeRadius;
  int top = 0, bottom = 0;
  for (int i = -R; i <= R; ++i)
    for (int j = -R; j <= R; ++j) {
      if (i * i + j * j > R * R || platform::GetPixel(projection.projCentreX + i, projection.projCentreY + j) != 4) continue;
      (j < 0 ? top : bottom) += 1;
    }
  EXPECT_GT(bottom, 40);
  EXPECT_EQ(top, 0);
}

}  // namespace

namespace {

// Two rotation steps of Mars re-colour both halves of the disk (the steps take turns with the
// pixels): every plain pixel inside the limb then shows its cell turned by the same angle, not
// half of them the face of the trace.
TEST(PlanetFaces, RotationStepsTurnTheWholeFace) {
  diskscene::StartScreen();
  SetDate(2003, 8, 27, 22.0);
  LookFromEarth(kMars);
  PrepareCloseUp(kMars, 4, 0.03125f);
  Draw(kMars);
  ASSERT_TRUE(globe.globeCacheValid);
  // 2 degrees: fewer changes than the list holds (more would trace afresh).
  globe.globeSteps = 5;
  RotateGlobe(2);
  RotateGlobe(2);
  ASSERT_EQ(globe.globeSteps, 5) << "rotated, not traced";
  const int R = globe.globeRadius;
  const int cx = projection.projCentreX, cy = projection.projCentreY;
  const double aspect = screenLayer.pixelAspect;
  int n = 0, checked = 0, stale = 0;
  for (int i = -(R + 1); i <= R + 1; ++i) {
    const int h = static_cast<int>(std::trunc(std::sqrt(static_cast<double>((R + 1) * (R + 1) - i * i)) / aspect));
    for (int j = -h; j <= h; ++j) {
      const double b = j * aspect;
      if (b * b > R * R - i * i) continue;
      const int pixel = n++;
      const uint8_t t = CacheCode(pixel);
      if (t == screenLayer.reservedColour || t == 0 || i * i + b * b > 0.49 * R * R) continue;
      const int lat = globe.cellIndex[pixel] / 360 - 90;
      if (lat >= 81 || lat <= -81) continue;
      const uint8_t want = LandClass(lat, (globe.cellIndex[pixel] % 360 + 358) % 360);
      ++checked;
      stale += platform::GetPixel(cx + i, cy + j) != want;
    }
  }
  EXPECT_GT(checked, 5000);
  EXPECT_EQ(stale, 0) << "of " << checked << " pixels";
}

}  // namespace
