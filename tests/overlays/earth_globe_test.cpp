// The traced globe of the Earth from 250,000 km: golden pictures by season, time and clouds,
// the day side against libnova's sub-solar point, the rotation step against a fresh trace,
// and the bounds of the caches and the map.
#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <cmath>
#include <vector>

#include "data/earth_map.h"
#include "overlays/disk_scene.h"

using namespace diskscene;

namespace {

constexpr float kGlobeField = 16.0f;  // the globe magnified to its largest cached radius

// Looks at the Earth from above the point (lat, lon) degrees at the scene's instant.
void LookFromAbove(double jdUt, double lat, double lon) {
  const double gast = ln_get_apparent_sidereal_time(jdUt) * 15.0;
  ln_equ_posn equ{Normalize360(gast + lon), lat};
  ln_lnlat_posn ecl;
  ln_get_ecl_from_equ(&equ, jdUt, &ecl);
  LookFrom(ecl.lng, ecl.lat);
}

struct GlobeScene {
  int year, month, day;
  double hour;
};

void DrawGlobe(const GlobeScene& s, bool clouds, spacetest::Display display = spacetest::Display::kVga) {
  diskscene::StartScreen(display);
  SetDate(s.year, s.month, s.day, s.hour);
  LookFromAbove(SceneJulianDayUt(s.year, s.month, s.day, s.hour), 51.0, 0.0);
  PrepareCloseUp(3, 5, kGlobeField);
  popupMenus.cloudsOn = clouds;
  Draw(3);
}

struct GoldenCase {
  const char* golden;
  GlobeScene scene;
  bool clouds;
  spacetest::Display display = spacetest::Display::kVga;
};

TEST(EarthGlobe, GoldenPictures) {
  const GoldenCase cases[] = {
      {"globe_noon_january.png", {1991, 1, 15, 12.0}, false},
      {"globe_noon_january_clouds.png", {1991, 1, 15, 12.0}, true},
      {"globe_noon_july.png", {1991, 7, 15, 12.0}, false},
      {"globe_terminator_january.png", {1991, 1, 15, 16.0}, false},
      {"globe_terminator_july_clouds.png", {1991, 7, 15, 20.25}, true},
      {"globe_noon_july_ega.png", {1991, 7, 15, 12.0}, false, spacetest::Display::kEga},
  };
  const SeededRandom seeded;
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    DrawGlobe(c.scene, c.clouds, c.display);
    EXPECT_EQ(globe.globeRadius, 65);
    ExpectGolden(c.golden);
  }
}

}  // namespace

namespace {

TEST(EarthGlobe, DiskCentreShowsThePointBelowTheViewer) {
  const GlobeScene scenes[] = {{1991, 1, 15, 12.0}, {1991, 7, 15, 20.25}};
  for (const GlobeScene& s : scenes) {
    DrawGlobe(s, false);
    double lat, lon;
    CellOfDirection(0, 0, 1, lat, lon);
    EXPECT_NEAR(lat, 51.0, 1.5);
    EXPECT_NEAR(std::remainder(lon - 0.0, 360.0), 0.0, 1.0);
  }
}

}  // namespace

