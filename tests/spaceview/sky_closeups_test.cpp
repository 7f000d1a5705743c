// The Sun and Moon close-ups of the sky views on real dates: the Moon's phases with the maria
// where they are on the near side, the total solar eclipse of 11 July 1991 seen from Hawaii,
// the total lunar eclipse of 9 December 1992 and the transit of Venus of 8 June 2004 seen
// from the default site; and the guards of the disk and map addressing.
#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/lunar_map.h"
#include "spaceview/closeup_scene.h"
#include "state/angles.h"
#include "support/golden.h"

namespace {

using closeupscene::Aim;
using closeupscene::Compose;
using closeupscene::SetInstant;
using closeupscene::Step;

class CloseUps : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kVga, &error)) << error;
    skyscene::NightOf1991();
    ResetCloseUps();  // the sky colours and the disk state of an earlier scene
    skyCloseUps.eclipse = skyCloseUps.lunarEclipse = false;
    skyCloseUps.moonRadiusDrawn = 0;
    skyCloseUps.closeUpsAllowed = true;
    starRenderer.stripValid = false;
  }
};

// The square of side 2 half around (cx, cy) of the visible page, compared by colour.
::testing::AssertionResult SquareMatchesGolden(int cx, int cy, int half, const std::string& name) {
  const uint8_t* page = platform::VisiblePageIndices();
  std::vector<uint8_t> square;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x) square.push_back(page[y * 640 + x]);
  uint8_t palette[16][3];
  platform::CurrentRgbPalette(palette);
  return golden::MatchesGolden(square.data(), 2 * half, 2 * half, palette, golden::GoldenPath(name));
}

// Angular distance (degrees) between the Moon's topocentric place and the Sun.
double SunMoonSeparation() {
  double x = state.satX[0], y = state.satY[0], z = state.satZ[0];
  TopocentricCorrection(x, y, z);
  const double sx = -state.planetX[3], sy = -state.planetY[3], sz = -state.planetZ[3];
  const double c = (x * sx + y * sy + z * sz) / (std::sqrt(x * x + y * y + z * z) * std::sqrt(sx * sx + sy * sy + sz * sz));
  return std::acos(std::fmin(1.0, c)) * 57.29578;
}

// Distance (degrees) of the Moon's centre from the centre of the Earth's shadow, as the Moon
// drawing places the shadow: the elongation from the anti-Sun point and the latitude.
double ShadowDistance() {
  const double e = std::remainder((ArcTan2(state.satY[0], state.satX[0]) - ArcTan2(state.planetY[3], state.planetX[3])) * 57.29578, 360.0);
  const double beta = std::atan2(state.satZ[0], std::hypot(state.satX[0], state.satY[0])) * 57.29578;
  return std::hypot(e, beta);
}

// The minute of zone time in [from, to) at which f is least.
template <typename F>
int MinuteOfLeast(int year, int month, int day, int from, int to, int lat, int lon, F f) {
  int best = from;
  double least = 1e9;
  for (int m = from; m < to; ++m) {
    SetInstant(year, month, day, m, lat, lon);
    const double v = f();
    if (v < least) {
      least = v;
      best = m;
    }
  }
  return best;
}

struct MoonCase {
  const char* name;
  int year, month, day;
  double utMinutes;
  float fieldScale;
};

// Second half of 1991 (universal times of the phases from libnova): new Moon 9 August (about
// 14 hours before it is new, 9 degrees from the Sun), first quarter 18 July, full Moon 25 August, last quarter 3 August;
// each at magnifications 16 and 32 (the bar's 4X and 8X).
constexpr MoonCase kMoonCases[] = {
    {"moon_new_16x", 1991, 8, 9, 12 * 60, 8.0f},      {"moon_new_32x", 1991, 8, 9, 12 * 60, 4.0f},
    {"moon_first_16x", 1991, 7, 18, 12 * 60, 8.0f},   {"moon_first_32x", 1991, 7, 18, 12 * 60, 4.0f},
    {"moon_full_16x", 1991, 8, 25, 12 * 60, 8.0f},    {"moon_full_32x", 1991, 8, 25, 12 * 60, 4.0f},
    {"moon_last_16x", 1991, 8, 3, 12 * 60, 8.0f},     {"moon_last_32x", 1991, 8, 3, 12 * 60, 4.0f},
};

