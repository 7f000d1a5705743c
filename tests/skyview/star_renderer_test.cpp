#include "skyview/star_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/state.h"
#include "skyview/catalogs.h"

namespace {

TEST(StarTables, BinaryAnglesMatchTheLibrarySineAndCosine) {
  double worst = 0.0;
  for (int v = 0; v < 65536; v += 37) {
    const double a = v * 6.283185307179586 / 65536.0;
    const uint8_t h = v >> 8, l = v & 255;
    worst = std::fmax(worst, std::fabs(BinarySin(h, l) - std::sin(a)));
    worst = std::fmax(worst, std::fabs(BinaryCos(h, l) - std::cos(a)));
  }
  EXPECT_LT(worst, 2e-6);
}

TEST(StarBrightness, LimitsAndStepsByMagnification) {
  const struct {
    int32_t m;
    int limit, steps;
  } cases[] = {{1, 45, 0}, {2, 50, 0}, {3, 55, 1}, {4, 60, 1}, {5, 65, 2},  {8, 80, 2},
               {9, 70, 3}, {32, 70, 3}, {33, 70, 4}, {128, 70, 4}, {129, 70, 5}, {4096, 70, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(LimitingMagnitude(c.m), c.limit) << c.m;
    EXPECT_EQ(BrightnessSteps(c.m), c.steps) << c.m;
  }
}

TEST(StarBrightness, PlainScaleClasses) {
  const struct {
    int f;
    uint8_t centre, neighbour;
    bool plus;
  } cases[] = {{-60, 4, 3, true}, {-11, 4, 3, true}, {-10, 3, 3, true}, {-1, 3, 3, true},
               {0, 4, 4, false},  {9, 4, 4, false},  {10, 4, 3, false}, {19, 4, 3, false},
               {20, 4, 0, false}, {29, 4, 0, false}, {30, 3, 0, false}, {39, 3, 0, false},
               {40, 2, 0, false}, {70, 2, 0, false}};
  for (const auto& c : cases) {
    const StarShape s = PlainStarShape(c.f, false);
    EXPECT_EQ(s.centre, c.centre) << c.f;
    EXPECT_EQ(s.neighbour, c.neighbour) << c.f;
    EXPECT_EQ(s.plus, c.plus) << c.f;
  }
  EXPECT_EQ(PlainStarShape(55, true).centre, 3);
}

TEST(StarBrightness, ColouredAndStripScales) {
  const struct {
    int f;
    uint8_t coloured, strip;
  } cases[] = {{-50, 7, 4}, {10, 7, 4}, {11, 6, 4}, {20, 6, 4}, {21, 5, 3}, {30, 5, 3},
               {31, 4, 3},  {40, 4, 3}, {41, 3, 2}, {55, 3, 2}, {56, 2, 2}, {70, 2, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColouredStarColour(c.f), c.coloured) << c.f;
    EXPECT_EQ(PlainStripColour(c.f), c.strip) << c.f;
  }
}

// Any centre and any pan keep the band inside the latitude index.
TEST(SkyBandTest, BandStaysOnTheSphere) {
  int north, south;
  SkyBand(0.0, 2, 0, north, south);
  EXPECT_EQ(north, 20);  // Round(40 / 2 + 0.5): the tie goes to the even 20
  EXPECT_EQ(south, -20);
  for (double lat = -90.0; lat <= 90.0; lat += 15.0) {
    for (int pan : {-100000, -500, 0, 500, 100000}) {
      for (int32_t m : {1, 2, 32, 4096}) {
        SkyBand(lat, m, pan, north, south);
        EXPECT_GE(north, -90);
        EXPECT_LE(north, 90);
        EXPECT_GE(south, -90);
        EXPECT_LE(south, 90);
      }
    }
  }
}

}  // namespace

// ---- Drawing, with a few hand-made catalog records -------------------------------------

#include <cstring>
#include <vector>

#include "skyview/sky_scene.h"

namespace {

class StarDrawing : public ::testing::Test {
 protected:
  std::vector<uint8_t> stars, deep;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kEga, &error)) << error;
    skyscene::NightOf1991();
    screenLayer.rgbColours = false;  // the plain scale: pairs and pluses
    screenLayer.paletteScheme = 1;
  }
  void TearDown() override {
    // Later tests load the real catalogs again through StartSky.
    catalogs.starCount = catalogs.deepSkyCount = 0;
  }
  // A star at the ecliptic direction of the view centre (precession removed) offset by
  // dLon, dLat degrees.
  void AddStar(int magnitude, int label, double dLon = 0.0, double dLat = 0.0) {
    const double lon = std::fmod(state.centreLon - 180.0 - PrecessionSinceJ2000() + dLon + 720.0, 360.0);
    const double lat = -state.centreLat + dLat;
    const long l = std::lrint(lon * 65536.0 / 360.0) & 0xFFFF;
    const long b = std::lrint((lat < 0 ? lat + 360.0 : lat) * 65536.0 / 360.0) & 0xFFFF;
    const uint8_t rec[7] = {uint8_t(l >> 8), uint8_t(l), uint8_t(b >> 8), uint8_t(int8_t(magnitude)),
                            uint8_t(b), 0, uint8_t(label)};
    stars.insert(stars.end(), rec, rec + 7);
    Install();
  }
  void AddDeepSky(int cls, int shape, int number) {
    const double lon = std::fmod(state.centreLon - 180.0 - PrecessionSinceJ2000() + 720.0, 360.0);
    const double lat = -state.centreLat;
    const long l = std::lrint(lon * 65536.0 / 360.0) & 0xFFFF;
    const long b = std::lrint((lat < 0 ? lat + 360.0 : lat) * 65536.0 / 360.0) & 0xFFFF;
    const uint8_t rec[6] = {uint8_t(b >> 8), uint8_t(b), uint8_t(l >> 8), uint8_t(l),
                            uint8_t(shape * 16 + cls), uint8_t(number)};
    deep.insert(deep.end(), rec, rec + 6);
    Install();
  }
  void Install() {
    catalogs.starRecords = stars.data();
    catalogs.starCount = static_cast<uint16_t>(stars.size() / 7);
    catalogs.deepSkyRecords = deep.data();
    catalogs.deepSkyCount = static_cast<uint16_t>(deep.size() / 6);
    // Every band round the centre's latitude holds every record: the tests put them
    // all near it. North of it the index points at the first record, south of it at
    // the last.
    const int centre = static_cast<int>(std::floor(-state.centreLat)) + 90;
    for (int j = 0; j < kIndexEntries; ++j) {
      catalogs.starIndex[j] = j > centre ? 1 : std::max<uint16_t>(1, catalogs.starCount);
      catalogs.deepSkyIndex[j] = j > centre ? 1 : std::max<uint16_t>(1, catalogs.deepSkyCount);
    }
  }
  static std::vector<uint8_t> Screen() {
    const uint8_t* p = platform::VisiblePageIndices();
    return std::vector<uint8_t>(p, p + platform::kScreenWidth * platform::ScreenHeight());
  }
  static void ClearView() {
    platform::SetViewPort(0, 0, 639, ScreenBottom(), true);
    platform::ClearViewPort();
  }
  // The one pixel a lone star sets first, or (-1, -1).
  static void FindStar(int& x, int& y) {
    const std::vector<uint8_t> s = Screen();
    for (size_t k = 0; k < s.size(); ++k)
      if (s[k] != 0) {
        x = static_cast<int>(k % platform::kScreenWidth);
        y = static_cast<int>(k / platform::kScreenWidth);
        return;
      }
    x = y = -1;
  }
};