namespace {

// libnova's sub-solar point: the Sun's apparent declination, and its right ascension less the
// apparent sidereal time at Greenwich (degrees, east positive).
void LibnovaSubSolarPoint(double jdUt, double& lat, double& lon) {
  ln_equ_posn sun;
  ln_get_solar_equ_coords(jdUt, &sun);
  lat = sun.dec;
  lon = std::remainder(sun.ra - ln_get_apparent_sidereal_time(jdUt) * 15.0, 360.0);
}

// The Sun's direction as the picture shows it: the day pixels next to a night pixel lie on the
// terminator, a great circle; the normal of the plane through them and the globe's centre,
// turned towards the day side, points at the Sun.
bool SunDirectionFromPicture(double sun[3]) {
  const int R = globe.globeRadius;
  const double Rt = R + 1;  // the radius the trace after a change of radius lights
  const uint8_t night = screenLayer.reservedColour;
  auto at = [](int i, int j) { return platform::GetPixel(projection.projCentreX + i, projection.projCentreY + j); };
  auto inDisk = [R](int i, int j) { return i * i + j * j < (R - 1) * (R - 1); };
  auto vec = [Rt](double i, double j, double v[3]) {
    v[0] = i;
    v[1] = j;
    v[2] = std::sqrt(std::max(0.0, Rt * Rt - i * i - j * j));
  };
  double m[3][3] = {}, day[3] = {};
  int edge = 0;
  const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int i = -R; i <= R; ++i)
    for (int j = -R; j <= R; ++j) {
      if (!inDisk(i, j) || at(i, j) == night) continue;
      double v[3];
      vec(i, j, v);
      for (int k = 0; k < 3; ++k) day[k] += v[k];
      // The terminator runs between a day pixel and its night neighbour: take the midpoint.
      for (const auto& d : steps) {
        if (!inDisk(i + d[0], j + d[1]) || at(i + d[0], j + d[1]) != night) continue;
        vec(i + 0.5 * d[0], j + 0.5 * d[1], v);
        ++edge;
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) m[a][b] += v[a] * v[b];
      }
    }
  if (edge < 20) return false;
  // The normal is the eigenvector of the smallest eigenvalue: inverse iteration.
  double n[3] = {1, 1, 1};
  for (int it = 0; it < 60; ++it) {
    const double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][1], e = m[1][2], f = m[2][2];
    const double det = a * (d * f - e * e) - b * (b * f - c * e) + c * (b * e - c * d);
    const double inv[3][3] = {{(d * f - e * e) / det, (c * e - b * f) / det, (b * e - c * d) / det},
                              {(c * e - b * f) / det, (a * f - c * c) / det, (b * c - a * e) / det},
                              {(b * e - c * d) / det, (b * c - a * e) / det, (a * d - b * b) / det}};
    double w[3];
    for (int k = 0; k < 3; ++k) w[k] = inv[k][0] * n[0] + inv[k][1] * n[1] + inv[k][2] * n[2];
    const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    for (int k = 0; k < 3; ++k) n[k] = w[k] / len;
  }
  const double side = n[0] * day[0] + n[1] * day[1] + n[2] * day[2];
  for (int k = 0; k < 3; ++k) sun[k] = side < 0 ? -n[k] : n[k];
  return true;
}

// Two instants with the terminator across the disk as an open curve: the sub-solar point of
// the drawing lies within 2 degrees of libnova's.
TEST(EarthGlobe, DaySideMatchesTheRealTerminator) {
  const GlobeScene scenes[] = {{1991, 1, 15, 14.5}, {1991, 7, 15, 17.0}};
  for (const GlobeScene& s : scenes) {
    SCOPED_TRACE(s.month);
    DrawGlobe(s, false);
    // The trace shows the twilight band in the night colour until the first rotation step
    // gives it its dimmed surface colours: measure the globe as it turns.
    RotateGlobe(0);
    double sun[3];
    ASSERT_TRUE(SunDirectionFromPicture(sun));
    double lat, lon, wantLat, wantLon;
    CellOfDirection(sun[0], sun[1], sun[2], lat, lon);
    LibnovaSubSolarPoint(SceneJulianDayUt(s.year, s.month, s.day, s.hour), wantLat, wantLon);
    // Great-circle distance between the two points.
    const double c = std::sin(lat / kDeg) * std::sin(wantLat / kDeg) +
                     std::cos(lat / kDeg) * std::cos(wantLat / kDeg) * std::cos((lon - wantLon) / kDeg);
    EXPECT_LT(std::acos(std::clamp(c, -1.0, 1.0)) * kDeg, 2.0)
        << "drawn " << lat << ", " << lon << "; libnova " << wantLat << ", " << wantLon;
  }
}

}  // namespace