TEST_F(CloseUps, MoonPhasesOnRealDates) {
  for (const MoonCase& c : kMoonCases) {
    SCOPED_TRACE(c.name);
    SetInstant(c.year, c.month, c.day, c.utMinutes, 510, 0);
    Aim(10, c.fieldScale, false);
    Compose();
    EXPECT_GT(projection.moonRadiusPx, 10);
    EXPECT_FALSE(skyCloseUps.lunarEclipse);
    EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath(std::string(c.name) + ".png"));
  }
}

// The 640x350 screen: the disk is squeezed by the pixel aspect and shaded with the EGA greys.
TEST(CloseUpsEga, FirstQuarterMoonIn640x350) {
  std::string error;
  ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kEga, &error)) << error;
  skyscene::NightOf1991();
  ResetCloseUps();
  SetInstant(1991, 7, 18, 12 * 60, 510, 0);
  Aim(10, 4.0f, false);
  Compose();
  EXPECT_GT(projection.moonRadiusPx, 30);
  EXPECT_TRUE(SquareMatchesGolden(projection.moonScreenX, projection.moonScreenY, 60, "moon_first_32x_ega.png"));
}

// Greatest eclipse at 19.8 N, 155.5 W: about 17:28 UT (07:28 Hawaiian time, the zone of the
// date line there being UT - 10 h).
TEST_F(CloseUps, TotalSolarEclipseOf1991FromHawaii) {
  constexpr int kLat = 198, kLon = -1555, kZone = -10 * 60;
  const int minute = MinuteOfLeast(1991, 7, 11, 6 * 60 + 30, 8 * 60 + 30, kLat, kLon, SunMoonSeparation);
  const int ut = minute - kZone;
  std::printf("greatest overlap at %02d:%02d UT (published about 17:28 UT)\n", ut / 60, ut % 60);
  EXPECT_NEAR(ut, 17 * 60 + 28, 4);

  struct Shot {
    const char* name;
    int minute;
    bool total;
  };
  const Shot shots[] = {{"eclipse_1991_before", minute - 40, false},
                        {"eclipse_1991_mid", minute, true},
                        {"eclipse_1991_after", minute + 40, false}};
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    // Twenty ticks of 36 s each end at the minute of the picture.
    SetInstant(1991, 7, 11, s.minute - 12, kLat, kLon);
    Aim(11, 4.0f, true);
    Compose();
    for (int n = 0; n < 20; ++n) Step();
    EXPECT_TRUE(skyCloseUps.eclipse);
    EXPECT_TRUE(skyCloseUps.sunTracked);
    EXPECT_TRUE(SquareMatchesGolden(projection.projCentreX, projection.projCentreY, 150, std::string(s.name) + ".png"));
  }
}

// Mid-eclipse about 23:44 UT; the Moon drawn with the umbra at magnification 16 (4X) from 51 N, 0 E.
TEST_F(CloseUps, TotalLunarEclipseOf1992) {
  const int minute = MinuteOfLeast(1992, 12, 9, 22 * 60 + 30, 24 * 60, 510, 0, ShadowDistance);
  std::printf("shadow centre nearest at %02d:%02d UT (published about 23:44 UT)\n", minute / 60, minute % 60);
  EXPECT_NEAR(minute, 23 * 60 + 44, 6);
  SetInstant(1992, 12, 9, minute, 510, 0);
  Aim(10, 8.0f, false);
  Compose();
  EXPECT_TRUE(skyCloseUps.lunarEclipse);
  EXPECT_TRUE(SquareMatchesGolden(projection.moonScreenX, projection.moonScreenY, 60, "lunar_eclipse_1992.png"));
}

