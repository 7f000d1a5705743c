// Planet close-ups drawn directly from a set-up view: phases against libnova's illuminated
// fraction, Saturn's ring opening against an independent pole computation, golden pictures,
// and the bounds of the small-disk tables.
#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <cmath>

#include "overlays/disk_scene.h"

using namespace diskscene;

namespace {

struct PhaseCase {
  const char* golden;
  int planet, year, month, day;
  float fieldScale;
};

// Crescent and gibbous Venus around its 1991 inferior conjunction, and Mercury in January.
const PhaseCase kPhases[] = {
    {"disk_venus_crescent_1991.png", 2, 1991, 8, 1, 0.0625f},
    {"disk_venus_gibbous_1991.png", 2, 1991, 3, 1, 0.015625f},
    {"disk_mercury_1991.png", 1, 1991, 1, 20, 0.0078125f},
};

double LibnovaIlluminatedFraction(int planet, double jd) {
  return planet == 1 ? ln_get_mercury_disk(jd) : ln_get_venus_disk(jd);
}

TEST(PlanetDisks, PhaseMatchesIlluminatedFractionAndGolden) {
  const SeededRandom seeded;
  for (const PhaseCase& c : kPhases) {
    SCOPED_TRACE(c.golden);
    StartScreen();
    SetDate(c.year, c.month, c.day);
    LookFromEarth(c.planet);
    PrepareCloseUp(c.planet, 4, c.fieldScale);
    ASSERT_GE(globe.globeRadius, 20);
    Draw(c.planet);
    const DiskCount n = CountDisk(globe.globeRadius, screenLayer.reservedColour);
    const double drawn = static_cast<double>(n.lit) / n.all;
    const double want = LibnovaIlluminatedFraction(c.planet, SceneJulianDayUt(c.year, c.month, c.day, 0));
    // The lit part of a sphere's disk has the area fraction of the illuminated fraction; the
    // crescent is widened a little when seen from near the orbit plane with the Sun behind.
    EXPECT_NEAR(drawn, want, 0.04) << "radius " << globe.globeRadius;
    ExpectGolden(c.golden);
  }
}

// Venus 6 % lit and Mercury seen as a crescent: the night side of the disk is drawn, and dark
// on both screens (the 640x480 one showed it light blue).
TEST(PlanetDisks, NightSideIsDarkOnBothDisplays) {
  const SeededRandom seeded;
  struct Case {
    int planet, year, month, day;
    float fieldScale;
  };
  const Case cases[] = {{2, 1991, 8, 10, 0.0625f}, {1, 1991, 9, 1, 0.0078125f}};
  for (auto display : {spacetest::Display::kVga, spacetest::Display::kEga}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "planet " << c.planet << (display == spacetest::Display::kEga ? " ega" : " vga"));
      diskscene::StartScreen(display);
      SetDate(c.year, c.month, c.day);
      LookFromEarth(c.planet);
      PrepareCloseUp(c.planet, 4, c.fieldScale);
      ASSERT_GE(globe.globeRadius, 8);
      Draw(c.planet);
      const DiskCount n = CountDisk(globe.globeRadius, screenLayer.reservedColour);
      ASSERT_GT(n.all - n.lit, n.all / 4) << "the night side covers much of the disk";
      uint8_t rgb[16][3];
      platform::CurrentRgbPalette(rgb);
      const uint8_t* night = rgb[screenLayer.reservedColour];
      EXPECT_LT(night[0] + night[1] + night[2], 30);
    }
  }
}

}  // namespace