TEST_F(StarDrawing, APairIsNotDrawnOverAnEqualOrHigherColour) {
  AddStar(25, 0);  // F = 25 at M = 2: centre 4, right neighbour 0
  ClearView();
  DrawSkyObjects(0);
  int x, y;
  FindStar(x, y);
  ASSERT_GE(x, 0);
  EXPECT_EQ(platform::GetPixel(x, y), 4);

  for (int under : {4, 5}) {
    ClearView();
    platform::PutPixel(x, y, under);
    platform::PutPixel(x + 1, y, 7);
    DrawSkyObjects(0);
    EXPECT_EQ(platform::GetPixel(x, y), under);
    EXPECT_EQ(platform::GetPixel(x + 1, y), 7) << "the neighbour is left alone";
  }
  ClearView();
  platform::PutPixel(x, y, 3);
  platform::PutPixel(x + 1, y, 7);
  DrawSkyObjects(0);
  EXPECT_EQ(platform::GetPixel(x, y), 4);
  EXPECT_EQ(platform::GetPixel(x + 1, y), 0);
}

TEST_F(StarDrawing, AVeryBrightStarIsAPlusWhateverIsUnder) {
  state.fieldScale = 4.0f;  // M = 32: u = 3, F = -30 - 30 = -60
  MagnificationText();
  AddStar(-30, 0);
  ClearView();
  DrawSkyObjects(0);
  int x, y;
  FindStar(x, y);  // the first set pixel of a plus is its top arm
  ASSERT_GE(x, 0);
  ++y;
  EXPECT_EQ(platform::GetPixel(x, y), 4);
  for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    EXPECT_EQ(platform::GetPixel(x + dx, y + dy), 3);
  platform::PutPixel(x, y, 9);
  DrawSkyObjects(0);
  EXPECT_EQ(platform::GetPixel(x, y), 4);
}

