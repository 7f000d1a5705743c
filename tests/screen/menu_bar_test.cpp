/*
 * Checks the texts and the clock angle of the menu bar as plain values, and its drawing by reading
 * back the pixels of the shown page. The picture tests share a fixture that fixes screen, palette,
 * date, pace and texts, so that a drawing can match a stored golden picture. Global switches steer
 * the drawing and must be set before the draw call; tests that change the legible or constellation
 * switch put it back afterwards. Two tests compare pixel by pixel instead, to show that a text
 * stays inside its own cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "state/state.h"
#include "platform/graphics.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/legible_date.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"
#include "skyview/sky_view.h"
#include "support/golden.h"

namespace {

// The flags are changed one at a time, so each expectation rests on those set above it. A text
// passed in replaces the default of the view, except with threeDOrbits, where "simulator idle"
// wins even over the quit question.
TEST(StatusText, DefaultTextsOfEachView) {
  ResetSimulationState();
  menuBar.lockIdle = false;
  EXPECT_EQ(StatusText(""), "Space View");
  EXPECT_EQ(StatusText("paused..."), "paused...");
  state.skyMode = true;
  EXPECT_EQ(StatusText(""), "Earth View");
  state.planetMode = true;
  state.selectedPlanet = 5;
  EXPECT_EQ(StatusText(""), "Track from Earth");
  state.skyMode = false;
  EXPECT_EQ(StatusText(""), "Tracking Jupiter");
  menuBar.lockIdle = true;
  EXPECT_EQ(StatusText(""), "Jupiter Lock-idle");
  menuBar.lockIdle = false;
  state.threeDOrbits = true;
  EXPECT_EQ(StatusText("Quit(y/n)?"), "simulator idle");
  // The reset takes back the planet and orbit flags, which would otherwise reach the tests that
  // follow.
  ResetSimulationState();
  EXPECT_EQ(TrackedObjectName(10), "Moon");
  EXPECT_EQ(TrackedObjectName(11), "Sun");
  EXPECT_EQ(TrackedObjectName(9), "Pluto");
  // Numbers past 11 give an empty name.
  EXPECT_EQ(TrackedObjectName(12), "");
}

TEST(ClockHandAngle, PositionWithinTheHour) {
  // Dividing and multiplying back rounds down to a whole number of days, 416666 * 2400 =
  // 999998400, so base lies at the start of a day and of an hour. An hour is then 100 steps.
  const int32_t base = (1000000000 / 2400) * 2400;
  EXPECT_EQ(ClockHandAngle(base, 2400), 0);
  EXPECT_EQ(ClockHandAngle(base + 50, 2400), 180);   // half an hour
  EXPECT_EQ(ClockHandAngle(base + 100, 2400), 0);    // the next hour
  EXPECT_EQ(ClockHandAngle(base + 25, 2400), 90);
  // At real time (1,440,000 steps a day) half an hour is 30,000 steps; 4000 steps are 24 degrees.
  EXPECT_EQ(ClockHandAngle(30000, 1440000), 180);
  EXPECT_EQ(ClockHandAngle(4000, 1440000), 24);
  // Zero steps a day gives angle 0, so the function has to answer before it divides.
  EXPECT_EQ(ClockHandAngle(5, 0), 0);
}

TEST(ClockHandAngle, WholeNumbersRoundAsTheRatioDoesTiesToEven) {
  // Against the exact ratio rounded with the tie to the even degree, for the ladder's steps
  // per day (and a few that give ties: 720 steps make 12 degrees a step, 48 make 180).
  for (int32_t perDay : {1, 2, 24, 48, 96, 240, 720, 2400, 4800, 12000, 24000, 48000, 240000, 1440000, 7}) {
    // Short days are walked step by step for three days. Above 3000 steps a day the stride is 7
    // and the walk ends at 200000, which still covers three full hours at 1,440,000 steps a day.
    for (int32_t t = 0; t < 3 * perDay && t < 200000; t += perDay > 3000 ? 7 : 1) {
      const int32_t ticks = 999000000 + t;
      // Multiplying by 24 before taking the remainder keeps the part of the hour a whole number
      // even where a day is not divisible by 24. With 7 steps a day and 1 step gone, 24 % 7 = 3,
      // and 3 * 360 / 7 = 154.3 gives 154 degrees.
      const long double ofHour = static_cast<long double>((ticks % perDay) * 24LL % perDay);
      // In the default rounding mode nearbyint sends ties to the even number. The result is not
      // wrapped: 59920 steps into an hour of 60000 is 359.52 degrees and gives 360, so 360 is a
      // valid answer beside 0.
      const auto expected = static_cast<int16_t>(std::nearbyint(ofHour * 360.0L / perDay));
      ASSERT_EQ(ClockHandAngle(ticks, perDay), expected) << perDay << " " << t;
    }
  }
}

// The bar and a pop-up drawn on a fresh VGA screen, compared with their golden pictures.
class BarPicture : public ::testing::Test {
 protected:
  // The order matters: graphics mode and driver fields come before the geometry derived from them,
  // barLevel before the palette that computes the bar's greys from it, and the date fields before
  // BuildDateText. InitScreenGeometry gets false to keep the centre free of random offsets, which
  // would make pictures differ from run to run.
  void SetUp() override {
    ResetSimulationState();
    platform::InitGraphics(platform::kVgaDriver, platform::kVgaHiMode);
    screenLayer.graphDriver = platform::kVgaDriver;
    screenLayer.graphMode = platform::kVgaHiMode;
    screenLayer.displayMode = 2;
    input.mousePresent = false;
    InitScreenGeometry(false);
    BuildTrigTables();
    screenLayer.barLevel = 19;
    ApplyPaletteScheme(1);
    screenLayer.fullScreenClip = true;
    SetViewArea(false);
    state.month = 2;
    state.day = 29;
    state.baseYear = 2000;
    BuildDateText();
    state.previousStepSize = StepSizeOfIndex(7);
    SetPace(7);
    menuBar.magnificationText = "0.5";
    // The hexadecimal escape ends at N, which is no hexadecimal digit, so this is one byte
    // followed by the letter.
    menuBar.latitudeText = "10\xf8N";
    menuBar.longitudeText = "90\xf8";
    BuildMenuTables();
  }
  void TearDown() override { platform::CloseGraphics(); }
  // Compares full-width rows starting at top. The palette is read at the moment of the call, so it
  // must still be the one the picture was drawn with.
  static ::testing::AssertionResult Rows(int top, int height, const std::string& golden) {
    uint8_t rgb[16][3];
    platform::CurrentRgbPalette(rgb);
    return golden::MatchesGolden(platform::VisiblePageIndices() + top * platform::kScreenWidth,
                                 platform::kScreenWidth, height, rgb, golden::GoldenPath(golden));
  }
};

TEST_F(BarPicture, TheWholeBar) {
  DrawMenuBar();
  ShowStatus("");
  // The bar takes the last 23 rows: with a bottom row of 479 these are 457..479, both ends
  // included.
  EXPECT_TRUE(Rows(ScreenBottom() - 22, 23, "ui_menu_bar.png"));
}

TEST_F(BarPicture, TheCoordinatesBoxWhileTracking) {
  state.viewMode = 4;
  state.skyMode = state.planetMode = true;
  state.selectedPlanet = state.trackedObject = 6;
  DrawMenuBar();
  ShowStatus("paused...");
  EXPECT_TRUE(Rows(ScreenBottom() - 22, 23, "ui_menu_bar_tracking.png"));
}

// Every status text, the longest of the program's own among them, stays inside its cell
// (columns 93..193): a wider one is narrowed, never drawn over the labels beside it.
TEST_F(BarPicture, StatusTextsStayInTheirCell) {
  DrawMenuBar();
  const int bottom = ScreenBottom();
  // Returns a copy of the row, so the rows kept in before do not change when a status text is
  // drawn later.
  const auto row = [&](int y) {
    return std::vector<uint8_t>(platform::VisiblePageIndices() + y * platform::kScreenWidth,
                                platform::VisiblePageIndices() + (y + 1) * platform::kScreenWidth);
  };
  std::vector<std::vector<uint8_t>> before;
  for (int y = bottom - 22; y <= bottom; ++y) before.push_back(row(y));
  // The bar is not redrawn between the texts, so every text is drawn over the one before it and
  // still has to leave the surroundings as they were in the first snapshot.
  for (const char* text : {"paused...", "40 characters at most", "up to 8 letters or digits", "Holding Date...",
                           "-2147483647 .. 2147483647", "20 of 20 asteroids in view",
                           "Page 40: right ascension 25H30 is not 0..24 hours"}) {
    ShowStatus(text);
    // left and right start at the opposite ends and close in on the inked columns. With no ink at
    // all they would pass both edge checks, which is why the number of inked pixels is checked as
    // well.
    int inked = 0, left = platform::kScreenWidth, right = -1;
    for (int y = bottom - 22; y <= bottom; ++y) {
      const std::vector<uint8_t> now = row(y);
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        const bool inCell = x >= 93 && x <= 193 && y >= bottom - 11 && y <= bottom - 2;
        if (!inCell) {
          EXPECT_EQ(now[x], before[y - (bottom - 22)][x]) << text << " at " << x << "," << y;
        }
        // The cell's ground is highlightColour, so any other colour inside it counts as ink.
        if (inCell && now[x] != screenLayer.highlightColour) {
          ++inked;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    EXPECT_GT(inked, 20) << text;
    // Clipped at the cell's edges, the text would reach them.
    EXPECT_GT(left, 93) << text;
    EXPECT_LT(right, 193) << text;
  }
}

// The legible date line keeps to the plain line's cells (x 3..91 of its rows): the rest of
// the bar is the plain bar's to the pixel, for the widest dates too; its text has a
// separator between each two fields.
TEST_F(BarPicture, TheLegibleDateLineKeepsToThePlainCells) {
  struct Case { uint16_t month, day; int32_t year; const char* text; };
  // Each text has 15 characters. A one-digit month gets a space in front and a one-digit day a
  // space behind, so the hour stays in the same columns; a negative year of four digits uses up
  // the last space.
  const Case cases[] = {{2, 29, 2000, " 2/29 00h 2000 "}, {12, 31, 9999, "12/31 00h 9999 "},
                        {1, 3, -4680, " 1/3  00h -4680"}, {10, 1, 1991, "10/1  00h 1991 "}};
  const int bottom = ScreenBottom();
  for (const Case& c : cases) {
    state.month = c.month;
    state.day = c.day;
    state.baseYear = c.year;
    BuildDateText();
    screenLayer.legible = false;
    DrawMenuBar();
    // The pointer is used again after the second draw and then shows the new pixels, while plain
    // is a copy of the first bar. Copying only the pointer would compare the page with itself.
    const uint8_t* page = platform::VisiblePageIndices();
    const std::vector<uint8_t> plain(page, page + platform::kScreenWidth * (bottom + 1));
    screenLayer.legible = true;
    DrawMenuBar();
    EXPECT_EQ(LegibleDateText(0), c.text);
    int changed = 0;
    for (int y = bottom - 22; y <= bottom; ++y)
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        const size_t at = static_cast<size_t>(y) * platform::kScreenWidth + x;
        const bool inCells = x >= 3 && x <= 91 && y >= bottom - 10 && y <= bottom - 1;
        if (!inCells) { EXPECT_EQ(page[at], plain[at]) << c.text << " at " << x << "," << y; }
        changed += page[at] != plain[at];
      }
    // Without this the test would also pass if the legible switch had no effect, since two equal
    // bars differ nowhere outside the cells.
    EXPECT_GT(changed, 40) << c.text;
  }
  state.month = 2;
  state.day = 29;
  state.baseYear = 2000;
  // A whole number of days plus 21/24 of a day sets the clock to 21h. The product is formed before
  // the division, so no part of the hour is lost when a day's steps divide by 24.
  state.timeTicks = (1000000000 / state.ticksPerDay) * state.ticksPerDay + 21 * state.ticksPerDay / 24;
  DrawMenuBar();
  EXPECT_EQ(LegibleDateText(21), " 2/29 21h 2000 ");
  // Order 2 puts the day first, so " 2/29" becomes "29/2 " in the same five columns. Only the text
  // is asked for here and the bar is not redrawn; order 1 is set again below.
  dateLine.dateOrder = 2;
  EXPECT_EQ(LegibleDateText(21), "29/2  21h 2000 ");
  dateLine.dateOrder = 1;
  EXPECT_TRUE(Rows(ScreenBottom() - 22, 23, "ui_menu_bar_legible.png"));
  screenLayer.legible = false;
}

TEST_F(BarPicture, TheViewMenuOverTheBar) {
  DrawMenuBar();
  // The switch has to be on before OpenMenu, which draws the lines in their current state. It can
  // go off right after, because the picture is already on the page.
  viewSwitches.constellationsOn = true;
  popupMenus.currentMenu = 1;
  popupMenus.menuCursor = 3;
  OpenMenu();
  viewSwitches.constellationsOn = false;
  // The rows run from 40 above the pop-up to the bottom row inclusive, hence the 41: with popupTop
  // 300 and bottom 479, rows 260..479 are 220 = 479 - 300 + 41.
  EXPECT_TRUE(Rows(popupMenus.popupTop - 40, ScreenBottom() - popupMenus.popupTop + 41, "ui_view_menu.png"));
}

}  // namespace