namespace {

// Sine of the Earth's latitude over Saturn's ring plane from libnova's geocentric Saturn and
// the IAU pole of Saturn (RA 40.589, Dec 83.537 degrees, J2000).
double LibnovaRingOpening(double jd) {
  ln_equ_posn saturn;
  ln_get_saturn_equ_coords(jd, &saturn);
  const double ra = saturn.ra / kDeg, dec = saturn.dec / kDeg;
  const double pra = 40.589 / kDeg, pdec = 83.537 / kDeg;
  // The unit vector from Saturn to the Earth is minus the geocentric direction (equinox of
  // date versus J2000 differs by the precession, a few hundredths at most here).
  const double ex = -std::cos(dec) * std::cos(ra), ey = -std::cos(dec) * std::sin(ra), ez = -std::sin(dec);
  const double px = std::cos(pdec) * std::cos(pra), py = std::cos(pdec) * std::sin(pra), pz = std::sin(pdec);
  return ex * px + ey * py + ez * pz;
}

struct SaturnCase {
  const char* golden;
  int year, month, day;
};

TEST(PlanetDisks, SaturnRingOpeningMatchesPoleAndGolden) {
  // Widely open in 1991; edge-on at the Earth's crossing of the ring plane on 22 May 1995.
  const SeededRandom seeded;
  const SaturnCase cases[] = {{"disk_saturn_1991.png", 1991, 1, 1}, {"disk_saturn_1995_crossing.png", 1995, 5, 22}};
  for (const SaturnCase& c : cases) {
    SCOPED_TRACE(c.golden);
    StartScreen();
    SetDate(c.year, c.month, c.day);
    LookFromEarth(6);
    PrepareCloseUp(6, 4, 0.03125f);
    Draw(6);
    const double want = LibnovaRingOpening(SceneJulianDayUt(c.year, c.month, c.day, 0));
    EXPECT_NEAR(planetDisks.ringOpening, want, 0.03);
    ExpectGolden(c.golden);
  }
}

// Seen from well off the Sun's line (the Sun to the left of the viewer), the planet's shadow
// falls across the rings behind the body.
TEST(PlanetDisks, SaturnShadowOnTheRings) {
  const SeededRandom seeded;
  StartScreen();
  SetDate(1991, 1, 1);
  const double sunward = std::atan2(-state.planetY[6], -state.planetX[6]) * kDeg;
  LookFrom(sunward + 60.0, 25.0);
  PrepareCloseUp(6, 3, 1.0f / 1024.0f);
  Draw(6);
  int shadow = 0;
  for (int y = 0; y < 457; ++y)
    for (int x = 0; x < 640; ++x) shadow += platform::GetPixel(x, y) == 12;
  EXPECT_GT(shadow, 200);
  ExpectGolden("disk_saturn_shadow_on_rings.png");
}

}  // namespace

namespace {

// Pixels of colour other than 0 around (x, y), and the largest distance of one from it.
int FarthestDrawn(int x, int y, int& count) {
  int far = 0;
  count = 0;
  for (int i = -12; i <= 12; ++i)
    for (int j = -12; j <= 12; ++j)
      if (platform::GetPixel(x + i, y + j) != 0) {
        ++count;
        far = std::max(far, std::max(std::abs(i), std::abs(j)));
      }
  return far;
}

TEST(PlanetDisks, SmallDiskStaysWithinItsTables) {
  for (auto display : {spacetest::Display::kVga, spacetest::Display::kEga}) {
    struct Case {
      int r, wantFarthest;
    };
    // Radius 1 is one pixel; 4 on the 350-line screen reads the root of a negative offset
    // without care; above 7 the tables end and the disk is drawn at 7.
    const Case cases[] = {{1, 0}, {4, 3}, {7, 6}, {12, 6}};
    for (const Case& c : cases) {
      spacetest::StartScreen(display);
      screenLayer.sunDirSin = 1.0f;
      globe.sunDirCos = 0.0;
      int count;
      SmallDisk(320, 160, static_cast<int16_t>(c.r), 9, 3);
      EXPECT_EQ(FarthestDrawn(320, 160, count), c.wantFarthest) << "radius " << c.r;
      if (c.r == 1) {
        EXPECT_EQ(platform::GetPixel(320, 160), 9);
      }
    }
  }
}

TEST(PlanetDisks, SavedDiskBackgroundComesBackForTheLargestMoon) {
  for (auto display : {spacetest::Display::kVga, spacetest::Display::kEga}) {
    spacetest::StartScreen(display);
    for (int x = 300; x < 340; ++x)
      for (int y = 140; y < 180; ++y) platform::PutPixel(x, y, (x * 7 + y * 3) % 16);
    std::vector<int> before;
    for (int x = 300; x < 340; ++x)
      for (int y = 140; y < 180; ++y) before.push_back(platform::GetPixel(x, y));
    planetDisks.satelliteDiscRadius[1] = kSmallDiskMaxRadius;  // the Moon on the magnified globe
    SaveSmallDisk(320, 160, 1, 1);
    SmallDisk(320, 160, kSmallDiskMaxRadius, 3, 3);
    RestoreSmallDisk(320, 160, 1);
    std::vector<int> after;
    for (int x = 300; x < 340; ++x)
      for (int y = 140; y < 180; ++y) after.push_back(platform::GetPixel(x, y));
    EXPECT_EQ(after, before);
  }
}

// Drawn again at the same radius and lighting, a shaded disk keeps the pixels whose code is
// unchanged: a pixel painted over away from the speckled terminator stays as painted.
TEST(PlanetDisks, ShadedDiskRedrawWritesOnlyChangedPixels) {
  StartScreen();
  SetDate(1991, 3, 1);
  LookFromEarth(2);
  PrepareCloseUp(2, 4, 0.015625f);
  Draw(2);
  const int x = projection.projCentreX + globe.globeRadius / 2, y = projection.projCentreY;
  const int lit = platform::GetPixel(x, y);
  platform::PutPixel(x, y, 14);
  ShadedDisk(screenLayer.colourRows[0][2]);
  EXPECT_EQ(platform::GetPixel(x, y), 14);
  globe.globeNeedsTrace = true;
  ShadedDisk(screenLayer.colourRows[0][2]);
  EXPECT_EQ(platform::GetPixel(x, y), lit);
}

}  // namespace