TEST_F(StarDrawing, StarsAtTheLimitingMagnitudeAreLeftOut) {
  AddStar(50, 0);  // M = 2: limit 50
  ClearView();
  DrawSkyObjects(0);
  int x, y;
  FindStar(x, y);
  EXPECT_EQ(x, -1);
}

TEST_F(StarDrawing, GreekLettersGoWithASecondDrawWhileNamesStay) {
  viewSwitches.constellationsOn = true;
  AddStar(-5, 151);         // alpha, magnitude -0.5: below L - 10
  AddStar(10, 182, 6.0);    // "Aldebaran", six degrees east
  ClearView();
  const std::vector<uint8_t> before = Screen();
  DrawSkyObjects(1);  // in the sky-line colour, so that the name shows
  const std::vector<uint8_t> once = Screen();
  EXPECT_NE(once, before);
  int greek = 0;
  for (uint8_t c : once) greek += (c == 8);
  EXPECT_GT(greek, 0) << "the letter is drawn in colour 8";
  DrawSkyObjects(1);
  const std::vector<uint8_t> twice = Screen();
  int greekLeft = 0, name = 0;
  for (uint8_t c : twice) {
    greekLeft += (c == 8);
    name += (c == 1);
  }
  EXPECT_EQ(greekLeft, 0);
  EXPECT_GT(name, 0);
}

TEST_F(StarDrawing, NumberLabelsOnlyAboveFourTimesAndGreekOnlyForBrightStars) {
  AddStar(30, 42);   // a number
  AddStar(45, 152);  // beta, but too faint for a letter at M = 2 (L - 10 = 40)
  viewSwitches.constellationsOn = true;
  ClearView();
  DrawSkyObjects(1);
  for (uint8_t c : Screen()) ASSERT_EQ(c, 0);
}

TEST_F(StarDrawing, SwitchingADeepSkyClassOffErasesItsSymbols) {
  state.fieldScale = 4.0f;
  MagnificationText();
  AddDeepSky(3, 6, 12);  // a globular cluster, filled ellipse of 7.4
  ClearView();
  DrawSkyObjects(3);
  for (uint8_t c : Screen()) ASSERT_EQ(c, 0) << "no class on, none shown: nothing";

  viewSwitches.deepSkyClassOn[3] = true;
  DrawSkyObjects(3);
  int drawn = 0;
  for (uint8_t c : Screen()) drawn += (c == 2);
  EXPECT_GT(drawn, 50);
  starRenderer.deepSkyClassShown[3] = true;

  viewSwitches.deepSkyClassOn[3] = false;
  DrawSkyObjects(3);
  for (uint8_t c : Screen()) ASSERT_EQ(c, 0) << "drawn again in colour 0";
}

