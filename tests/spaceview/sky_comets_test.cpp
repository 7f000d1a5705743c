// Comets in the sky views: their brightness and tail laws, and their pictures drawn and taken
// away on the screen.
#include "spaceview/sky_comets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "spaceview/space_fixture.h"

namespace {

TEST(CometLaws, MagnitudeTailAndLook) {
  // Hale-Bopp on 1 April 1997: M1 4, 0.914 au from the Sun, 1.37 au from the Earth.
  EXPECT_NEAR(CometMagnitude(4.0, 0.914, 1.37), 4.0 + 5 * std::log10(1.37) + 10 * std::log10(0.914), 1e-12);
  // Without M1 (0 in the file) a faint comet's 10.
  EXPECT_NEAR(CometMagnitude(0.0, 1.0, 1.0), 10.0, 1e-12);
  // The tail: 30 million km at 1 au for M1 4, four times that at half the distance (cut at
  // 90), none beyond 3 au; a fainter comet's is shorter.
  EXPECT_NEAR(CometTailLength(4.0, 1.0), 30.0, 1e-12);
  EXPECT_NEAR(CometTailLength(4.0, 2.0), 7.5, 1e-12);
  EXPECT_NEAR(CometTailLength(4.0, 0.5), 90.0, 1e-12);
  EXPECT_EQ(CometTailLength(4.0, 3.5), 0.0);
  EXPECT_NEAR(CometTailLength(9.0, 1.0), 3.0, 1e-12);
  EXPECT_LT(CometTailLength(0.0, 1.0), CometTailLength(9.0, 1.0));
  // Brighter comets have larger heads and wider tails; the faintest no tail.
  const double magnitudes[] = {-2, 1, 3, 5, 8, 12};
  for (int k = 1; k < 6; ++k) {
    const CometLook a = CometLookOf(magnitudes[k - 1]), b = CometLookOf(magnitudes[k]);
    EXPECT_GE(a.headRadius, b.headRadius) << magnitudes[k];
    EXPECT_GE(a.tailLines, b.tailLines) << magnitudes[k];
  }
  EXPECT_EQ(CometLookOf(12).tailLines, 0);
  EXPECT_GT(CometLookOf(-2).headRadius, CometLookOf(8).headRadius);
}

class SkyCometTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spacetest::StartScreen(scenetest::Display::kVga);
    state.skyMode = true;
    state.viewMode = 2;
    state.homePlanet = 3;
    state.planetX[3] = 150;
    state.planetY[3] = 0;
    state.planetZ[3] = 0;
    spacetest::SetViewDirection(0.0f, 0.0f);  // looking along -x, towards the Sun
    projection.coneLimit = 0.5f;
    SetViewArea(false);
    platform::ClearViewPort();
    BuildSpaceMatrix(1.0);
    state.minorCount = 1;
    state.minorOn[1] = true;
    state.isComet[1] = true;
    state.attachedBody = 0;
    state.minorElements[1].magnitudeH = 4.0f;
  }
  void TearDown() override {
    state.skyMode = false;
    state.viewMode = 1;
    state.minorCount = 0;
  }
  void PlaceComet(double x, double y, double z) {
    state.minorX[1] = x;
    state.minorY[1] = y;
    state.minorZ[1] = z;
  }
  // A screen with stars and a line over it, to be left as it was.
  std::vector<int> Sky() {
    for (int y = 20; y < 400; y += 7)
      for (int x = 10; x < 630; x += 11) platform::PutPixel(x, y, 2 + (x + y) % 6);
    platform::SetColour(1);
    platform::Line(0, 240, 639, 240);
    return Screen();
  }
  std::vector<int> Screen() {
    std::vector<int> pixels;
    for (int y = 0; y < 458; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(platform::GetPixel(x, y));
    return pixels;
  }
};

TEST_F(SkyCometTest, TailPointsAwayFromTheSun) {
  // Comets around the Sun as the viewer sees it: each tail runs away from the Sun's place.
  const double places[][3] = {{60, 25, 5}, {70, -20, 0}, {90, 5, -12}, {40, 0, 20}};
  const ProjectedPoint sun = ProjectPoint(0, 0, 0);
  for (const auto& p : places) {
    PlaceComet(p[0], p[1], p[2]);
    DrawSkyComets();
    const SkyComet& c = skyComets.comet[1];
    ASSERT_TRUE(c.shown) << p[0] << " " << p[1] << " " << p[2];
    const double hx = c.headX - sun.x, hy = c.headY - sun.y, tx = c.tailX - c.headX, ty = c.tailY - c.headY;
    EXPECT_GT(std::hypot(tx, ty), 10.0);
    // The tail's direction within 5 degrees of the line from the Sun through the head.
    EXPECT_GT((hx * tx + hy * ty) / std::hypot(hx, hy) / std::hypot(tx, ty), std::cos(5 / 57.29578));
    EXPECT_EQ(spaceView.minorScreenX[1], c.headX);
    EXPECT_EQ(platform::GetPixel(c.headX, c.headY), 9) << c.headX << " " << c.headY;
    EraseSkyComet(1);
  }
}

TEST_F(SkyCometTest, MovingAndErasingLeaveTheSkyAsItWas) {
  const std::vector<int> sky = Sky();
  PlaceComet(60, 25, 5);
  DrawSkyComets();
  const std::vector<int> first = Screen();
  const int x0 = skyComets.comet[1].headX, y0 = skyComets.comet[1].headY;
  EXPECT_NE(first, sky);
  state.minorY[1] += 3;  // a step on: drawn anew somewhere else
  MoveSkyComet(1);
  const int x1 = skyComets.comet[1].headX, y1 = skyComets.comet[1].headY;
  ASSERT_NE(x1 * 1000 + y1, x0 * 1000 + y0);
  EXPECT_NE(Screen(), first);
  state.minorY[1] -= 3;  // and back: the first picture again; of the other only its trail point
  MoveSkyComet(1);
  const size_t at0 = static_cast<size_t>(y0) * 640 + x0, at1 = static_cast<size_t>(y1) * 640 + x1;
  std::vector<int> expected = first;
  if (first[at1] != 9 && first[at1] != 11) expected[at1] = 1;
  EXPECT_EQ(Screen(), expected);
  EraseSkyComet(1);
  // The sky as it was, but for the trail points the head left at both places.
  std::vector<int> bare = sky;
  bare[at0] = bare[at1] = 1;
  EXPECT_EQ(Screen(), bare);
  // Behind the viewer nothing is drawn.
  PlaceComet(300, 10, 0);
  DrawSkyComets();
  EXPECT_FALSE(skyComets.comet[1].shown);
  EXPECT_EQ(Screen(), bare);
}

}  // namespace
