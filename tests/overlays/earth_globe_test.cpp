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

void DrawGlobe(const GlobeScene& s, bool clouds) {
  StartScreen();
  SetDate(s.year, s.month, s.day, s.hour);
  LookFromAbove(SceneJulianDayUt(s.year, s.month, s.day, s.hour), 51.0, 0.0);
  PrepareCloseUp(3, 5, kGlobeField);
  cloudsOn = clouds;
  Draw(3);
}

struct GoldenCase {
  const char* golden;
  GlobeScene scene;
  bool clouds;
};

TEST(EarthGlobe, GoldenPictures) {
  const GoldenCase cases[] = {
      {"globe_noon_january.png", {1991, 1, 15, 12.0}, false},
      {"globe_noon_january_clouds.png", {1991, 1, 15, 12.0}, true},
      {"globe_noon_july.png", {1991, 7, 15, 12.0}, false},
      {"globe_terminator_january.png", {1991, 1, 15, 16.0}, false},
      {"globe_terminator_july_clouds.png", {1991, 7, 15, 20.25}, true},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    DrawGlobe(c.scene, c.clouds);
    EXPECT_EQ(globeRadius, 65);
    ExpectGolden(c.golden);
  }
}

}  // namespace

namespace {

// Latitude and longitude (degrees, east positive) of the map cell the drawing shows in the
// screen direction (x right, y down, z towards the viewer), through the trace's own rotation.
void CellOfDirection(double x, double y, double z, double& lat, double& lon) {
  const double n = std::sqrt(x * x + y * y + z * z);
  x /= n;
  y /= n;
  z /= n;
  const int R = globeRadius;  // the trace after a radius change prepares for R + 1: undo it
  const double k = (R + 1);
  const float* g = globeRot;
  const double X = (g[1] * x + g[2] * y + g[3] * z) * k, Y = (g[4] * x + g[5] * y + g[6] * z) * k,
               Z = (g[7] * x + g[8] * y + g[9] * z) * k;
  lat = -std::asin(std::clamp(Y / 128.0, -1.0, 1.0)) * kDeg;
  lon = Normalize360(globeRotation + std::atan2(X, Z) * kDeg) - 180.0;
}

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
  const int R = globeRadius;
  const double Rt = R + 1;  // the radius the trace after a change of radius lights
  const uint8_t night = reservedColour;
  auto at = [](int i, int j) { return platform::GetPixel(projCentreX + i, projCentreY + j); };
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