TEST_F(StarDrawing, FarDatesAndLargePansStayInsideTheTables) {
  AddStar(10, 0);
  AddDeepSky(0, 0, 1);
  for (bool& on : viewSwitches.deepSkyClassOn) on = true;
  viewSwitches.constellationsOn = true;
  // 20000 years before J2000 the precession is about -280 degrees.
  state.baseYear = -18000;
  for (int pan : {-30000, -2000, 0, 2000, 30000}) {
    projection.projCentreX = static_cast<int16_t>(320 + pan);
    projection.projCentreY = static_cast<int16_t>(164 - pan);
    DrawSkyObjects(0);
    DrawSkyObjects(3);
    DrawSkyObjects(2);
    DrawConstellations(0);
  }
  projection.projCentreX = 320;
  projection.projCentreY = 164;
  SUCCEED();  // the sanitizer build checks every index on the way
}

// ---- The strip of a tracked object ------------------------------------------------------

TEST_F(StarDrawing, StripBandIsClampedAtThePoles) {
  state.viewMode = 4;
  state.trackedObject = 11;
  for (float lat : {-90.0f, -89.5f, 89.5f, 90.0f}) {
    state.centreLat = lat;
    AddStar(10, 0);
    BuildStrip();
    EXPECT_GE(starRenderer.stripCount, 1);
  }
}

TEST_F(StarDrawing, StripCoordinatesFitAtTheTightestZoom) {
  state.viewMode = 4;
  state.trackedObject = 4;
  state.planetMode = true;
  state.fieldScale = 0.03125f;  // M = 4096
  MagnificationText();
  state.centreLat = -60.0f;  // latitude +60
  AddStar(10, 0);
  BuildStrip();
  ASSERT_EQ(starRenderer.stripCount, 1);
  const double p = 16.0 * 4096 / (3.0 * screenLayer.pixelAspect);
  EXPECT_NEAR(starRenderer.stripY[1], p * (-state.centreLat), p * 0.01);
  EXPECT_GE(starRenderer.stripX[1], 0);
  EXPECT_LT(starRenderer.stripX[1], starRenderer.stripWrap);
}

TEST_F(StarDrawing, StripWrapsPast360Degrees) {
  // The Sun tracked at longitude 359.9, a star at longitude 0.05 of the date: the star
  // is 0.15 degrees east of the Sun, across the end of the strip.
  state.viewMode = 4;
  state.trackedObject = 11;
  state.fieldScale = 4.0f;
  MagnificationText();
  const double sunLon = 359.9 / 57.29578;
  state.planetX[3] = -150.0 * std::cos(sunLon);
  state.planetY[3] = -150.0 * std::sin(sunLon);
  state.planetZ[3] = 0.0;
  state.centreLon = 179.9f;
  state.centreLat = 0.0f;
  stars.clear();
  AddStar(10, 0, 0.05 - (state.centreLon - 180.0), 0.0);
  BuildStrip();
  ASSERT_EQ(starRenderer.stripCount, 1);
  ClearView();
  ScrollStrip();
  int32_t cx, cy;
  TrackedObjectPoint(cx, cy);
  const double p = 16.0 * 32 / (3.0 * screenLayer.pixelAspect);
  const int expected = static_cast<int>(std::lrint(320 - 0.15 * p));
  int found = -1;
  for (int x = 0; x < 640; ++x)
    if (platform::GetPixel(x, cy) != 0) found = x;
  EXPECT_NEAR(found, expected, 2);
}