namespace {

std::vector<uint8_t> DiskPixels() {
  std::vector<uint8_t> v;
  const int R = globe.globeRadius;
  for (int i = -R; i <= R; ++i)
    for (int j = -R; j <= R; ++j) v.push_back(static_cast<uint8_t>(platform::GetPixel(projection.projCentreX + i, projection.projCentreY + j)));
  return v;
}

// A rotation step by 15 degrees after a trace shows what a fresh trace an hour (15 degrees of
// turn) later shows. They differ only where the two draw on purpose differently: the limb
// haze and darkening and the twilight and glint codes, which only the rotation step repaints,
// and the random fringes of snow and twilight.
TEST(EarthGlobe, RotationStepEqualsAFreshTrace) {
  const SeededRandom seeded;
  for (auto display : {spacetest::Display::kVga, spacetest::Display::kEga}) {
  DrawGlobe({1991, 1, 15, 11.0}, false, display);
  const int32_t before = globe.globeRotation;
  std::vector<uint8_t> codes(kGlobeCachePixels);
  for (int n = 0; n < kGlobeCachePixels; ++n) codes[n] = CacheCode(n);
  RotateGlobe(15);
  const std::vector<uint8_t> rotated = DiskPixels();

  state.timeTicks += 100;  // 15.04 degrees of turn: the traced column moves by exactly 15
  globe.globeNeedsTrace = true;
  TraceGlobe();
  ASSERT_EQ(globe.globeRotation, (before - 15 + 360) % 360);
  const std::vector<uint8_t> traced = DiskPixels();
  std::vector<uint8_t> codesAfter(kGlobeCachePixels);
  for (int n = 0; n < kGlobeCachePixels; ++n) codesAfter[n] = CacheCode(n);

  const int R = globe.globeRadius;
  int differing = 0, plainDiffering = 0, n = 0, k = 0;
  for (int i = -R; i <= R; ++i)
    for (int j = -R; j <= R; ++j, ++k) {
      const double b = j * screenLayer.pixelAspect;
      if (i * i + b * b > R * R) continue;
      const int code = codes[n], codeAfter = codesAfter[n];
      ++n;
      if (rotated[k] == traced[k]) continue;
      ++differing;
      // Surface, cloud or ice inside the limb darkening (0.7 R) and outside the snow latitudes.
      const int lat = globe.cellIndex[n - 1] / 360 - 90;
      const bool plain = code >= 4 && code <= 8 && codeAfter >= 4 && codeAfter <= 8 && i * i + b * b < (0.7 * R) * (0.7 * R) && lat >= -35 && lat <= 35;
      plainDiffering += plain;
    }
  EXPECT_EQ(plainDiffering, 0);
  // About 1,340 of the 13,273 pixels differ, all in those places (10 % of the disk).
  EXPECT_LT(differing, n / 8) << "of " << n << " disk pixels";
  }
}

}  // namespace

