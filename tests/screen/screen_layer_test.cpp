/*
 * Checks the screen's shared state: geometry, view area, palettes, brightness steps, body and
 * orbit colours, page flipping and saved rectangles. StartScreen sets up one of the two displays,
 * then the tests set fields of screenLayer, call a function, and read the outcome back from the
 * palette or the pixels. Such fields have to be set before the call, because the palette functions
 * compute colours from them at that moment. Several tests plant an odd value first, to tell an
 * entry that was left alone from one that was written again.
 */
#include "screen/screen_layer.h"

#include <gtest/gtest.h>

#include "data/colour_rows.h"
#include "screen/input.h"
#include "spaceview/space_fixture.h"

using spacetest::Display;

namespace {

// The entry has to point to the register of its own number, because only then do the register's
// values describe the colour seen for that index.
void ExpectRegister(int index, int r, int g, int b) {
  EXPECT_EQ(platform::GetPaletteEntry(index), index) << "entry " << index;
  int rr, gg, bb;
  platform::GetColourRegister(index, rr, gg, bb);
  EXPECT_EQ(rr, r) << "register " << index;
  EXPECT_EQ(gg, g) << "register " << index;
  EXPECT_EQ(bb, b) << "register " << index;
}

TEST(ScreenGeometry, TheTwoConfigurations) {
  // The second argument tells whether a mouse is present. It decides composeMode on EGA, where
  // drawing goes directly to the shown page with a mouse and to the hidden page without one; on
  // VGA the mode is 1 in both cases.
  spacetest::StartScreen(Display::kVga, true);
  EXPECT_EQ(screenLayer.screenHeight, 480);
  EXPECT_FLOAT_EQ(screenLayer.pixelAspect, 1.0f);
  EXPECT_TRUE(screenLayer.rgbColours);
  EXPECT_EQ(screenLayer.skyColourSelector, 2);
  EXPECT_EQ(screenLayer.itemHeight, 17);
  EXPECT_EQ(screenLayer.cursorArm, 9);
  // The pop-ups end 14 rows above the screen height on both displays: 480 - 14 = 466 and 350 - 14
  // = 336.
  EXPECT_EQ(screenLayer.popupBottom, 466);
  EXPECT_EQ(screenLayer.composeMode, 1);
  EXPECT_EQ(screenLayer.sunDiskColour, 6);
  EXPECT_EQ(screenLayer.aspectTable[100], 100);
  EXPECT_EQ(screenLayer.colourRows[4][7], 14);
  spacetest::StartScreen(Display::kVga, false);
  EXPECT_EQ(screenLayer.composeMode, 1);  // one page: always drawn directly

  spacetest::StartScreen(Display::kEga, true);
  EXPECT_EQ(screenLayer.screenHeight, 350);
  EXPECT_FLOAT_EQ(screenLayer.pixelAspect, 1.366f);
  EXPECT_FALSE(screenLayer.rgbColours);
  EXPECT_EQ(screenLayer.skyColourSelector, 1);
  EXPECT_EQ(screenLayer.itemHeight, 14);
  EXPECT_EQ(screenLayer.cursorArm, 6);
  EXPECT_EQ(screenLayer.popupBottom, 336);
  EXPECT_EQ(screenLayer.hotLetterDrop, 1);
  EXPECT_EQ(screenLayer.skyLevel, 20);
  EXPECT_EQ(screenLayer.composeMode, 1);
  EXPECT_EQ(screenLayer.sunDiskColour, 3);
  EXPECT_EQ(screenLayer.aspectTable[3], 4);    // 4.098
  // The table holds lengths multiplied by the pixel aspect and rounded: 100 * 1.366 = 136.6
  // becomes 137.
  EXPECT_EQ(screenLayer.aspectTable[100], 137);
  EXPECT_EQ(screenLayer.colourRows[2][3], 15);
  spacetest::StartScreen(Display::kEga, false);
  EXPECT_EQ(screenLayer.composeMode, 2);  // no mouse: compose on the hidden page
}

TEST(ScreenGeometry, RandomCentreOffsetsStayInTheirRanges) {
  // The offsets are random, so one run could stay in range by luck. The centre may move by 3
  // columns around 320 and by 2 rows around 164.
  for (int run = 0; run < 20; ++run) {
    screenLayer.graphDriver = platform::kEgaDriver;
    screenLayer.graphMode = platform::kEgaHiMode;
    InitScreenGeometry(true);
    EXPECT_GE(screenLayer.screenCentreX, 317);
    EXPECT_LE(screenLayer.screenCentreX, 323);
    EXPECT_GE(screenLayer.screenCentreY, 162);
    EXPECT_LE(screenLayer.screenCentreY, 166);
    // Projection centre, Sun and cursor must all take over the centre that was drawn; a separate
    // draw for one of them would set it apart from the others.
    EXPECT_EQ(projection.projCentreX, screenLayer.screenCentreX);
    EXPECT_EQ(projection.sunScreenY, screenLayer.screenCentreY);
    EXPECT_EQ(input.cursorX, screenLayer.screenCentreX);
    EXPECT_EQ(input.cursorY, screenLayer.screenCentreY);
  }
}

TEST(ViewArea, PanelChoiceOnlyFromFullScreen) {
  spacetest::StartScreen(Display::kVga);
  SetViewArea(false);
  EXPECT_EQ(platform::GetViewPort().bottom, 479 - 23);
  EXPECT_TRUE(platform::GetViewPort().clip);
  SetViewArea(true);  // already the view area: the larger one stays
  EXPECT_EQ(platform::GetViewPort().bottom, 479 - 23);
  // Full screen has to come in between, since SetViewArea(true) takes effect only from there. The
  // bottom row is then 479 - 81 = 398 instead of 479 - 23 = 456.
  SetFullScreen();
  EXPECT_FALSE(platform::GetViewPort().clip);
  EXPECT_EQ(platform::GetViewPort().bottom, 479);
  SetViewArea(true);
  EXPECT_EQ(platform::GetViewPort().bottom, 479 - 81);
}

TEST(PaletteSchemes, OrdinaryOnEga) {
  spacetest::StartScreen(Display::kEga);
  ApplyPaletteScheme(1);
  // Entries 0 and 1 are not compared in the loop, so -1 only fills their places. Entry 1 is
  // checked on its own, because its colour comes from the sky selector.
  const int expected[16] = {-1, -1, 56, 7, 63, 18, 20, 35, 32, 55, 17, 11, 14, 27, 35, 25};
  for (int i = 2; i <= 15; ++i) EXPECT_EQ(platform::GetPaletteEntry(i), expected[i]) << i;
  EXPECT_EQ(platform::GetPaletteEntry(1), 56);  // sky lines dark grey (selector 1)
  EXPECT_EQ(screenLayer.topColour, 12);
  EXPECT_EQ(screenLayer.appliedScheme, 1);
  EXPECT_FALSE(screenLayer.paletteBlanked);
  // Black is planted in a bar entry. The first call lowered topColour to 12, so the second must
  // leave this entry as it is while it still writes entry 12.
  platform::SetPaletteEntry(13, 0);
  ApplyPaletteScheme(1);  // now only up to topColour 12: the bar colours stay
  EXPECT_EQ(platform::GetPaletteEntry(13), 0);
  EXPECT_EQ(platform::GetPaletteEntry(12), 14);
}

TEST(PaletteSchemes, OrdinaryOnVgaIsAGreyRamp) {
  spacetest::StartScreen(Display::kVga);
  // Has to precede the palette call, which derives registers 13 and 14 from the bar level.
  screenLayer.barLevel = 18;
  ApplyPaletteScheme(1);
  const int grey[8] = {0, 0, 10, 18, 26, 36, 48, 63};
  for (int i = 2; i <= 7; ++i) ExpectRegister(i, grey[i], grey[i], grey[i]);
  ExpectRegister(8, 38, 22, 13);
  ExpectRegister(9, 63, 63, 50);
  // This entry points to value 17 and not to its own number, so it is read directly;
  // ExpectRegister would reject it.
  EXPECT_EQ(platform::GetPaletteEntry(10), 17);
  ExpectRegister(13, 42, 42, 42);  // 7 * 18 / 3
  ExpectRegister(14, 27, 27, 27);  // 3 * 18 / 2
  ExpectRegister(15, 0, 0, 54);
}

TEST(PaletteSchemes, ThreeDOrbitsOverrideAndDarkScheme) {
  for (Display d : {Display::kEga, Display::kVga}) {
    spacetest::StartScreen(d);
    state.threeDOrbits = true;
    // Scheme 5 is asked for, but while threeDOrbits is on scheme 2 is applied and also written
    // back to paletteScheme.
    ApplyPaletteScheme(5);
    EXPECT_EQ(screenLayer.appliedScheme, 2);
    EXPECT_EQ(screenLayer.paletteScheme, 2);
    const int row[11] = {0, 5, 56, 7, 63, 4, 29, 1, 37, 35, 17};
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(platform::GetPaletteEntry(i), row[i]) << i;
    // Scheme 0 is the exception and is not replaced by scheme 2. Here it darkens by pointing the
    // entries 0..12 at value 5, on both displays.
    ApplyPaletteScheme(0);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(platform::GetPaletteEntry(i), 5) << i;
    EXPECT_TRUE(screenLayer.paletteBlanked);
    state.threeDOrbits = false;
  }
  // Without threeDOrbits the dark scheme works differently on VGA: the entries keep their own
  // numbers and the registers behind them are set to zero.
  spacetest::StartScreen(Display::kVga);
  ApplyPaletteScheme(0);
  for (int i = 0; i <= 12; ++i) ExpectRegister(i, 0, 0, 0);
}

TEST(PaletteSchemes, CloseUpSchemes) {
  spacetest::StartScreen(Display::kEga);
  ApplyPaletteScheme(4);  // Mars: from entry 4 up to topColour
  EXPECT_EQ(platform::GetPaletteEntry(2), 56);
  EXPECT_EQ(platform::GetPaletteEntry(3), 7);
  EXPECT_EQ(platform::GetPaletteEntry(5), 56);
  EXPECT_EQ(platform::GetPaletteEntry(9), 20);
  EXPECT_EQ(platform::GetPaletteEntry(11), 0);
  // Starting the screen again removes what the previous scheme wrote, so the values below come
  // from scheme 8 alone.
  spacetest::StartScreen(Display::kEga);
  // An odd value is planted in the sky entry. Scheme 8 skips this entry in its own row, so the 56
  // found afterwards must come from the sky colour set at the end.
  platform::SetPaletteEntry(1, 33);
  ApplyPaletteScheme(8);  // Neptune: 0..topColour except entry 1, then the sky colour
  EXPECT_EQ(platform::GetPaletteEntry(5), 35);
  EXPECT_EQ(platform::GetPaletteEntry(15), 25);
  EXPECT_EQ(platform::GetPaletteEntry(1), 56);

  spacetest::StartScreen(Display::kVga);
  ApplyPaletteScheme(7);  // Uranus in RGB
  ExpectRegister(3, 42, 42, 42);
  ExpectRegister(4, 63, 63, 63);
  ExpectRegister(5, 16, 18, 24);
  ExpectRegister(9, 33, 46, 63);
  // The Sun's direction and the ring light enter the colours when a scheme is applied, so each is
  // set ahead of its ApplyPaletteScheme call.
  screenLayer.sunDirSin = 1.0f;
  ApplyPaletteScheme(3);
  ExpectRegister(9, 10, 18, 24);
  screenLayer.ringLight = 0.5f;
  ApplyPaletteScheme(6);
  ExpectRegister(6, 18, 14, 9);
  ExpectRegister(7, 22, 20, 14);  // nint(22.5) = 22, nint(13.5) = 14
}

TEST(Brightness, ShiftStepsBounceAtTheEnds) {
  spacetest::StartScreen(Display::kVga);
  screenLayer.brightnessStepByLevel = true;
  screenLayer.skyLevel = 20;
  screenLayer.skyStep = 1;
  // The step is added to the level and turns round at the top: 20 goes up to 21, then down through
  // 20 and 19 to 18. The new direction is kept in skyStep between the calls.
  const int expected[] = {21, 20, 19, 18};
  for (int e : expected) {
    StepSkyLuminance();
    EXPECT_EQ(screenLayer.skyLevel, e);
  }
  ExpectRegister(1, 18, 18, 18);
  // The step still points downwards from the loop above, so level 1 goes to 0 and the next call
  // turns upwards again.
  screenLayer.skyLevel = 1;
  StepSkyLuminance();
  EXPECT_EQ(screenLayer.skyLevel, 0);
  EXPECT_EQ(screenLayer.skySaved, 20);  // a level of 3 or less is not remembered
  StepSkyLuminance();
  EXPECT_EQ(screenLayer.skyLevel, 1);
}

TEST(Brightness, PlainPressTogglesDarkAndRemembered) {
  spacetest::StartScreen(Display::kVga);
  // With this switch off a call does not step the level but swaps between 0 and skySaved, so 12
  // has to come back exactly.
  screenLayer.brightnessStepByLevel = false;
  screenLayer.skyLevel = 0;
  screenLayer.skySaved = 12;
  StepSkyLuminance();
  EXPECT_EQ(screenLayer.skyLevel, 12);
  StepSkyLuminance();
  EXPECT_EQ(screenLayer.skyLevel, 0);
}

TEST(Brightness, EgaSkyAndBarCycle) {
  spacetest::StartScreen(Display::kEga);
  // On EGA the sky has no level, only a selector: from 1 it goes to black and then back to value
  // 56.
  screenLayer.skyColourSelector = 1;
  StepSkyLuminance();
  EXPECT_EQ(platform::GetPaletteEntry(1), 0);
  StepSkyLuminance();
  EXPECT_EQ(platform::GetPaletteEntry(1), 56);
  // The bar scheme wraps from 2 to 0, where all three bar entries are black; the next call brings
  // colours back.
  screenLayer.barScheme = 2;
  StepBarBrightness();
  EXPECT_EQ(screenLayer.barScheme, 0);
  for (int i = 13; i <= 15; ++i) EXPECT_EQ(platform::GetPaletteEntry(i), 0);
  StepBarBrightness();
  EXPECT_EQ(platform::GetPaletteEntry(13), 11);
  EXPECT_EQ(platform::GetPaletteEntry(14), 57);
  EXPECT_EQ(platform::GetPaletteEntry(15), 49);
}

TEST(Brightness, EnsureSkyVisible) {
  spacetest::StartScreen(Display::kVga);
  // A level of 2 counts as too dark and is raised to 15, while 9 is kept. The call thus only helps
  // a sky that can hardly be seen and does not override a chosen level.
  screenLayer.skyLevel = 2;
  screenLayer.skyStep = 1;
  EnsureSkyVisible();
  EXPECT_EQ(screenLayer.skyLevel, 15);
  screenLayer.skyLevel = 9;
  EnsureSkyVisible();
  EXPECT_EQ(screenLayer.skyLevel, 9);
  spacetest::StartScreen(Display::kEga);
  // On EGA the selector takes the place of the level: 0 means black lines, and the call brings
  // back value 56.
  screenLayer.skyColourSelector = 0;
  EnsureSkyVisible();
  EXPECT_EQ(platform::GetPaletteEntry(1), 56);
}

TEST(ZoomColours, FollowTheMagnification) {
  spacetest::StartScreen(Display::kVga);
  spacetest::SetFieldScale(8.0f);  // 16
  SetZoomColours();
  // Register 11 keeps red, green and blue in the ratio 1:2:3 while the magnification brightens it:
  // 9, 18, 27 at 16 and 21, 42, 63 at 128, where blue reaches 63, the largest value of a VGA
  // register.
  ExpectRegister(11, 9, 18, 27);
  ExpectRegister(12, 18, 18, 9);
  spacetest::SetFieldScale(1.0f);  // 128: the top value
  SetZoomColours();
  ExpectRegister(11, 21, 42, 63);
}

struct OrbitColourCase {
  float scale;
  int altRow, row;  // -1: all zero, -2: unchanged
};

TEST(SelectOrbitColours, RowsByScale) {
  // The row follows from n = 128 / scale, cut to a whole number: scale 8 gives 16 and scale 3
  // gives 42. Both colour arrays are chosen in one call but often from different rows, so each
  // case names two.
  const OrbitColourCase cases[] = {
      {0.5f, 1, 0}, {1.0f, 1, 0}, {128.0f, -1, -1}, {64.0f, -1, -1}, {32.0f, -1, 3},
      {16.0f, 3, 3}, {8.0f, 3, 2}, {4.0f, 2, 1},     {3.0f, 2, 1},     {2.0f, 2, 1},
      {21.0f, -2, -2},  // n = 6: left as it was
  };
  for (Display d : {Display::kVga, Display::kEga}) {
    spacetest::StartScreen(d);
    for (const auto& c : cases) {
      // 99 is a marker: it tells entries that were left alone, case -2, from entries set to zero,
      // case -1.
      for (int p = 1; p <= 9; ++p) screenLayer.orbitColours[p] = screenLayer.orbitColoursAlt[p] = 99;
      SelectOrbitColours(c.scale);
      for (int p = 1; p <= 9; ++p) {
        auto want = [&](int row) { return row == -2 ? 99 : row == -1 ? 0 : screenLayer.colourRows[row][p]; };
        EXPECT_EQ(screenLayer.orbitColours[p], want(c.row)) << c.scale << " planet " << p;
        EXPECT_EQ(screenLayer.orbitColoursAlt[p], want(c.altRow)) << c.scale << " planet " << p;
      }
    }
  }
  spacetest::StartScreen(Display::kVga);
  SelectOrbitColours(0.5f);
  // The data table counts planets from 0 and the array in screenLayer from 1, so planet 3 is
  // column 2 of the data.
  EXPECT_EQ(screenLayer.orbitColours[3], kColourRows480[0][2]);
  EXPECT_EQ(screenLayer.orbitColours[3], 11);
}

TEST(AssignBodyColours, ByClassMagnificationAndDisplay) {
  spacetest::StartScreen(Display::kEga);
  state.minorCount = 2;
  screenLayer.minorClass[1] = 0;
  screenLayer.minorClass[2] = 1;
  struct Case {
    float scale;
    bool sky;
    int c0, c1;
  } cases[] = {{4.0f, false, 5, 9}, {16.0f, false, 1, 1}, {8.0f, false, 12, 11}, {64.0f, true, 5, 9}};
  // On EGA the two classes share colour 1 at magnification 8 and part at 16 and 32. In sky mode
  // the magnification does not count: scale 64 is only 2, yet the colours are those of 32.
  for (const auto& c : cases) {
    spacetest::SetFieldScale(c.scale);
    state.skyMode = c.sky;
    AssignBodyColours();
    EXPECT_EQ(screenLayer.minorColour[1], c.c0) << c.scale;
    EXPECT_EQ(screenLayer.minorColour[2], c.c1) << c.scale;
  }
  spacetest::StartScreen(Display::kVga);
  state.minorCount = 2;
  AssignBodyColours();
  EXPECT_EQ(screenLayer.minorColour[1], 12);
  EXPECT_EQ(screenLayer.minorColour[2], 11);
  state.threeDOrbits = true;
  // With threeDOrbits on the function must leave the colours alone, so the planted 3 has to
  // survive the call.
  screenLayer.minorColour[1] = 3;
  AssignBodyColours();
  EXPECT_EQ(screenLayer.minorColour[1], 3);
}

TEST(PageProtocol, ComposesOnTheHiddenPageAndFlips) {
  spacetest::StartScreen(Display::kEga, false);
  ASSERT_EQ(screenLayer.composeMode, 2);
  platform::SetVisualPage(0);
  platform::SetActivePage(0);
  // This pixel is on page 0 only. After the flip to page 1 it must be gone from view, which shows
  // that the old picture was not carried over.
  platform::PutPixel(10, 10, 4);  // what the shown page holds
  screenLayer.composePage = 1;
  // Equal schemes mean that no palette change is due, so only the page flip is tested here.
  screenLayer.paletteScheme = screenLayer.appliedScheme = 1;
  BeginComposition();
  EXPECT_EQ(platform::GetActivePage(), 1);
  EXPECT_EQ(platform::GetVisualPage(), 0);
  platform::PutPixel(20, 20, 5);
  FinishComposition();
  EXPECT_EQ(platform::GetVisualPage(), 1);
  // The pages change roles: the one shown until now becomes the next to be drawn on.
  EXPECT_EQ(screenLayer.composePage, 0);
  EXPECT_EQ(platform::VisiblePageIndices()[20 * 640 + 20], 5);
  EXPECT_EQ(platform::VisiblePageIndices()[10 * 640 + 10], 0);
}

TEST(PageProtocol, ASchemeChangeBlanksTheShownPageFirst) {
  spacetest::StartScreen(Display::kEga, false);
  platform::SetVisualPage(0);
  platform::SetActivePage(0);
  platform::PutPixel(10, 10, 4);
  screenLayer.composePage = 1;
  screenLayer.appliedScheme = 1;
  screenLayer.paletteScheme = 4;
  BeginComposition();
  FinishComposition();
  EXPECT_EQ(screenLayer.appliedScheme, 4);
  // The flip has moved the view to page 1, so page 0 is shown again to find out whether its old
  // pixel was wiped. Left there, it would have appeared in the colours of the new scheme.
  platform::SetVisualPage(0);
  EXPECT_EQ(platform::VisiblePageIndices()[10 * 640 + 10], 0);
}

TEST(SavedRegions, RestoreIsAnExactCopy) {
  spacetest::StartScreen(Display::kVga);
  // A slanted line from (100, 100) to (139, 113) in all 16 colours, so a shifted row, a shifted
  // column or a lost colour bit would be noticed. It lies entirely inside the rectangle saved
  // below.
  for (int k = 0; k < 40; ++k) platform::PutPixel(100 + k, 100 + k / 3, k % 16);
  SavedRegion slot;
  SaveRegion(slot, 95, 95, 50, 20);
  EXPECT_TRUE(slot.pending);
  platform::SetFillStyle(platform::kSolidFill, 14);
  platform::Bar(90, 90, 150, 120);
  RestoreRegion(slot);
  EXPECT_FALSE(slot.pending);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(platform::GetPixel(100 + k, 100 + k / 3), k % 16);
  EXPECT_EQ(platform::GetPixel(95, 95), 0);
  EXPECT_EQ(platform::GetPixel(150, 120), 14);  // outside the saved rectangle
  // A pixel changed after the first restore. The second call would overwrite it if the slot could
  // be used twice.
  platform::PutPixel(100, 100, 9);
  RestoreRegion(slot);  // nothing pending: nothing written
  EXPECT_EQ(platform::GetPixel(100, 100), 9);
}

TEST(Colours, EgaValuesAsRgb) {
  int r, g, b;
  // An EGA value has six bits: the lower three add 42 to blue, green and red, the upper three add
  // 21 to the same colours. 56 has only the upper three set, hence 21 each; 20 = 16 + 4 is weak
  // green plus strong red; 63 has all six and gives 3 * 63 = 189.
  EgaValueToRgb(56, r, g, b);
  EXPECT_EQ(r, 21);
  EXPECT_EQ(g, 21);
  EXPECT_EQ(b, 21);
  EgaValueToRgb(20, r, g, b);  // brown
  EXPECT_EQ(r, 42);
  EXPECT_EQ(g, 21);
  EXPECT_EQ(b, 0);
  EgaValueToRgb(63, r, g, b);
  EXPECT_EQ(r + g + b, 189);
}

}  // namespace
