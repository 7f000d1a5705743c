/*
 * Draws with the graphics layer and reads the page back, either as a set of non-zero pixels or as
 * a flat copy of all colours, and compares that with geometry worked out by hand. Colours, styles,
 * view port and text settings live in the layer and stay in force from call to call, so the order
 * of calls within a test matters. The fixtures start a mode before each test and close it
 * afterwards: 640 x 480 with one page, or 640 x 350 with two. The last test compares a whole scene
 * with a stored image.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "support/golden.h"

using namespace platform;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Every non-zero pixel of the active page (absolute coordinates).
PixelSet SetPixels() {
  PixelSet s;
  // GetPixel counts from the view port, so the port is opened to the full screen first. It stays
  // that way: a test that goes on drawing in a smaller port must set it again, while its later
  // GetPixel calls use screen coordinates.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (GetPixel(x, y)) s.insert({x, y});
  return s;
}

// Row by row, so pixel x, y is at y * 640 + x. Unlike SetPixels this leaves the view port alone
// and reads through it, so it needs the full screen to be set.
std::vector<uint8_t> Snapshot() {
  std::vector<uint8_t> v;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) v.push_back(uint8_t(GetPixel(x, y)));
  return v;
}

struct Box {
  // The limits start inside out, so the first pixel replaces all four. For an empty set they stay
  // that way, with left greater than right.
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
};
Box BoundsOf(const PixelSet& s) {
  Box b;
  for (auto [x, y] : s) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

// Some busy content, so that restoring tests mean something.
void DrawBackground() {
  // The start of each row shifts: y = 0, 3 and 6 begin at x = 0, 1 and 2. Some of the pixels get
  // colour 0 and do not show up in SetPixels.
  for (int y = 0; y <= GetMaxY(); y += 3)
    for (int x = (y * 7) % 5; x <= GetMaxX(); x += 5) PutPixel(x, y, (x + y) % 16);
}

class Graphics : public ::testing::Test {
 protected:
  // Starting the mode anew gives each test a blank page and the default settings, which some of
  // them rely on.
  void SetUp() override { ASSERT_EQ(InitGraphics(kVgaDriver, kVgaHiMode), kGraphicsOk); }
  void TearDown() override { CloseGraphics(); }
};

class GraphicsEga : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitGraphics(kEgaDriver, kEgaHiMode), kGraphicsOk); }
  void TearDown() override { CloseGraphics(); }
};

}  // namespace

TEST(GraphicsStart, DetectsVgaUnlessEgaIsPreferredAndRejectsUnknownModes) {
  int16_t driver = 0, mode = 0;
  PreferEgaMode(false);
  DetectGraphics(driver, mode);
  EXPECT_EQ(driver, kVgaDriver);
  EXPECT_EQ(mode, kVgaHiMode);
  PreferEgaMode(true);
  DetectGraphics(driver, mode);
  EXPECT_EQ(driver, kEgaDriver);
  EXPECT_EQ(mode, kEgaHiMode);
  // With the detect driver the preference decides: 350 lines and two pages show that the EGA mode
  // was taken.
  ASSERT_EQ(InitGraphics(kDetectDriver, 0), kGraphicsOk);
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_EQ(PageCount(), 2);
  // The preference outlives the call, so it is put back for whatever runs next.
  PreferEgaMode(false);

  EXPECT_EQ(InitGraphics(7, 0), kGraphicsInvalidDriver);
  EXPECT_EQ(InitGraphics(kEgaDriver, kVgaHiMode), kGraphicsInvalidMode);
  // Reading the result also clears it: the first call gives the error, the second one kGraphicsOk.
  EXPECT_EQ(GraphicsResult(), kGraphicsInvalidMode);
  EXPECT_EQ(GraphicsResult(), kGraphicsOk);
  EXPECT_STRNE(GraphicsErrorMessage(kGraphicsInvalidMode), GraphicsErrorMessage(kGraphicsOk));
  ASSERT_EQ(InitGraphics(kVgaDriver, kVgaHiMode), kGraphicsOk);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(PageCount(), 1);
  CloseGraphics();
  EXPECT_FALSE(GraphicsActive());
  EXPECT_GE(RegisterLinkedFont(kSmallFont), 0);
  EXPECT_GE(RegisterLinkedFont(kTriplexFont), 0);
  EXPECT_LT(RegisterLinkedFont(9), 0);
}

TEST_F(Graphics, LinesIncludeBothEndsAndFollowTheIdealLine) {
  const int cases[][4] = {{10, 10, 10, 10}, {10, 10, 60, 10}, {10, 10, 10, 70}, {10, 10, 60, 60},
                          {60, 10, 10, 60}, {5, 100, 200, 137}, {300, 5, 311, 200},
                          {400, 400, 20, 300}, {630, 470, 0, 0}};
  for (const auto& c : cases) {
    ClearDevice();
    SetColour(7);
    Line(c[0], c[1], c[2], c[3]);
    const PixelSet forward = SetPixels();
    SCOPED_TRACE(::testing::Message() << c[0] << "," << c[1] << " - " << c[2] << "," << c[3]);
    EXPECT_TRUE(forward.count({c[0], c[1]}));
    EXPECT_TRUE(forward.count({c[2], c[3]}));
    const int dx = std::abs(c[2] - c[0]), dy = std::abs(c[3] - c[1]);
    // One pixel for each step along the longer axis: from 5,100 to 200,137 dx is 195 and dy 37,
    // which makes 196 pixels.
    EXPECT_EQ(int(forward.size()), std::max(dx, dy) + 1);
    for (auto [x, y] : forward) {
      // distance along the minor axis from the ideal line
      if (dx >= dy && dx > 0) {
        // For that line at x = 105 the ideal is 100 + 100 * 37 / 195, about 118.97, so the pixel
        // has to be at y = 119.
        const double ideal = c[1] + double(x - c[0]) * (c[3] - c[1]) / (c[2] - c[0]);
        EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
      } else if (dy > 0) {
        const double ideal = c[0] + double(y - c[1]) * (c[2] - c[0]) / (c[3] - c[1]);
        EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
      }
    }
    ClearDevice();
    // Ties between two pixels must fall the same way from either end; otherwise an exclusive-or
    // line drawn backwards would not erase the forward one.
    Line(c[2], c[3], c[0], c[1]);
    EXPECT_EQ(SetPixels(), forward) << "the reverse line differs";
  }
}

TEST_F(Graphics, LineStylesAndThickness) {
  SetColour(3);
  SetLineStyle(kDottedLine, 0, kNormalWidth);
  Line(0, 0, 31, 0);
  EXPECT_EQ(SetPixels().size(), 16u);   // two on, two off
  ClearDevice();
  SetLineStyle(kUserLine, 0x8000, kNormalWidth);
  // The pattern is used from its highest bit and repeats after 16 pixels, so 0x8000 sets 0, 16 and
  // 32 of the 48.
  Line(0, 0, 47, 0);
  EXPECT_EQ(SetPixels(), (PixelSet{{0, 0}, {16, 0}, {32, 0}}));
  ClearDevice();
  SetLineStyle(kSolidLine, 0, kThickWidth);
  Line(10, 10, 20, 10);
  const Box b = BoundsOf(SetPixels());
  // 11 columns in 3 rows, one on either side of the line.
  EXPECT_EQ(SetPixels().size(), 33u);
  EXPECT_EQ(b.top, 9);
  EXPECT_EQ(b.bottom, 11);
}

TEST_F(Graphics, ViewPortOffsetsAndClipsOnlyWhenAsked) {
  SetColour(5);
  SetViewPort(100, 100, 199, 149, true);
  Line(-50, 20, 300, 20);
  Line(-20000, -9000, 20000, 9000);   // far ends cost nothing and still clip
  PutPixel(-1, 0, 5);
  PutPixel(0, 0, 5);
  // From here on the coordinates are those of the screen, because SetPixels has opened the port.
  Box b = BoundsOf(SetPixels());
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.right, 199);
  EXPECT_GE(b.top, 100);
  EXPECT_LE(b.bottom, 149);
  EXPECT_EQ(GetPixel(100, 120), 5);   // the row at y = 20 of the port runs edge to edge
  EXPECT_EQ(GetPixel(199, 120), 5);
  EXPECT_EQ(GetPixel(100, 100), 5);

  ClearDevice();
  // The port is set again after SetPixels, now without clipping: x = -50 and 300 become 50 and 400
  // on the screen, and both ends show.
  SetViewPort(100, 100, 199, 149, false);
  Line(-50, 20, 300, 20);
  b = BoundsOf(SetPixels());
  EXPECT_EQ(b.left, 50);
  EXPECT_EQ(b.right, 400);
  EXPECT_EQ(b.top, 120);

  // clearing the port leaves the rest alone
  SetViewPort(0, 0, 639, 479, true);
  // No fill style has been chosen, so this uses the default, solid in colour 15.
  Bar(0, 0, 639, 479);
  SetViewPort(100, 100, 199, 149, true);
  ClearViewPort();
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(GetPixel(99, 100), 15);
  EXPECT_EQ(GetPixel(100, 100), 0);
  EXPECT_EQ(GetPixel(199, 149), 0);
  EXPECT_EQ(GetPixel(200, 149), 15);
}

TEST_F(Graphics, ExclusiveOrTwiceRestores) {
  DrawBackground();
  const auto before = Snapshot();
  SetWriteMode(kXorMode);
  SetColour(11);
  // One pass of a rectangle toggles each pixel of its border once and nothing else, down to two
  // rows or columns and a single one.
  const struct {
    int left, top, right, bottom;
  } rectangles[] = {{40, 50, 300, 51}, {450, 100, 451, 140}, {40, 60, 300, 60}, {500, 10, 500, 30},
                    {200, 200, 200, 200}, {20, 20, 90, 80}};
  for (const auto& r : rectangles) {
    Rectangle(r.left, r.top, r.right, r.bottom);
    // The scan goes two pixels beyond the rectangle to catch strays outside the border.
    for (int y = r.top - 2; y <= r.bottom + 2; ++y)
      for (int x = r.left - 2; x <= r.right + 2; ++x) {
        const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
        const bool border = inside && (x == r.left || x == r.right || y == r.top || y == r.bottom);
        const uint8_t was = before[static_cast<size_t>(y) * 640 + x];
        // A corner drawn by two sides would be toggled twice and come out unchanged. A pixel of
        // colour 10 on the border has to read 10 ^ 11 = 1.
        ASSERT_EQ(GetPixel(x, y), border ? (was ^ 11) : was) << r.left << "," << r.top << " at " << x << "," << y;
      }
    Rectangle(r.left, r.top, r.right, r.bottom);
  }
  ASSERT_EQ(Snapshot(), before);
  for (int pass = 0; pass < 2; ++pass) {
    Line(3, 7, 500, 333);
    Rectangle(40, 50, 300, 51);
    Rectangle(20, 20, 90, 80);
    const GraphPoint open[] = {{10, 400}, {200, 420}, {210, 300}, {15, 399}};
    DrawPoly(4, open);
    MoveTo(600, 10);
    LineRel(-30, 200);
    if (pass == 0) {
      // Shows that the first pass drew something; without it the final comparison would also hold
      // if nothing were drawn.
      EXPECT_NE(Snapshot(), before);
    }
  }
  EXPECT_EQ(Snapshot(), before);
  // pixels, filled figures and text copy whatever the write mode
  PutPixel(1, 1, 9);
  PutPixel(1, 1, 9);
  EXPECT_EQ(GetPixel(1, 1), 9);
  const GraphPoint tri[] = {{300, 300}, {340, 300}, {320, 330}};
  SetFillStyle(kSolidFill, 9);
  // Drawn twice on purpose: under exclusive-or the second pass would remove what the first one
  // drew.
  for (int pass = 0; pass < 2; ++pass) {
    FillPoly(3, tri);
    FillEllipse(100, 300, 10, 8);
    OutTextXY(400, 400, "\xDB");
  }
  EXPECT_EQ(GetPixel(300, 300), 11);   // the outline
  EXPECT_EQ(GetPixel(320, 310), 9);
  EXPECT_EQ(GetPixel(100, 300), 9);
  EXPECT_EQ(GetPixel(403, 403), 11);
}

TEST_F(Graphics, ImagesRoundTripInCopyAndXor) {
  DrawBackground();
  SetColour(13);
  Line(10, 10, 60, 40);
  const int l = 7, t = 5, r = 69, b = 44;   // width 63: not a whole number of bytes
  // A 4-byte header, then 40 rows of 4 planes; 63 pixels round up to 8 bytes a plane, so 1284
  // bytes in all.
  EXPECT_EQ(ImageSize(l, t, r, b), 4u + 40u * 4u * 8u);
  EXPECT_EQ(ImageSize(0, 0, 4, 7), 36u);    // a 5 x 8 glyph fits a 40-byte record
  std::vector<uint8_t> saved(ImageSize(l, t, r, b));
  GetImage(l, t, r, b, saved.data());
  const auto before = Snapshot();

  SetFillStyle(kSolidFill, 4);
  // Wipes the saved area, so only PutImage can bring it back.
  Bar(l, t, r, b);
  PutImage(l, t, saved.data(), kCopyPut);
  EXPECT_EQ(Snapshot(), before);

  PutImage(300, 200, saved.data(), kXorPut);
  EXPECT_NE(Snapshot(), before);
  PutImage(300, 200, saved.data(), kXorPut);
  EXPECT_EQ(Snapshot(), before);

  // or / and / not on one pixel
  const uint8_t one[] = {0, 0, 0, 0, 0x80, 0x00, 0x80, 0x00};   // 1 x 1, value 1 | 4 = 5
  // Each step works on the result of the one before: 10 | 5 = 15, then 15 & 5 = 5. The last one
  // stores the inverted image, 5 ^ 15 = 10, whatever was there.
  PutPixel(0, 0, 10);
  PutImage(0, 0, one, kOrPut);
  EXPECT_EQ(GetPixel(0, 0), 15);
  PutImage(0, 0, one, kAndPut);
  EXPECT_EQ(GetPixel(0, 0), 5);
  PutImage(0, 0, one, kNotPut);
  EXPECT_EQ(GetPixel(0, 0), 10);

  // off the screen edges: nothing written out of bounds, the visible part placed
  PutImage(620, 470, saved.data(), kCopyPut);
  // The corner of the screen is 19 columns and 9 rows into the image, so it must show what stood
  // at 26,14 when the image was taken.
  EXPECT_EQ(GetPixel(639, 479), saved.empty() ? 0 : before[size_t(t + 9) * 640 + size_t(l + 19)]);
}

TEST_F(Graphics, BarsAndRectanglesCoverTheirEdgesExactly) {
  SetFillStyle(kSolidFill, 6);
  Bar(20, 15, 10, 10);   // corners in any order
  PixelSet s = SetPixels();
  EXPECT_EQ(s.size(), 11u * 6u);
  Box b = BoundsOf(s);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.right, 20);
  EXPECT_EQ(b.bottom, 15);

  ClearDevice();
  SetColour(2);
  Rectangle(100, 50, 140, 80);
  s = SetPixels();
  // Two sides of 41 and two of 31 pixels, less the four corners counted twice: 140.
  EXPECT_EQ(s.size(), size_t(2 * 41 + 2 * 31 - 4));
  EXPECT_TRUE(s.count({100, 50}) && s.count({140, 80}) && s.count({100, 80}) && s.count({140, 50}));
  EXPECT_FALSE(s.count({101, 51}));

  // a hatch fills with the colour where the pattern is set and 0 elsewhere
  ClearDevice();
  SetFillStyle(kLineFill, 9);
  Bar(0, 0, 15, 7);
  EXPECT_EQ(GetPixel(3, 0), 9);
  EXPECT_EQ(GetPixel(3, 2), 0);
  SetFillStyle(kEmptyFill, 9);
  Bar(0, 0, 15, 7);
  EXPECT_TRUE(SetPixels().empty());
}

TEST_F(Graphics, FilledEllipsesAreSymmetricAndInsideTheirBounds) {
  // Includes the flat cases: 0, 0 is a single dot and 3, 0 a row of 7 pixels. They have no inside,
  // so their centre shows the outline colour 4 and not the fill 9.
  const int radii[][2] = {{0, 0}, {1, 1}, {5, 4}, {30, 7}, {7, 30}, {100, 73}, {3, 0}};
  for (const auto& rr : radii) {
    ClearDevice();
    const int cx = 320, cy = 240, a = rr[0], b = rr[1];
    SetColour(4);
    SetFillStyle(kSolidFill, 9);
    FillEllipse(cx, cy, a, b);
    const PixelSet s = SetPixels();
    SCOPED_TRACE(::testing::Message() << "radii " << a << ", " << b);
    const Box box = BoundsOf(s);
    EXPECT_EQ(box.left, cx - a);
    EXPECT_EQ(box.right, cx + a);
    EXPECT_EQ(box.top, cy - b);
    EXPECT_EQ(box.bottom, cy + b);
    for (auto [x, y] : s) {
      EXPECT_TRUE(s.count({2 * cx - x, y}) && s.count({x, 2 * cy - y})) << x << "," << y;
      // no pixel far outside the true ellipse
      if (a > 0 && b > 0) {
        // Both radii are taken one larger, to leave room for the rounding of the rim to whole
        // pixels.
        const double u = double(x - cx) / (a + 1), v = double(y - cy) / (b + 1);
        EXPECT_LE(u * u + v * v, 1.0 + 1e-9) << x << "," << y;
      }
    }
    // the inside is filled, the rim outlined
    EXPECT_EQ(GetPixel(cx, cy), (a > 0 && b > 0) ? 9 : 4);
    EXPECT_EQ(GetPixel(cx + a, cy), 4);
  }
}

TEST_F(Graphics, CirclesArcsAndSectors) {
  SetColour(7);
  Circle(200, 200, 50);
  PixelSet s = SetPixels();
  Box b = BoundsOf(s);
  EXPECT_EQ(b.right - b.left, 100);
  EXPECT_EQ(b.bottom - b.top, 100);   // square pixels at 640 x 480

  ClearDevice();
  // Angles start at the right and run anticlockwise, so 0 to 90 covers x from 200 to 250 and y
  // from 150 up to 200.
  Arc(200, 200, 0, 90, 50);   // the upper right quarter
  s = SetPixels();
  b = BoundsOf(s);
  EXPECT_EQ(b.left, 200);
  EXPECT_EQ(b.right, 250);
  EXPECT_EQ(b.top, 150);
  EXPECT_EQ(b.bottom, 200);

  ClearDevice();
  SetFillStyle(kSolidFill, 1);
  SetColour(1);
  // 450 is 360 + 90: the sector runs from the bottom through 0 to the top, which leaves nothing to
  // the left of x = 300.
  Sector(300, 300, 270, 450, 8, 6);   // past 360: the right half
  b = BoundsOf(SetPixels());
  EXPECT_EQ(b.left, 300);
  EXPECT_EQ(b.right, 308);
  EXPECT_EQ(b.top, 294);
  EXPECT_EQ(b.bottom, 306);
  EXPECT_EQ(GetPixel(304, 300), 1);
}

TEST_F(GraphicsEga, CirclesAreRoundOnTheTallPixels) {
  SetColour(7);
  // The radius counts along x. Upwards it is divided by the height of a pixel, and 73.2 rounds to
  // 73 rows.
  Circle(300, 170, 100);
  const Box b = BoundsOf(SetPixels());
  EXPECT_EQ(b.right - b.left, 200);
  EXPECT_EQ(b.bottom - b.top, 2 * 73);   // 100 / 1.366
}

TEST_F(Graphics, PolygonsFillInsideTheirOutline) {
  const GraphPoint tri[] = {{100, 100}, {200, 100}, {150, 180}};
  const int16_t triXy[] = {100, 100, 200, 100, 150, 180};
  SetColour(12);
  SetFillStyle(kSolidFill, 3);
  FillPoly(3, tri);
  const PixelSet s = SetPixels();
  const auto snap = Snapshot();
  const Box b = BoundsOf(s);
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.right, 200);
  EXPECT_EQ(b.top, 100);
  EXPECT_EQ(b.bottom, 180);
  EXPECT_EQ(GetPixel(150, 130), 3);
  EXPECT_EQ(GetPixel(150, 100), 12);
  // Inside the bounding box but outside the triangle, whose left edge is near x = 144 on this row.
  EXPECT_EQ(GetPixel(110, 170), 0);
  ClearDevice();
  // The same corners as a plain list of x and y values must give the same picture, pixel for
  // pixel.
  FillPoly(3, triXy);
  EXPECT_EQ(Snapshot(), snap);

  ClearDevice();
  SetColour(2);
  Rectangle(10, 10, 50, 40);
  SetFillStyle(kSolidFill, 5);
  // The last argument is the border colour: the fill spreads from 30,30 up to pixels of colour 2,
  // reaches the inner corners and leaves the border itself alone.
  FloodFill(30, 30, 2);
  EXPECT_EQ(GetPixel(11, 11), 5);
  EXPECT_EQ(GetPixel(49, 39), 5);
  EXPECT_EQ(GetPixel(10, 10), 2);
  EXPECT_EQ(GetPixel(51, 30), 0);
}

TEST_F(Graphics, BitmapTextDrawsTheFontCells) {
  EXPECT_EQ(TextWidth("Lumen"), 40);
  EXPECT_EQ(TextHeight("Lumen"), 8);
  SetColour(14);
  OutTextXY(16, 24, "A\xC9");
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      // Each font row is one byte with the leftmost pixel in bit 7, hence the shift by 7 - c.
      EXPECT_EQ(GetPixel(16 + c, 24 + r) != 0, ((kFont8x8['A'][r] >> (7 - c)) & 1) != 0);
      EXPECT_EQ(GetPixel(24 + c, 24 + r) != 0, ((kFont8x8[0xC9][r] >> (7 - c)) & 1) != 0);
    }
  EXPECT_EQ(GetPixel(16 + 2, 24 + 0), 14);   // the apex of the 'A'

  // size 2 doubles, centring moves by half the width, bottom puts the cell above y
  SetTextStyle(kDefaultFont, kHorizontalText, 2);
  EXPECT_EQ(TextWidth("ab"), 32);
  ClearDevice();
  SetTextJustify(kCentreText, kBottomText);
  OutTextXY(320, 100, "\xDB\xDB");   // full blocks
  const Box b = BoundsOf(SetPixels());
  // Two characters at size 2 are 32 pixels wide, so they start 16 to the left of 320. They are 16
  // high and end on row 100, so the top is row 85.
  EXPECT_EQ(b.left, 304);
  EXPECT_EQ(b.right, 335);
  EXPECT_EQ(b.bottom, 100);
  EXPECT_EQ(b.top, 85);

  // OutText advances the current position
  SetTextStyle(kDefaultFont, kHorizontalText, 1);
  SetTextJustify(kLeftText, kTopText);
  MoveTo(5, 5);
  OutText("abc");
  EXPECT_EQ(GetX(), 29);
}

TEST_F(Graphics, StrokedTextGrowsWithSizeAndFollowsJustification) {
  for (int font : {kSmallFont, kTriplexFont}) {
    SCOPED_TRACE(font);
    int last = 0;
    for (int size = 1; size <= 10; ++size) {
      SetTextStyle(font, kHorizontalText, size);
      const int w = TextWidth("Jupiter");
      EXPECT_GT(w, last);
      last = w;
    }
    SetTextStyle(font, kHorizontalText, 4);
    EXPECT_GT(TextWidth("J"), 0);
    ClearDevice();
    SetColour(10);
    SetTextJustify(kLeftText, kBottomText);
    OutTextXY(100, 200, "H");
    const Box left = BoundsOf(SetPixels());
    EXPECT_GE(left.left, 100);
    EXPECT_EQ(left.bottom, 200);   // the baseline
    const int capHeight = left.bottom - left.top;
    EXPECT_GT(capHeight, 3);

    ClearDevice();
    SetTextJustify(kRightText, kTopText);
    OutTextXY(300, 200, "H");
    const Box right = BoundsOf(SetPixels());
    EXPECT_LE(right.right, 300);
    // The gap between the edge of the text box and the first stroke must be the same however the
    // text is justified; the box begins at 300 less the width here and at 100 above.
    EXPECT_EQ(right.left - (300 - TextWidth("H")), left.left - 100);
    EXPECT_EQ(right.bottom, 200 + TextHeight("H"));   // the box top is at y

    ClearDevice();
    SetTextJustify(kCentreText, kMiddleText);
    OutTextXY(400, 200, "HH");
    const Box mid = BoundsOf(SetPixels());
    // The tolerance allows for the space around the strokes, which belongs to the text width but
    // shows no pixels.
    EXPECT_NEAR((mid.left + mid.right) / 2.0, 400, 2.0);
    EXPECT_NEAR((mid.top + mid.bottom) / 2.0, 200, 1.0);

    // written upwards, the text runs up the screen with its baseline at x when right-justified
    ClearDevice();
    SetTextStyle(font, kVerticalText, 4);
    SetTextJustify(kRightText, kBottomText);
    OutTextXY(300, 300, "-Jupiter");
    const Box up = BoundsOf(SetPixels());
    EXPECT_GT(up.bottom - up.top, up.right - up.left);
    EXPECT_LE(up.bottom, 300);
    EXPECT_GE(up.top, 300 - TextWidth("-Jupiter") - 1);
    EXPECT_LE(up.right, 300 + TextHeight("J") / 4 + 1);   // only descenders cross the baseline
    EXPECT_GE(up.right, 300);
    SetTextStyle(kDefaultFont, kHorizontalText, 1);
    SetTextJustify(kLeftText, kTopText);
  }
}

TEST_F(Graphics, UserCharSizeScalesEachAxis) {
  SetTextStyle(kSmallFont, kHorizontalText, 4);
  const int w4 = TextWidth("Orion"), h4 = TextHeight("Orion");
  // Two fractions, 1/1 across and 4/3 down, applied to the size 4 letters: the width stays as it
  // was and the height grows by a third.
  SetUserCharSize(1, 1, 4, 3);
  EXPECT_EQ(GetTextSettings().size, kUserCharSize);
  EXPECT_EQ(TextWidth("Orion"), w4);
  EXPECT_NEAR(TextHeight("Orion"), h4 * 4.0 / 3.0, 1.0);
  SetUserCharSize(2, 1, 1, 1);
  EXPECT_NEAR(TextWidth("Orion"), 2 * w4, 1.0);
}

TEST_F(GraphicsEga, PagesStaySeparate) {
  // Drawing goes to the active page and the screen shows the visual page; the two are set
  // separately, so page 1 can be filled unseen.
  SetActivePage(1);
  SetFillStyle(kSolidFill, 6);
  Bar(0, 0, 639, 349);
  EXPECT_EQ(VisiblePageIndices()[0], 0);   // page 0 is shown and untouched
  SetVisualPage(1);
  EXPECT_EQ(VisiblePageIndices()[640 * 349 + 639], 6);
  SetActivePage(0);
  EXPECT_EQ(GetPixel(5, 5), 0);
  PutPixel(5, 5, 3);
  // Page 1 still has colour 6 afterwards, which shows that only the active page was cleared.
  ClearDevice();   // page 0 only
  SetActivePage(1);
  EXPECT_EQ(GetPixel(5, 5), 6);
  EXPECT_EQ(GetActivePage(), 1);
  EXPECT_EQ(GetVisualPage(), 1);
}

TEST_F(Graphics, TheSingleVgaPageIgnoresPageOne) {
  // With one page the request is ignored, so code written for two pages keeps drawing on the page
  // that is shown.
  SetActivePage(1);
  SetVisualPage(1);
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 0);
}

TEST_F(Graphics, ArgbGoesThroughPaletteAndColourRegisters) {
  std::vector<uint32_t> argb(640 * 480);
  PutPixel(0, 0, 6);
  PutPixel(1, 0, 2);
  PutPixel(2, 0, 15);
  // set palette entry 2 to register 2 and program the register, as the screen layer does
  SetPaletteEntry(2, 2);
  // Register values run from 0 to 63 and are spread over 0 to 255: 63 becomes FF and 21 becomes
  // 55, which gives FF0055.
  SetColourRegister(2, 63, 0, 21);
  VisiblePageToArgb(argb.data(), 640);
  EXPECT_EQ(argb[0], 0xFFAA5500u);   // entry 6 shows register 20: brown
  EXPECT_EQ(argb[1], 0xFFFF0055u);
  EXPECT_EQ(argb[2], 0xFFFFFFFFu);
  EXPECT_EQ(argb[3], 0xFF000000u);
  int r, g, b;
  GetColourRegister(2, r, g, b);
  EXPECT_EQ(r * 10000 + g * 100 + b, 630021);
  // the pitch leaves the rest of each output row alone
  std::vector<uint32_t> wide(700 * 480, 7);
  // The second argument is the row length in pixels. Places 640 to 699 of each row are not
  // written, and the next row starts at 700.
  VisiblePageToArgb(wide.data(), 700);
  EXPECT_EQ(wide[640], 7u);
  EXPECT_EQ(wide[700 + 3], 0xFF000000u);
}

TEST_F(GraphicsEga, ArgbTakesTheEgaValuesInThe350LineMode) {
  std::vector<uint32_t> argb(640 * 350);
  // Register 1 is made white on purpose: if it counted, the first pixel would come out white and
  // not grey.
  SetColourRegister(1, 63, 63, 63);   // registers play no part here
  SetPaletteEntry(1, 56);             // dark grey: the secondary bits
  // The low three bits add AA to blue, green and red, the high three add 55. Here red and green
  // have both bits and blue only its high one: FFFF55. The default 20 is 010100, red AA and green
  // 55, the brown of AA5500.
  SetPaletteEntry(2, 0x3E);           // 111110: bright yellow
  PutPixel(0, 0, 1);
  PutPixel(1, 0, 2);
  PutPixel(2, 0, 6);
  VisiblePageToArgb(argb.data(), 640);
  EXPECT_EQ(argb[0], 0xFF555555u);
  EXPECT_EQ(argb[1], 0xFFFFFF55u);
  EXPECT_EQ(argb[2], 0xFFAA5500u);   // default entry 6 = EGA 20
}

TEST_F(Graphics, AFigureSceneMatchesItsGoldenImage) {
  SetColour(15);
  Rectangle(5, 5, 634, 474);
  SetColour(4);
  SetFillStyle(kSolidFill, 9);
  FillEllipse(100, 100, 60, 40);
  SetFillStyle(kHatchFill, 10);
  SetColour(11);
  Sector(250, 100, 30, 300, 50, 50);
  SetFillStyle(kSlashFill, 12);
  // The outline crosses itself, so the picture also fixes how the middle of the star is filled. It
  // is drawn in colour 11, still set from the sector.
  const GraphPoint star[] = {{400, 40}, {420, 160}, {340, 80}, {460, 80}, {380, 160}};
  FillPoly(5, star);
  SetColour(14);
  Ellipse(540, 100, 0, 360, 60, 30);
  SetLineStyle(kDashedLine, 0, kNormalWidth);
  Line(20, 200, 620, 230);
  SetLineStyle(kCentreLine, 0, kThickWidth);
  Line(20, 220, 620, 250);
  SetLineStyle(kSolidLine, 0, kNormalWidth);
  SetColour(10);
  SetTextStyle(kTriplexFont, kHorizontalText, 5);
  OutTextXY(20, 260, "Triplex 5: Jupiter");
  SetTextStyle(kSmallFont, kHorizontalText, 4);
  OutTextXY(20, 330, "Small 4: Data/Ctrl Objects Options");
  SetTextStyle(kDefaultFont, kHorizontalText, 1);
  OutTextXY(20, 350, "8x8: \xC9\xCD\xCB\xCD\xBB \x04 \x1E \x1F \xF8 \xB0\xB1\xB2");
  SetTextStyle(kSmallFont, kVerticalText, 4);
  SetTextJustify(kRightText, kBottomText);
  OutTextXY(600, 460, "-Saturn");
  // Any change in a figure, a line pattern or a font shows up here, including those that the tests
  // above do not measure.
  EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath("platform/figures.png"));
}
