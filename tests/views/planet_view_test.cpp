/*
 * Composes the view in space around the Earth, Jupiter or Saturn and checks the zoom, disk radii,
 * satellite data and pixels that come out of it. PlanetView starts the sky, sets the shared state
 * for one planet and field, and runs ComposePlanetView; a test then reads globals such as
 * planetView, planetDisks and movingDots, or changes state and composes again. The label and grid
 * tests compare copies of the whole visible page, so a single stray pixel fails them.
 */
#include "views/planet_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../skyview/sky_scene.h"
#include "core/ephemeris_tool.h"
#include "core/main_loop.h"
#include "overlays/body_labels.h"
#include "overlays/planet_grid.h"
#include "platform/graphics.h"
#include "skyview/satellite_systems.h"
#include "spaceview/moving_dots.h"

namespace {

// Returns a copy, one colour index a pixel and 640 to a row, because the pointer is to the live
// page, which later drawing changes.
std::vector<uint8_t> Screen() {
  const uint8_t* p = platform::VisiblePageIndices();
  return std::vector<uint8_t>(p, p + 640 * platform::ScreenHeight());
}

// The view in space centred on planet p on 1 January 1991 at the given field.
void PlanetView(int p, float fieldScale) {
  std::string error;
  ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kVga, &error)) << error;
  StartPlanetsAt(2448257.5, 9);
  SimulationState& s = state;
  for (int k = 1; k <= 9; ++k) s.planetOn[k] = true;
  s.viewMode = 3;
  s.planetMode = true;
  s.skyMode = s.globeMode = false;
  s.selectedPlanet = static_cast<uint8_t>(p);
  s.fieldScale = fieldScale;
  s.bodiesStale = true;
  planetView.satellitesReset = true;
  MagnificationText();
  LatitudeText();
  LongitudeText();
  ComposePlanetView();
}

TEST(SatelliteColour, ByKindAndZoom) {
  struct Case {
    int zoom, kind, colour;
  };
  // From zoom 17 on the colour is the kind itself, as it is for the two negative zooms. Lower
  // steps lie between 7 and 8, where kind 3 goes from 0 to 2, and between 16 and 17.
  const Case cases[] = {{0, 8, 0},  {1, 2, 0},  {7, 3, 0},  {7, 4, 2},   {8, 2, 0},  {8, 3, 2},  {16, 8, 3},
                        {17, 2, 2}, {17, 3, 3}, {17, 4, 4}, {40, 8, 8}, {-1, 2, 2}, {-5, 8, 8}};
  for (const Case& c : cases) {
    planetView.planetViewZoom = static_cast<int16_t>(c.zoom);
    EXPECT_EQ(SatelliteColour(c.kind), c.colour) << "zoom " << c.zoom << " kind " << c.kind;
  }
}

TEST(PlanetView, SaturnsAndTheMoonsDiskRadiiByZoom) {
  // planetViewZoom = magnification / 2048 in the view in space: fields 1/256, 1/272 (17),
  // 1/512 (32) and 1/1024 (64).
  struct Case {
    int planet;
    float field;
    int zoom, titan, rhea, iapetus, moon;
  };
  // The zoom is 1 / (16 * field): 256 / 16 = 16 and 272 / 16 = 17. These two stand on either side
  // of the step where Titan's radius goes from 0 to 2. A radius of -1 marks a body of the other
  // planet, which is not compared.
  const Case cases[] = {{6, 1.0f / 256, 16, 0, 0, 0, -1},  {6, 1.0f / 272, 17, 2, 0, 0, -1},
                        {6, 1.0f / 512, 32, 2, 0, 0, -1},  {6, 1.0f / 1024, 64, 3, 1, 1, -1},
                        {3, 1.0f / 256, 16, -1, -1, -1, 0}, {3, 1.0f / 512, 32, -1, -1, -1, 1},
                        {3, 1.0f / 1024, 64, -1, -1, -1, 2}};
  for (const Case& c : cases) {
    PlanetView(c.planet, c.field);
    EXPECT_EQ(planetView.planetViewZoom, c.zoom) << c.field;
    if (c.titan >= 0) {
      EXPECT_EQ(planetDisks.satelliteDiscRadius[15], c.titan) << c.zoom;
      EXPECT_EQ(planetDisks.satelliteDiscRadius[14], c.rhea) << c.zoom;
      EXPECT_EQ(planetDisks.satelliteDiscRadius[17], c.iapetus) << c.zoom;
    }
    if (c.moon >= 0) {
      EXPECT_EQ(planetDisks.satelliteDiscRadius[1], c.moon) << c.zoom;
    }
  }
}