namespace {

int DiskPixelCount(int R, double aspect) {
  int n = 0;
  for (int i = -R; i <= R; ++i) {
    const int h = static_cast<int>(std::sqrt(double(R * R - i * i)) / aspect);
    for (int j = -h; j <= h; ++j) n += (j * aspect) * (j * aspect) <= R * R - i * i;
  }
  return n;
}

TEST(EarthGlobe, CachesHoldEveryCachedDiskAndLargerDisksBypassThem) {
  // Radius 79 (and the ring of a shaded disk of radius 77) fits on both screens.
  EXPECT_LE(DiskPixelCount(maxCachedRadius, 1.0), kGlobeCachePixels);
  EXPECT_LE(DiskPixelCount(maxCachedRadius, 1.366), kGlobeCachePixels);
  EXPECT_LE(DiskPixelCount(77 + 2, 1.0), kGlobeCachePixels);
  // A globe beyond the caches is traced on the screen only, and a rotation traces afresh.
  DrawGlobe({1991, 1, 15, 11.0}, false);
  DrawPlanetCloseUp(projection.projCentreX, projection.projCentreY, 200, 3);
  EXPECT_FALSE(globe.globeCacheValid);
  int drawn = 0;
  for (int x = 0; x < 640; ++x) drawn += platform::GetPixel(x, projection.projCentreY) != 0;
  EXPECT_GT(drawn, 300);  // the centre row, 400 pixels of disk
  globe.globeSteps = 9;
  RotateGlobe(15);
  EXPECT_EQ(globe.globeSteps, 0);  // traced, not rotated
}

TEST(EarthGlobe, RotationWithMoreChangesThanTheListHoldsTracesInstead) {
  DrawGlobe({1991, 7, 15, 11.0}, false);
  ASSERT_TRUE(globe.globeCacheValid);
  globe.globeSteps = 9;
  RotateGlobe(1);  // a small turn: a change list
  EXPECT_EQ(globe.globeSteps, 9);
  RotateGlobe(180);  // half a turn changes most of the day side: more than maxChanges
  EXPECT_EQ(globe.globeSteps, 0);
}

TEST(EarthGlobe, MapLookupsStayInsideTheMap) {
  StartScreen();
  struct Cell {
    int lat, col, wantLat, wantCol;
  };
  // Beyond +-80 the nearest row; columns wrap.
  const Cell cells[] = {{-90, -1, -80, 359}, {95, 360, 80, 0}, {0, -540, 0, 180}, {51, 180, 51, 180}};
  for (const Cell& c : cells) {
    popupMenus.cloudsOn = false;
    const uint8_t v = kEarthSurfaceMap[28800 + 360 * c.wantLat + c.wantCol];
    EXPECT_EQ(LandClass(c.lat, c.col), 5 + (v % 8) / 2) << c.lat << " " << c.col;
  }
  // A cloud cell shows cloud only with the clouds on.
  int cloudCell = 0;
  while (!(kEarthSurfaceMap[cloudCell] & 1) || (kEarthSurfaceMap[cloudCell] & 6) == 0) ++cloudCell;
  const int lat = cloudCell / 360 - 80, col = cloudCell % 360;
  popupMenus.cloudsOn = true;
  EXPECT_EQ(LandClass(lat, col), 4);
  popupMenus.cloudsOn = false;
  EXPECT_EQ(LandClass(lat, col), 5 + (kEarthSurfaceMap[cloudCell] & 6) / 2);
  // Seen from above either pole the trace meets the ice and the singular longitude.
  for (double viewLat : {90.0, -90.0}) {
    DrawGlobe({1991, 1, 15, 12.0}, false);
    LookFrom(0, viewLat);
    PrepareCloseUp(3, 5, kGlobeField);
    Draw(3);
    EXPECT_TRUE(globe.globeCacheValid);
  }
}

TEST(EarthGlobe, HomeSiteIsMarkedWhenItTurnsIntoView) {
  // At 11h the home site lies 15 degrees east of where it is at noon: an hour's turn (15
  // degrees) brings its cell under the pixel that showed the site's longitude - 15.
  DrawGlobe({1991, 7, 15, 11.0}, false);
  int marked = 0;
  for (int a = 0; a <= 30; a += 5) {
    RotateGlobe(static_cast<int16_t>(a));
    for (int i = -globe.globeRadius; i <= globe.globeRadius; ++i)
      for (int j = -globe.globeRadius; j <= globe.globeRadius; ++j) marked += platform::GetPixel(projection.projCentreX + i, projection.projCentreY + j) == 13;
  }
  EXPECT_GT(marked, 0);
}

}  // namespace

namespace {

// At 06h UT in March the Sun stands over the Bay of Bengal: the glint lies on the ocean
// around India and never on India itself, nor on any other land cell.
TEST(EarthGlobe, SunGlintOnlyOnWater) {
  const SeededRandom seeded;
  for (bool clouds : {false, true}) {
    SCOPED_TRACE(clouds ? "clouds" : "clear");
    diskscene::StartScreen();
    SetDate(1991, 3, 21, 6.0);
    LookFromAbove(SceneJulianDayUt(1991, 3, 21, 6.0), 15.0, 80.0);
    PrepareCloseUp(3, 5, kGlobeField);
    popupMenus.cloudsOn = clouds;
    Draw(3);
    ASSERT_TRUE(globe.globeCacheValid);
    int glint = 0, onLand = 0;
    for (int n = 0; n < kGlobeCachePixels; ++n) {
      if (CacheCode(n) != 13) continue;
      ++glint;
      const int index = globe.cellIndex[n];
      const int lat = index / 360 - 90, col = index % 360;
      const uint8_t v = kEarthSurfaceMap[28800 + 360 * lat + col];
      onLand += (v & 6) != 0 || (clouds && (v & 1));
    }
    EXPECT_GT(glint, 50);
    EXPECT_EQ(onLand, 0) << "of " << glint << " glint pixels";
    if (!clouds) ExpectGolden("globe_glint_india.png");
  }
}

}  // namespace