namespace {

// Twice a day the close-up takes the Sun's new direction and shows the new phase; with the
// lighting unchanged nothing on the screen changes.
TEST(PlanetDisks, LightingFollowsThePlanetAndRedrawsOnlyWhenTheTerminatorMoves) {
  StartScreen();
  SetDate(1991, 3, 1);
  LookFromEarth(2);
  PrepareCloseUp(2, 3, 1.0f / 4096.0f);  // magnified beyond 8000: the lighting is kept current
  ASSERT_GE(globe.globeRadius, 20);
  Draw(2);
  const DiskCount before = CountDisk(globe.globeRadius, screenLayer.reservedColour);
  // The same place: the lighting is unchanged and no pixel is written.
  const int x = projection.projCentreX, y = projection.projCentreY;
  const int kept = platform::GetPixel(x, y);
  platform::PutPixel(x, y, 14);
  UpdatePlanetLighting();
  EXPECT_EQ(platform::GetPixel(x, y), 14);
  platform::PutPixel(x, y, kept);
  // Venus 40 degrees further on its orbit: the phase seen from the same direction changes.
  const double t = 40.0 / kDeg, px = state.planetX[2], py = state.planetY[2];
  state.planetX[2] = px * std::cos(t) - py * std::sin(t);
  state.planetY[2] = px * std::sin(t) + py * std::cos(t);
  UpdatePlanetLighting();
  const DiskCount after = CountDisk(globe.globeRadius, screenLayer.reservedColour);
  EXPECT_GT(std::abs(after.lit - before.lit), before.all / 10);
  EXPECT_NEAR(globe.helioLonDeg, Normalize360(ArcTan2(py, px) * kDeg + 40.0), 1e-6);
}

// Seen from above a pole, a line points to the Sun; drawn twice it is gone.
TEST(PlanetDisks, SunPointerDrawnTwiceLeavesNothing) {
  StartScreen();
  SetDate(1991, 3, 1);
  LookFrom(0, 90);
  PrepareCloseUp(2, 3, 1.0f / 4096.0f);
  screenLayer.sunDirSin = 0.6f;
  globe.sunDirCos = 0.8;
  DrawSunPointer();
  EXPECT_GT(spacetest::CountPixels(-1), 30);
  DrawSunPointer();
  EXPECT_EQ(spacetest::CountPixels(-1), 0);
}

}  // namespace