// A body and a star in the same direction land on the same pixel while the Sun is
// tracked: the strip and the projection of the bodies share their frame.
TEST_F(StarDrawing, StripStarsAndProjectedBodiesAgree) {
  state.viewMode = 4;
  state.trackedObject = 11;
  state.fieldScale = 2.0f;  // M = 64
  MagnificationText();
  const double ex = state.planetX[3], ey = state.planetY[3], ez = state.planetZ[3];
  const double sunLon = std::atan2(-ey, -ex) * 57.29578;
  for (auto [dLon, dLat] : {std::pair{0.5, 0.3}, {-0.7, -0.2}, {0.1, -0.6}}) {
    stars.clear();
    const double lon = sunLon + dLon, lat = dLat;
    // AddStar works from the view centre; give it the absolute direction instead.
    state.centreLon = static_cast<float>(180.0 + lon);
    state.centreLat = static_cast<float>(-lat);
    AddStar(10, 0);
    DrawSkyLayer();  // aims at the Sun and lays out the strip
    ClearView();
    starRenderer.stripValid = false;
    ScrollStrip();
    int x = -1, y = -1;
    FindStar(x, y);
    ASSERT_GE(x, 0) << dLon << " " << dLat;
    const double r = 150.0, b = lat / 57.29578, l = lon / 57.29578;
    const ProjectedPoint p = ProjectPoint(ex + r * std::cos(b) * std::cos(l), ey + r * std::cos(b) * std::sin(l),
                                          ez + r * std::sin(b));
    EXPECT_NEAR(p.x, x, 2) << dLon << " " << dLat;
    EXPECT_NEAR(p.y, y, 2) << dLon << " " << dLat;
  }
}

// Scrolling the strip leaves what a fresh drawing at the new place would show: every
// star moved, none left behind.
TEST_F(StarDrawing, ScrollingLeavesNoTrail) {
  state.viewMode = 4;
  state.trackedObject = 11;
  state.fieldScale = 16.0f;  // M = 8: every catalogue star
  MagnificationText();
  DrawSkyLayer();
  ClearView();
  ScrollStrip();
  const std::vector<uint8_t> first = Screen();
  // The Earth a little further along its orbit: the Sun moves half a degree.
  const double turn = 0.5 / 57.29578;
  const double ex = state.planetX[3], ey = state.planetY[3];
  state.planetX[3] = ex * std::cos(turn) - ey * std::sin(turn);
  state.planetY[3] = ex * std::sin(turn) + ey * std::cos(turn);
  ScrollStrip();
  const std::vector<uint8_t> scrolled = Screen();
  ClearView();
  starRenderer.stripValid = false;
  for (int i = 1; i <= starRenderer.stripCount; ++i)
    if (starRenderer.stripColour[i] < 0) starRenderer.stripColour[i] = static_cast<int8_t>(-starRenderer.stripColour[i]);
  ScrollStrip();
  const std::vector<uint8_t> fresh = Screen();
  int lit = 0, differ = 0, moved = 0;
  for (size_t k = 0; k < fresh.size(); ++k) {
    lit += fresh[k] != 0;
    differ += (fresh[k] != 0) != (scrolled[k] != 0);
    moved += (first[k] != 0) != (scrolled[k] != 0);
  }
  EXPECT_GT(lit, 20);
  EXPECT_GT(moved, lit / 2) << "the stars did move";
  EXPECT_LE(differ, 2);
}

TEST_F(StarDrawing, AFullStripSaysSoAndTakesNoMore) {
  state.viewMode = 4;
  state.trackedObject = 11;
  state.fieldScale = 32.0f;
  MagnificationText();
  AimAtBody(11);
  for (int i = 0; i < 1200; ++i) AddStar(10, 0, i * 0.25, 0.0);
  ClearView();
  DrawSkyLayer();
  EXPECT_EQ(starRenderer.stripCount, kStripCapacity);
  EXPECT_TRUE(starRenderer.stripOverflow);
  int written = 0;
  for (int y = 90; y <= 120; ++y)
    for (int x = 0; x <= 120; ++x) written += platform::GetPixel(x, y) == 3;
  EXPECT_GT(written, 20) << "the count and \"strip overflow\"";
}

}  // namespace