// The Moon's disk in the umbra: the fraction of its pixels in the umbra colours (11, 12, and 8
// of the umbra's rim) and the mean offset (pixels right, down) of those pixels from the disk's
// centre.
struct UmbraShare {
  double fraction = 0, dx = 0, dy = 0;
};
UmbraShare MeasureUmbra() {
  UmbraShare u;
  const int R = projection.moonRadiusPx, x0 = projection.moonScreenX, y0 = projection.moonScreenY;
  int all = 0, in = 0;
  for (int i = -R + 2; i <= R - 2; ++i)
    for (int j = -R + 2; j <= R - 2; ++j) {
      if (i * i + j * j > (R - 2) * (R - 2)) continue;
      ++all;
      const int c = platform::GetPixel(x0 + i, y0 + j);
      if (c != 11 && c != 12 && c != 8) continue;
      ++in;
      u.dx += i;
      u.dy += j;
    }
  u.fraction = static_cast<double>(in) / all;
  if (in > 0) {
    u.dx /= in;
    u.dy /= in;
  }
  return u;
}

// The part of a disk of radius r covered by a disk of radius rho whose centre is d away.
double CoveredFraction(double r, double rho, double d) {
  if (d >= r + rho) return 0.0;
  if (d <= rho - r) return 1.0;
  const double a = std::acos(std::clamp((d * d + r * r - rho * rho) / (2 * d * r), -1.0, 1.0));
  const double b = std::acos(std::clamp((d * d + rho * rho - r * r) / (2 * d * rho), -1.0, 1.0));
  const double area = r * r * (a - std::sin(2 * a) / 2) + rho * rho * (b - std::sin(2 * b) / 2);
  return area / (M_PI * r * r);
}

// libnova's Moon and Sun: the geocentric distance (degrees) of the Moon from the shadow's
// centre, the Moon's and the umbra's radii (Danjon's enlargement of the shadow by 1/50),
// and where the shadow's centre lies from the Moon (east, north in degrees).
void LibnovaUmbra(double jd, double& d, double& moonR, double& umbraR, double& east, double& north) {
  ln_equ_posn moon, sun;
  ln_get_lunar_equ_coords(jd, &moon);
  ln_get_solar_equ_coords(jd, &sun);
  const double km = ln_get_lunar_earth_dist(jd);
  const double au = ln_get_earth_solar_dist(jd);
  const double moonParallax = std::asin(6378.14 / km) * 57.29578;
  const double sunRadius = 959.63 / 3600.0 / au, sunParallax = 8.794 / 3600.0 / au;
  moonR = std::asin(1737.4 / km) * 57.29578;
  umbraR = 1.02 * (moonParallax - sunRadius + sunParallax);
  const double ra = sun.ra + 180.0, dec = -sun.dec;
  east = std::remainder(ra - moon.ra, 360.0) * std::cos(moon.dec / 57.29578);
  north = dec - moon.dec;
  d = std::hypot(east, north);
}