// The globe's steps per simulated hour by the disk's radius: 1 up to 15 pixels, 5 up to 25,
// then 10.
TEST(PlanetView, RotationStepByRadius) {
  const struct {
    int radius, step;
  } cases[] = {{0, 1}, {15, 1}, {16, 5}, {25, 5}, {26, 10}, {200, 10}};
  for (const auto& c : cases) EXPECT_EQ(RotationStep(c.radius), c.step) << c.radius;
}

TEST(PlanetView, SaturnsLettersAndTicThreshold) {
  PlanetView(6, 1.0f / 256);  // zoom 16, magnification 32768 > 128
  EXPECT_STREQ(movingDots.satelliteLetters, "GHILNOPQR");
  EXPECT_EQ(movingDots.satelliteTicThreshold, static_cast<int>(std::nearbyint(10.0 / 256 + 5)));
  EXPECT_EQ(std::string(satelliteSystems.satelliteNames[15]), "Titan");
  EXPECT_GT(state.satMass[15], 0.1f);
  PlanetView(6, 1.0f / 512);
  EXPECT_STREQ(movingDots.satelliteLetters, "ABCDEFGHIJKLMNOPQR");
}

TEST(PlanetView, WideViewHoldsTheSimulationAndFramesThePlanet) {
  // Has to be set before PlanetView composes, since q is worked out from it.
  planetView.planetEntryScale = 32.0f;
  PlanetView(5, 4.0f);  // q = 10 * 32 / 4 = 80: the frame is due
  EXPECT_TRUE(state.simulationHeld);
  EXPECT_TRUE(planetView.planetFrameDue);
  PlanetView(5, 3.9f);  // q = 82
  EXPECT_FALSE(planetView.planetFrameDue);
  PlanetView(5, 1.0f / 128);
  EXPECT_FALSE(state.simulationHeld);
}

TEST(PlanetView, SatellitesAtThePlanetsCentreOrAtOnePlaceDivideByNothing) {
  PlanetView(5, 1.0f / 128);
  SimulationState& s = state;
  for (int k = 1; k <= 16; ++k) s.satMass[k] = 0.01f;
  // Both changes make a distance zero: Io to Jupiter, then Europa to Ganymede. A NaN from either
  // would spread through later sums, so the check after ten passes covers the positions and
  // velocities of the satellites still in the simulation.
  s.satX[5] = s.satY[5] = s.satZ[5] = 0.0;  // Io at Jupiter's centre
  s.satX[6] = s.satX[7], s.satY[6] = s.satY[7], s.satZ[6] = s.satZ[7];  // Europa on Ganymede
  ComposePlanetView();
  EXPECT_EQ(movingDots.satelliteScreenX[5], projection.projCentreX);
  EXPECT_EQ(movingDots.satelliteScreenY[5], projection.projCentreY);
  for (int pass = 0; pass < 10; ++pass) {
    StepBodies(true);
    AdvanceTicks();
  }
  EXPECT_FALSE(s.satOn[5]);  // taken out of the simulation
  for (int k = 1; k <= 16; ++k) {
    if (!s.satOn[k]) continue;
    EXPECT_TRUE(std::isfinite(s.satX[k]) && std::isfinite(s.satVX[k])) << k;
  }
}

TEST(PlanetView, AnAttachedBodyStaysInsideTheArrays) {
  PlanetView(6, 1.0f / 512);
  SimulationState& s = state;
  s.minorCount = 1;
  s.minorOn[1] = true;
  s.isComet[1] = true;
  s.attachedBody = 1;
  s.satOn[19] = true;
  s.satX[19] = 0.3, s.satY[19] = 0.1, s.satZ[19] = 0.0;
  // Saturn's own satellites take places 1 to 18 and the attached body 19. The value -123 marks the
  // next place, and it survives only if composing stops at 19.
  movingDots.satelliteScreenX[20] = -123;
  ComposePlanetView();
  EXPECT_EQ(movingDots.satelliteColours[19], 10);  // a comet's colour: always drawn
  EXPECT_EQ(movingDots.satelliteScreenX[20], -123);  // nothing beyond the system's members
  s.attachedBody = 0;
}

