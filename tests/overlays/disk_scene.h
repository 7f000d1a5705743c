// A planet close-up set up as the planet view leaves it before it calls DrawPlanetCloseUp:
// the date and the planets, the view direction, the tilted matrix of the planet's pole, the
// Sun's direction and the palette; plus the independent references the tests compare with.
#pragma once

#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "overlays/earth_globe.h"
#include "overlays/planet_disks.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/png_image.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "spaceview/space_fixture.h"
#include "state/angles.h"
#include "state/state.h"
#include "support/golden.h"

namespace diskscene {

constexpr double kDeg = 57.29578;
// Pole tilt and node of each planet's equator over the ecliptic (degrees), 1..9.
constexpr float kPoleTilt[10] = {0, -7.1f, -178.7f, 0, -26.7f, -2.2f, -28.05f, -97.8f, -29.5f, -111.3f};
constexpr float kPoleNode[10] = {0, 48.3f, 302.1f, 0, 82.8f, 337.7f, 169.4f, 167.6f, 41.1f, 225.2f};

// The date (0h plus `hour` UT at the Greenwich home site) and the planets for it.
inline void SetDate(int year, int month, int day, double hour = 0.0) {
  SimulationState& s = state;
  s.baseYear = year;
  s.yearOffset = 0;
  s.month = static_cast<uint16_t>(month);
  s.day = static_cast<uint16_t>(day);
  s.siteLatitude = 510;
  s.siteLongitude = 0;
  s.daylightSaving = 0;
  SetYearTable(static_cast<int16_t>(year));
  s.ticksPerDay = 2400;
  s.timeTicks = (1000000000 / 2400) * 2400 + static_cast<int32_t>(std::nearbyint(hour * 100.0));
  s.dayFraction = hour / 24.0;
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
}

// The random generator seeded alike at every trace while it lives, as in headless runs.
struct SeededRandom {
  platform::PlatformOptions saved = platform::Options();
  SeededRandom() {
    platform::PlatformOptions o = saved;
    o.seedGiven = true;
    o.seed = 1991;
    platform::InitPlatform(o);
  }
  ~SeededRandom() { platform::InitPlatform(saved); }
};

// A fresh screen with the close-up at its centre, (320, 229) or (320, 164).
inline void StartScreen(spacetest::Display display = spacetest::Display::kVga) {
  spacetest::StartScreen(display);
  platform::SeedRandom(1991);
  InitGlobeRenderer();
  popupMenus.cloudsOn = false;
  globe.globeNeedsTrace = true;
  globe.lastGlobeRadius = 0;
}

// The view direction (degrees, ecliptic): the direction from the planet to the viewer.
inline void LookFrom(double lon, double lat) { spacetest::SetViewDirection(static_cast<float>(lat), static_cast<float>(Normalize360(lon))); }

// The direction from planet p to the Earth, as the sky view from the Earth sees it.
inline void LookFromEarth(int p) {
  const double dx = state.planetX[3] - state.planetX[p], dy = state.planetY[3] - state.planetY[p],
               dz = state.planetZ[3] - state.planetZ[p];
  LookFrom(std::atan2(dy, dx) * kDeg, std::atan2(dz, std::hypot(dx, dy)) * kDeg);
}

// What the planet view sets before the close-up: lighting, the pole's matrix, colours.
inline void PrepareCloseUp(int p, int viewMode, float fieldScale) {
  SimulationState& s = state;
  s.viewMode = static_cast<uint8_t>(viewMode);
  s.planetMode = true;
  s.skyMode = viewMode == 2 || viewMode == 4;
  s.globeMode = viewMode == 5;
  s.selectedPlanet = static_cast<uint8_t>(p);
  spacetest::SetFieldScale(fieldScale);
  globe.helioLonDeg = ArcTan2(s.planetY[p], s.planetX[p]) * kDeg;
  const double a = (globe.helioLonDeg - s.centreLon) / kDeg;
  screenLayer.sunDirSin = static_cast<float>(-std::cos(a + 0.0001));
  globe.sunDirCos = std::sin(a);
  if (p == 3)
    BuildTiltedMatrix(-23.45, 180);
  else
    BuildTiltedMatrix(kPoleTilt[p], kPoleNode[p]);
  UpdateGlobeRadius(static_cast<uint8_t>(p));
  projection.selectedRadiusPx = globe.globeRadius;
  screenLayer.reservedColour = globe.globeRadius >= 3 ? 11 : 0;
  screenLayer.topColour = 15;
  ApplyPaletteScheme(p >= 3 ? p : (p == 1 ? kMercuryScheme : 1));
  platform::SetViewPort(0, 0, 639, ScreenBottom() - 23, true);
  globe.globeNeedsTrace = true;
}

inline void Draw(int p) { DrawPlanetCloseUp(projection.projCentreX, projection.projCentreY, globe.globeRadius, p); }

// Compares the screen with tests/fixtures/golden/<name>; the actual picture goes to the
// test output directory, and becomes the golden image with LUMEN_UPDATE_GOLDEN=1.
inline void ExpectGolden(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path actual = fs::path(LUMEN_TEST_OUTPUT_DIR) / name;
  fs::create_directories(actual.parent_path());
  std::string error;
  ASSERT_TRUE(platform::WriteScreenPng(actual.string(), &error)) << error;
  const char* update = std::getenv("LUMEN_UPDATE_GOLDEN");
  const std::string expected = golden::GoldenPath(name);
  if (update && *update == '1') fs::copy_file(actual, expected, fs::copy_options::overwrite_existing);
  EXPECT_MATCHES_GOLDEN(actual.string(), expected);
}

// Julian day (UT) of the scene's instant.
inline double SceneJulianDayUt(int year, int month, int day, double hour) {
  ln_date d{year, month, day, static_cast<int>(hour), static_cast<int>((hour - std::floor(hour)) * 60.0), 0.0};
  return ln_get_julian_day(&d);
}

// Latitude and longitude (degrees, east positive) of the map cell the drawing shows in the
// screen direction (x right, y down, z towards the viewer), through the trace's own rotation.
inline void CellOfDirection(double x, double y, double z, double& lat, double& lon) {
  const double n = std::sqrt(x * x + y * y + z * z);
  x /= n;
  y /= n;
  z /= n;
  const int R = globe.globeRadius;  // the trace after a radius change prepares for R + 1: undo it
  const double k = (R + 1);
  const float* g = globe.globeRot;
  const double X = (g[1] * x + g[2] * y + g[3] * z) * k, Y = (g[4] * x + g[5] * y + g[6] * z) * k,
               Z = (g[7] * x + g[8] * y + g[9] * z) * k;
  lat = -std::asin(std::clamp(Y / 128.0, -1.0, 1.0)) * kDeg;
  lon = Normalize360(globe.globeRotation + std::atan2(X, Z) * kDeg) - 180.0;
}

// Screen pixels of the drawn disk around (cx, cy) of radius r: counts of lit and of all.
struct DiskCount {
  int lit = 0, all = 0;
};
inline DiskCount CountDisk(int r, int night) {
  DiskCount c;
  for (int i = -r; i <= r; ++i)
    for (int j = -r; j <= r; ++j) {
      if (i * i + j * j * screenLayer.pixelAspect * screenLayer.pixelAspect > r * r) continue;
      const int v = platform::GetPixel(projection.projCentreX + i, projection.projCentreY + j);
      ++c.all;
      if (v != night && v != 0) ++c.lit;
    }
  return c;
}

}  // namespace diskscene