// Page 6's view of the eclipse (the Moon tracked at 16X, 51.5 N): before totality the umbra
// covers the Moon's eastern (left) part, at mid-eclipse all of it, a dark copper red with the
// maria barely darker, afterwards its western part; the share of the disk in the umbra follows
// libnova's geometry. The penumbra dims the disk an hour after totality.
TEST_F(CloseUps, LunarEclipseUmbraCrossesTheDisk) {
  struct Instant {
    int minute;  // UT from 9 December 0h
    const char* golden;
  };
  const Instant instants[] = {{22 * 60 + 30, nullptr}, {23 * 60, nullptr}, {23 * 60 + 44, "lunar_eclipse_1992_mid.png"},
                              {24 * 60 + 30, nullptr}, {25 * 60, "lunar_eclipse_1992_after.png"}};
  for (const Instant& t : instants) {
    SCOPED_TRACE(t.minute);
    ResetCloseUps();
    skyCloseUps.moonRadiusDrawn = 0;
    SetInstant(1992, 12, 9 + t.minute / 1440, t.minute % 1440, 515, 0);
    Aim(10, 2.0f, true);
    Compose();
    ASSERT_TRUE(skyCloseUps.lunarEclipse);
    ASSERT_GT(projection.moonRadiusPx, 60);
    const UmbraShare u = MeasureUmbra();
    double d, moonR, umbraR, east, north;
    LibnovaUmbra(2448965.5 + t.minute / 1440.0, d, moonR, umbraR, east, north);
    EXPECT_NEAR(u.fraction, CoveredFraction(moonR, umbraR, d), 0.1) << "libnova: " << d << " from the centre";
    if (u.fraction > 0.05 && u.fraction < 0.95) {
      // East is to the left in the sky view, north up: the umbra's pixels lie towards the
      // shadow's centre.
      EXPECT_GT(-u.dx * east, 0.0) << u.dx;
      EXPECT_GT(u.dy * -north, 0.0) << u.dy;
    }
    uint8_t palette[16][3];
    platform::CurrentRgbPalette(palette);
    for (int c : {11, 12}) {
      EXPECT_GT(palette[c][0], 2 * palette[c][1]) << "copper red, entry " << c;
      EXPECT_LT(palette[c][0] + palette[c][1] + palette[c][2], 180) << "dark, entry " << c;
    }
    if (t.golden) { EXPECT_TRUE(SquareMatchesGolden(projection.moonScreenX, projection.moonScreenY, 100, t.golden)); }
  }
  // At 02:00 the Moon is in the penumbra only: dimmer than at 03:30, out of the shadow.
  int brightest[2] = {};
  for (int k = 0; k < 2; ++k) {
    ResetCloseUps();
    skyCloseUps.moonRadiusDrawn = 0;
    SetInstant(1992, 12, 10, k == 0 ? 120 : 210, 515, 0);
    Aim(10, 2.0f, true);
    Compose();
    EXPECT_EQ(skyCloseUps.lunarEclipse, k == 0);
    EXPECT_EQ(MeasureUmbra().fraction, 0.0);
    const int R = projection.moonRadiusPx;
    for (int i = -R; i <= R; ++i)
      for (int j = -R; j <= R; ++j) brightest[k] += platform::GetPixel(projection.moonScreenX + i, projection.moonScreenY + j) == 6;
  }
  EXPECT_LT(brightest[0], brightest[1] / 2);
}

// The partial solar eclipse of 11 August 1999 from London (97 % at 10:20 UT) with the Moon
// tracked at 16X: the Sun's uncovered part is the Sun's colour, as first drawn and after it has
// moved under the Moon for 90 passes, and nothing of its old places stays on the screen.
TEST_F(CloseUps, SolarEclipseWithTheMoonTrackedLeavesNothingBehind) {
  SetInstant(1999, 8, 11, 10 * 60 + 5, 515, -1);
  Aim(10, 2.0f, true);
  Compose();
  ASSERT_TRUE(skyCloseUps.eclipse);
  const int startX = skyCloseUps.skySunX;
  for (int pass = 0; pass <= 90; ++pass) {
    if (pass > 0) Step();
    if (pass > 2 && pass != 90) continue;
    SCOPED_TRACE(pass);
    const int mx = projection.projCentreX, my = projection.projCentreY, mr = projection.moonRadiusPx;
    const int sx = skyCloseUps.skySunX, sy = skyCloseUps.skySunY, sr = movingDots.sunRadiusPxSky;
    int uncovered = 0, wrongSun = 0, wrongMoon = 0, leftBehind = 0;
    for (int y = 0; y < 450; ++y)
      for (int x = 0; x < 640; ++x) {
        const double dm = std::hypot(x - mx, y - my), ds = std::hypot(x - sx, y - sy);
        const int c = platform::GetPixel(x, y);
        if (dm <= mr - 2) {
          wrongMoon += c != 1;
        } else if (dm <= mr + 1) {
          continue;
        } else if (ds <= sr - 2) {
          ++uncovered;
          wrongSun += c != 9;
        } else if (ds >= sr + 1) {
          leftBehind += c == 1 || c == 9;
        }
      }
    EXPECT_GT(uncovered, 100);
    EXPECT_EQ(wrongSun, 0) << "of " << uncovered << " pixels of the uncovered Sun";
    EXPECT_EQ(wrongMoon, 0) << "pixels of the Moon's dark disk";
    EXPECT_EQ(leftBehind, 0);
    uint8_t palette[16][3];
    platform::CurrentRgbPalette(palette);
    EXPECT_EQ(palette[9][0], 255);
    EXPECT_EQ(palette[9][2], 203);
    if (pass == 90) {
      EXPECT_GT(skyCloseUps.skySunX - startX, 10) << "the Sun moved on";
      EXPECT_TRUE(SquareMatchesGolden(mx, my, 150, "eclipse_1999_moon_tracked.png"));
    }
  }
}