TEST(PlanetView, AimAtTheHomePlanetLooksAlongTheSunsDirection) {
  PlanetView(3, 1.0f / 128);
  // From the home planet to itself there is no direction; the Sun's, taken instead, lies in the
  // ecliptic, hence latitude 0.
  AimAtPlanet(3);
  EXPECT_FLOAT_EQ(state.viewLat, 0.0f);
  AimAtPlanet(5);
  EXPECT_LT(std::fabs(state.viewLat), 3.0f);  // Jupiter lies near the ecliptic
}

TEST(PlanetView, SatelliteOrbitFitsByItsProjectedHeight) {
  PlanetView(6, 1.0f / 512);
  // Seen from 10 degrees above the ring plane's node line: the height is a sin(10 - t i).
  EXPECT_TRUE(SatelliteOrbitFits(0.527, state.centreLon, 0.35));    // Rhea
  // An inclination of 177 degrees is only 3 from the plane, in the opposite sense, so the size
  // decides: the height is at least 12.952 sin 7 = 1.58, against about 0.09 for Rhea.
  EXPECT_FALSE(SatelliteOrbitFits(12.952, state.centreLon, 177.0));  // Phoebe
}

TEST(BodyLabels, NearTheEdgesNothingIsDrawnOrSavedOrRestored) {
  PlanetView(5, 1.0f / 128);
  // As the "Label" command sets the text.
  platform::SetTextStyle(platform::kSmallFont, platform::kVerticalText, 4);
  platform::SetTextJustify(platform::kRightText, platform::kBottomText);
  platform::SetColour(10);
  const std::vector<uint8_t> before = Screen();
  const int16_t places[][2] = {{3, 200}, {635, 200}, {300, 5}, {300, static_cast<int16_t>(platform::GetMaxY() - 22)}};
  for (const auto& at : places) {
    SavedRegion image;
    // With 1 the label is drawn and what lay beneath is saved; with 0 that copy is put back. The
    // four places are too near the left, right, top and bottom edges, so nothing is saved and the
    // call with 0 must leave the page alone.
    DrawVerticalLabel(at[0], at[1], "Callisto", image, 1);
    EXPECT_FALSE(image.pending) << at[0] << "," << at[1];
    DrawVerticalLabel(at[0], at[1], "Callisto", image, 0);
  }
  EXPECT_TRUE(Screen() == before);
  // Inside: drawn, and put back exactly.
  SavedRegion image;
  DrawVerticalLabel(300, 200, "Callisto", image, 1);
  EXPECT_TRUE(image.pending);
  EXPECT_FALSE(Screen() == before);
  DrawVerticalLabel(300, 200, "Callisto", image, 0);
  EXPECT_TRUE(Screen() == before);
  // A second removal finds nothing saved and leaves the picture alone.
  platform::PutPixel(300, 190, 7);
  const std::vector<uint8_t> marked = Screen();
  DrawVerticalLabel(300, 200, "Callisto", image, 0);
  EXPECT_TRUE(Screen() == marked);
}

TEST(PlanetGrid, SavedWhenItFitsElseTheViewIsRecomposed) {
  PlanetView(5, 1.0f / 128);
  const std::vector<uint8_t> before = Screen();
  DrawPlanetGrid(projection.projCentreX, projection.projCentreY, projection.selectedRadiusPx);
  EXPECT_TRUE(grids.gridImageSaved);
  EXPECT_EQ(grids.gridRadiusPx, 87);  // 4944 / 64 + 10
  EXPECT_FALSE(Screen() == before);
  // True means that the saved square was put back, false that nothing was.
  EXPECT_TRUE(RemovePlanetGrid());
  EXPECT_TRUE(Screen() == before);
  EXPECT_FALSE(RemovePlanetGrid());  // nothing left to put back
  // Near the edge the square does not fit: drawn unsaved, and the removal asks for a composition.
  DrawPlanetGrid(40, 40, projection.selectedRadiusPx);
  // A radius of 87 around (40, 40) would begin at -47, outside the screen.
  EXPECT_FALSE(grids.gridImageSaved);
  EXPECT_FALSE(RemovePlanetGrid());
}

}  // namespace