// Venus's disk on the Sun's, the Sun tracked at magnification 64 (16X), at 08:20 UT in the middle of the transit.
TEST_F(CloseUps, TransitOfVenus2004) {
  SetInstant(2004, 6, 8, 8 * 60 + 20, 510, 0);
  Aim(11, 2.0f, true);
  Compose();
  // The planets stand still between the ticks of this scene: the first pass draws Venus's
  // dot, and the next ones see it a pixel away from where it was, near the Sun.
  Step();
  ++projection.planetScreenX[2];
  for (int n = 0; n < 3; ++n) Step();
  EXPECT_GE(movingDots.planetTransit[2], 1);
  EXPECT_TRUE(SquareMatchesGolden(projection.projCentreX, projection.projCentreY, 100, "transit_venus_2004.png"));
  // Hours later the transit is over and Venus is a dot again.
  SetInstant(2004, 6, 8, 13 * 60, 510, 0);
  Aim(11, 2.0f, true);
  Compose();
  Step();
  ++projection.planetScreenX[2];
  for (int n = 0; n < 3; ++n) Step();
  EXPECT_LT(movingDots.planetTransit[2], 1);
}

// The Moon moved across the stars row by row for an hour: where it was, the saved sky is
// back (no trail of its disk), and it is drawn whole where it is.
TEST_F(CloseUps, MoonMovesOverTheSkyWithoutTrail) {
  SetInstant(1991, 8, 20, 18 * 60, 510, 0);
  Aim(10, 4.0f, false);
  Compose();
  const int x0 = projection.moonScreenX;
  for (int n = 0; n < 100; ++n) Step();
  EXPECT_LT(projection.moonScreenX, x0 - 30);  // eastwards, to the left
  EXPECT_TRUE(SquareMatchesGolden(320, 229, 150, "moon_moved_32x.png"));
}

// Pixels of the ring's colour in the annulus of the Sun's ring around the screen centre.
int RingPixels() {
  const uint8_t* page = platform::VisiblePageIndices();
  int n = 0;
  for (int y = 0; y < 456; ++y)
    for (int x = 0; x < 640; ++x) {
      const double d = std::hypot(x - projection.projCentreX, y - projection.projCentreY);
      if (d >= 141 && d <= 159 && page[y * 640 + x] == 3) ++n;
    }
  return n;
}

// The ring of ticks around the Sun at the standard field is drawn with the Sun, and a view
// aimed away from the Sun (at the full Moon) has none: no ring of the earlier view is
// "erased" into the new one.
TEST_F(CloseUps, SunRingComesAndGoesWithTheSun) {
  SetInstant(1991, 1, 1, 12 * 60, 510, 0);
  Aim(11, 64.0f, false);
  Compose();
  EXPECT_GT(RingPixels(), 300);
  Aim(10, 64.0f, false);
  Compose();
  for (int n = 0; n < 3; ++n) Step();
  EXPECT_LT(RingPixels(), 30);
}

// Every magnification and every offset the Moon drawing can pass stays inside the map, and
// the maria are where the near side has them: Mare Crisium right of the centre, Mare Imbrium
// upper left, the southern highlands bright.
TEST(LunarMap, AddressingStaysInsideAndTheMariaAreInPlace) {
  for (int32_t m : {0, 1, 3, 4, 5, 8, 16, 20, 26, 32, 48, 64, 100, 1000})
    for (int r = -300; r <= 300; r += 7)
      for (int c = -300; c <= 400; c += 11) {
        const int v = LunarMapValue(r, c, m);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
      }
  // Map row r = horizontal position (-90 left limb), column c = vertical position from the
  // northern limb, at the full resolution of magnification 64.
  EXPECT_EQ(LunarMapValue(74, 64, 64), 1);   // Mare Crisium, 17 N 59 E
  EXPECT_EQ(LunarMapValue(-21, 41, 64), 1);  // Mare Imbrium, 33 N 16 W
  EXPECT_EQ(LunarMapValue(-95, 10, 64), 0);  // beyond the left limb, near the pole
  EXPECT_EQ(LunarMapValue(0, 181, 64), 0);   // the padding columns
  int bright = 0;
  for (int r = -30; r <= 30; ++r) bright += LunarMapValue(r, 160, 64) >= 2;
  EXPECT_GT(bright, 50);                      // the southern highlands
}

// Disks at negative and far-off centres: nothing is indexed outside the tables, the buffer or
// the screen, and the screen stays as it was.
TEST_F(CloseUps, DisksOffTheScreenTouchNothing) {
  platform::ClearDevice();
  const int16_t far = 30000;
  struct Centre {
    int x, y;
  };
  for (const Centre c : {Centre{-1, -1}, Centre{-300, 100}, Centre{100, -300}, Centre{far, far}, Centre{-far, -far},
                         Centre{639, 479}, Centre{700, 200}}) {
    SaveOrRestoreSquare(c.x, c.y, 90, true);
    SaveOrRestoreSquare(c.x, c.y, 500, false);
    int16_t ox = static_cast<int16_t>(c.x - 5), oy = static_cast<int16_t>(c.y - 3);
    MoveDisk(c.x, c.y, ox, oy, 60, 0, 9, true);
    SaveUnderDisk(c.x, c.y);
  }
  projection.moonRadiusPx = 40;
  state.magnification = 64;
  DrawMoon(-far, -far);
  DrawMoon(far, far);
  const uint8_t* page = platform::VisiblePageIndices();
  int set = 0;
  for (int i = 0; i < 640 * 480; ++i) set += page[i] != 0;
  // Only the disks whose centres lie on the screen's corner or edge may leave pixels.
  EXPECT_LT(set, 640 * 480 / 4);
}

// A zero Sun radius, a Moon no larger than the Sun and a zero random range never divide by
// zero; the corona is then the Sun's own disk.
TEST_F(CloseUps, CoronaAndDarknessWithDegenerateRadii) {
  struct Radii {
    int sun, moon;
  };
  for (const Radii r : {Radii{0, 0}, Radii{1, 1}, Radii{10, 9}, Radii{10, 10}, Radii{10, 11}}) {
    movingDots.sunRadiusPxSky = static_cast<int16_t>(r.sun);
    projection.moonRadiusPx = static_cast<uint8_t>(r.moon);
    Corona();
    SkyDarkness(6);
  }
  int red = 0, green = 0, blue = 0;
  platform::GetColourRegister(7, red, green, blue);
  EXPECT_EQ(red, 60);  // level 6: the normal brightest star grey
}

// The elongation is reduced before the shadow is placed: a full Moon just past the wrap of
// the longitudes (Moon at 359.9 degrees, anti-Sun point at 0.1) is still in the shadow.
TEST_F(CloseUps, EclipseFoundAcrossTheWrapOfLongitude) {
  SetInstant(1992, 12, 9, 23 * 60 + 44, 510, 0);
  const double earthLon = 0.1 / 57.29578, moonLon = 359.9 / 57.29578;
  const double rE = std::hypot(state.planetX[3], state.planetY[3]);
  const double rM = std::hypot(state.satX[0], state.satY[0]);
  state.planetX[3] = rE * std::cos(earthLon);
  state.planetY[3] = rE * std::sin(earthLon);
  state.satX[0] = rM * std::cos(moonLon);
  state.satY[0] = rM * std::sin(moonLon);
  state.satZ[0] = 0.0;
  Aim(10, 8.0f, false);
  Compose();
  EXPECT_TRUE(skyCloseUps.lunarEclipse);
}

}  // namespace
