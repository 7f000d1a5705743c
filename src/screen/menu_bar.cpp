/*
 * Draws the bottom bar piece by piece, each piece from the shared state, so that it can be
 * refreshed alone or as part of DrawMenuBar. The drawing functions open a BarDrawingScope,
 * directly or through a function they call, and then use absolute screen coordinates measured up
 * from ScreenBottom. Text style and justification are shared settings of the graphics layer, so
 * pieces that change them mostly finish with DefaultText for the next one. The clock hand and the
 * lock indicators also remember what was last drawn or seen, and do nothing while that is
 * unchanged.
 */
#include "screen/menu_bar.h"

#include <cmath>

#include "astro/precise_planets.h"

#include "state/state.h"
#include "data/menu_texts.h"
#include "platform/clock.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"
#include "screen/text_output.h"

// Scopes nest: DrawMenuBar holds one while DrawViewBox and DrawFindBox open their own. Each
// destructor puts back what its constructor found, so the inner ones return to the full screen and
// the outermost returns to the view's region.
BarDrawingScope::BarDrawingScope() {
  const platform::ViewPortSettings v = platform::GetViewPort();
  left_ = v.left;
  top_ = v.top;
  right_ = v.right;
  bottom_ = v.bottom;
  clip_ = v.clip;
  fullScreen_ = screenLayer.fullScreenClip;
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), false);
}

BarDrawingScope::~BarDrawingScope() {
  platform::SetViewPort(left_, top_, right_, bottom_, clip_);
  screenLayer.fullScreenClip = fullScreen_;
}

MenuBar menuBar;

namespace {

int64_t clockHandSlot = -1;   // the tenth of a second the hand was last drawn in
// There are 361 entries because ClockHandAngle can round up to 360 just before a full hour.
int8_t handEndX[361], handEndY[361];
bool handEndsReady = false;

int16_t BarTop() { return static_cast<int16_t>(ScreenBottom() - 22); }

void DefaultText() {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
}

void SmallText() { platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4); }

// Pairs of arrows drawn with relative segments from a start point.
void ArrowPair(int x1, int y1, int x2, int y2, const int (&first)[4][2], const int (&second)[4][2]) {
  // LineRel continues from where the last segment ended, so the four offsets form one unbroken
  // path and their order matters.
  platform::MoveTo(x1, y1);
  for (const auto& d : first) platform::LineRel(d[0], d[1]);
  platform::MoveTo(x2, y2);
  for (const auto& d : second) platform::LineRel(d[0], d[1]);
}

void UpDownArrows(int x, int y) {
  // The first offset is the shaft; the next two draw one barb and return to the tip, and the last
  // draws the other barb.
  static constexpr int a[4][2] = {{0, -8}, {-2, 2}, {2, -2}, {2, 2}};
  static constexpr int b[4][2] = {{0, 8}, {-2, -2}, {2, 2}, {2, -2}};
  ArrowPair(x - 3, y + 3, x + 3, y - 5, a, b);
}

void RightLeftArrows(int x, int y) {
  static constexpr int a[4][2] = {{10, 0}, {-2, 2}, {2, -2}, {-2, -2}};
  static constexpr int b[4][2] = {{-10, 0}, {2, 2}, {-2, -2}, {2, -2}};
  ArrowPair(x - 3, y - 3, x + 7, y + 1, a, b);
}

// The letters stand under each other, 6 pixels apart, and the text must have at least three. The
// off state is drawn in colour 0 rather than left out, so that it replaces highlighted letters in
// the same pixels.
void LockIndicator(int x, const char* letters, bool on) {
  const int t = ScreenBottom() - 21;
  platform::SetColour(on ? screenLayer.highlightColour : 0);
  for (int k = 0; k < 3; ++k) platform::OutTextXY(x, t - 1 + 6 * k, std::string_view(letters + k, 1));
}

void BoxLabel(int x, std::string_view text) {
  const int bottom = ScreenBottom();
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(x, bottom - 20, x + 8 * static_cast<int>(text.size()) - 1, bottom - 11);
  platform::SetColour(15);
  platform::OutTextXY(x, bottom - 19, text);
  // The first letter's cell is cleared again before the letter is redrawn in colour 13, since
  // hotLetterDrop can shift it and the white one would show behind it. For "Find" at x 459 the
  // cell is 459..466.
  platform::Bar(x, bottom - 20 + screenLayer.hotLetterDrop, x + 7, bottom - 11 + screenLayer.hotLetterDrop);
  platform::SetColour(13);
  platform::OutTextXY(x, bottom - 20 + screenLayer.hotLetterDrop, text.substr(0, 1));
}

bool MoonDotLit() {
  const int bottom = ScreenBottom();
  // The lowest row accepted, bottom - 23, is the one just above the bar's frame, so a Moon behind
  // the bar does not count as in view.
  const bool moonInView = projection.moonScreenX >= 0 && projection.moonScreenX < kScreenWidth && projection.moonScreenY >= 0 && projection.moonScreenY <= bottom - 23;
  return state.skyMode && moonInView && state.fieldScale >= 2.0f;
}

}  // namespace

std::string PlanetName(int planet) {
  // The name table is used from index 1, so 0 and numbers beyond kPlanetCount are turned away
  // before the lookup.
  if (planet < 1 || planet > kPlanetCount) return {};
  return RemoveSpaces(kPlanetNames[planet]);
}

std::string TrackedObjectName(int object) {
  if (object == 10) return "Moon";
  if (object == 11) return "Sun";
  return PlanetName(object);
}

// The order of the tests is the priority: the 3D orbits state overrides even a message passed in,
// a message overrides the view's name, and the planet mode is asked before the plain views.
std::string StatusText(std::string_view text) {
  if (state.threeDOrbits) return "simulator idle";
  if (!text.empty()) return std::string(text);
  if (state.planetMode) {
    if (state.skyMode) return "Track from Earth";
    if (menuBar.lockIdle) return PlanetName(state.selectedPlanet) + " Lock-idle";
    return "Tracking " + PlanetName(state.selectedPlanet);
  }
  return state.skyMode ? "Earth View" : "Space View";
}

namespace {
constexpr int kStatusCellText = 98;  // pixels of text in the status cell, 93..193
}  // namespace

void ShowStatus(std::string_view text) {
  menuBar.shownStatus = StatusText(text);
  // The window's title names the view ("Lumen - Earth View"), not passing messages.
  if (text.empty() && !state.threeDOrbits) platform::SetWindowTitle("Lumen - " + menuBar.shownStatus);
  // While time is held the cell says so in place of the view's name.
  if (text.empty() && !state.threeDOrbits && pace.timeHeld) menuBar.shownStatus = kTimeHeldText;
  // The field and the window title are already set at this point, so they stay current even when
  // there is no graphics screen to draw on.
  if (!platform::GraphicsActive()) return;
  const int bottom = ScreenBottom();
  const std::string& shown = menuBar.shownStatus;
  // The view's own name, and the held-time text in its place, appear in the highlight colour on
  // black; messages and the 3D orbits text are drawn the other way round.
  const bool defaultText = text.empty() && !state.threeDOrbits;
  BarDrawingScope scope;
  platform::SetColour(0);
  platform::SetFillStyle(platform::kSolidFill, defaultText ? 0 : screenLayer.highlightColour);
  platform::Bar(93, bottom - 11, 193, bottom - 2);
  // The distance from the bottom line up to the text's top: 12 for the small font, 10 for the
  // default font used outside the planet mode.
  int lineHeight = 12;
  SmallText();
  if (defaultText) {
    platform::SetColour(screenLayer.highlightColour);
    if (!state.planetMode) {
      platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
      lineHeight = 10;
    }
  }
  // A text wider than the cell is narrowed to fit it, never cut nor drawn over its neighbours.
  const int width = platform::TextWidth(shown);
  // The horizontal ratio is cell width over text width: a text of 140 pixels is drawn at 98/140,
  // or 0.7, of its width, with the height unchanged. The style has to be set again for the user
  // size to take effect.
  if (width > kStatusCellText) {
    platform::SetUserCharSize(kStatusCellText, width, 1, 1);
    platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, platform::kUserCharSize);
  }
  platform::SetTextJustify(platform::kCentreText, platform::kTopText);
  platform::OutTextXY(143, bottom - lineHeight, shown);
  DefaultText();
}

// The hand goes round once an hour. With 1440 ticks a day, tick 75 gives 75 * 24 = 1800, which
// leaves 360 of 1440, and 360 * 360 / 1440 = 90 degrees, a quarter past. A day of no ticks gives 0
// instead of a division by zero.
int16_t ClockHandAngle(int32_t timeTicks, int32_t ticksPerDay) {
  if (ticksPerDay <= 0) return 0;
  // The part of the hour as an exact ratio, so that a full hour is 0, not 359.99..., rounded
  // in whole numbers with a tie to the even degree (the hand is set every pass).
  int64_t ofDay = timeTicks % ticksPerDay;
  // The remainder takes the sign of timeTicks; dropping it keeps the result within 0..360, the
  // range of the hand table.
  if (ofDay < 0) ofDay = -ofDay;
  const int64_t scaled = ofDay * 24 % ticksPerDay * 360;
  int64_t angle = scaled / ticksPerDay;
  // Doubling the remainder compares it with one half without fractions. With 17280 ticks a day
  // each tick is half a degree: tick 1 is a tie at 0.5 and stays 0, while tick 3 is a tie at 1.5
  // and becomes 2.
  const int64_t twice = 2 * (scaled % ticksPerDay);
  if (twice > ticksPerDay || (twice == ticksPerDay && angle % 2 != 0)) ++angle;
  return static_cast<int16_t>(angle);
}

void DrawClockHand() {
  // lastClockAngle changes only when the hand is really drawn. A skipped pass therefore leaves it
  // naming the line still on the screen, which the next drawing must erase.
  const int16_t a = ClockHandAngle(state.timeTicks, state.ticksPerDay);
  if (a == menuBar.lastClockAngle || !platform::GraphicsActive()) return;
  // A turn the window could not show is skipped; the next due pass draws where the hand is.
  if (!platform::EyeRateDue(clockHandSlot)) return;
  const int cy = ScreenBottom() - 17;
  // The hand's end for each whole degree, worked out once: the hand moves every pass.
  if (!handEndsReady) {
    for (int i = 0; i <= 360; ++i) {
      // Dividing by 819.2 turns a table value into pixels, 8192 becoming 10; the ends are kept as
      // offsets from the centre at x 7.
      handEndX[i] = static_cast<int8_t>(std::nearbyint(projection.sinTable[i] / 819.2));
      handEndY[i] = static_cast<int8_t>(std::nearbyint(projection.cosTable[i] / 819.2));
    }
    handEndsReady = true;
  }
  auto hand = [cy](int angle, int colour) {
    // lastClockAngle can be written from outside, so the index is held within the table here.
    const int i = angle < 0 ? 0 : (angle > 360 ? 360 : angle);
    platform::SetColour(colour);
    platform::Line(7, cy, 7 + handEndX[i], cy - handEndY[i]);
  };
  BarDrawingScope scope;
  // The old hand is painted over in the dial's colour 15 before the new one is drawn in 0; the
  // other order would cut gaps into the new hand where the two overlap.
  hand(menuBar.lastClockAngle, 15);
  menuBar.lastClockAngle = a;
  hand(a, 0);
}

void DrawMoonDot() {
  BarDrawingScope scope;
  const int bottom = ScreenBottom();
  const bool lit = MoonDotLit();
  // An unlit dot is filled with colour 0 like its outline, which wipes a lit one.
  const int c = !lit ? 0 : (screenLayer.rgbColours && screenLayer.paletteScheme < 2 ? 5 : 3);
  platform::SetColour(0);
  platform::SetFillStyle(platform::kSolidFill, c);
  platform::FillEllipse(620, bottom - 7, screenLayer.hotLetterDrop + 4, 4);
  if (!lit) return;
  platform::SetColour(1);
  platform::SetFillStyle(platform::kSolidFill, 1);
  // From 270 through 360 to 450 degrees is the right half. The radii are one less than the
  // ellipse's, so the outline survives.
  platform::Sector(620, bottom - 7, 270, 450, screenLayer.hotLetterDrop + 3, 3);
}

void DrawValueCell(int16_t x, uint8_t w, bool active, std::string_view text) {
  const int bottom = ScreenBottom();
  BarDrawingScope scope;
  platform::SetFillStyle(platform::kSolidFill, active ? 0 : screenLayer.highlightColour);
  // The cell reaches w pixels to both sides of x, so it is 2 * w + 1 wide and its text is centred
  // on x.
  platform::Bar(x - w, bottom - 10, x + w, bottom - 2);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kCentreText, platform::kTopText);
  platform::SetColour(active ? screenLayer.highlightColour : 0);
  platform::OutTextXY(x, bottom - 9, text);
  if (active) platform::SetTextJustify(platform::kLeftText, platform::kTopText);
}

namespace {
void DrawPaceCell(bool highlighted) {
  if (!platform::GraphicsActive()) return;
  // Highlighted is the reverse of DrawValueCell's active: an active cell has highlight-coloured
  // text on black, a highlighted one black text on the highlight colour.
  DrawValueCell(kPaceCell.x, kPaceCell.halfWidth, !highlighted, pace.paceText);
}
}  // namespace
// AdjustPace reaches the cell through this pointer, so it needs nothing else from the bar.
void (*drawPaceCell)(bool highlighted) = DrawPaceCell;

void DrawFindBox() {
  const int bottom = ScreenBottom();
  const int t = bottom - 20;
  BarDrawingScope scope;
  DefaultText();
  platform::SetFillStyle(platform::kSolidFill, 0);
  // From the row under the frame: the bar's own hot letter of "Find" reaches up to it.
  platform::Bar(452, t - 1, 504, t + 18);
  if (state.planetMode) {
    BoxLabel(451, "Invert");
    const char marker = projection.invertView ? 31 : 30;
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::Bar(472, bottom - 10, 479, bottom - 2);
    platform::SetColour(screenLayer.highlightColour);
    // The marker is a single char without a terminating zero, so its length has to be given.
    platform::OutTextXY(472, bottom - 9, std::string_view(&marker, 1));
    return;
  }
  BoxLabel(459, "Find");
  SmallText();
  platform::SetColour(screenLayer.highlightColour);
  platform::OutTextXY(455, t + 9, state.viewMode == kSpaceView ? "Constell" : "Orbiters");
  DefaultText();
}

void DrawViewBox() {
  BarDrawingScope scope;
  // The pointer is hidden before its background changes and is not shown again here;
  // UpdateLockIndicators calls ShowPointer after this function.
  HidePointer();
  const int t = ScreenBottom() - 21;
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  // A tracked object from 1 to kTrackedSun turns the box into the coordinates label; other values
  // give the View label with its arrows.
  if (state.trackedObject >= 1 && state.trackedObject <= kTrackedSun) {
    SmallText();
    platform::SetFillStyle(platform::kSolidFill, 15);
    platform::Bar(290, t, 381, t + 10);
    platform::SetColour(0);
    platform::Line(290, t, 290, t + 10);
    platform::Line(290, t + 10, 381, t + 10);
    platform::Line(381, t, 381, t + 10);
    platform::SetColour(14);
    platform::SetTextJustify(platform::kCentreText, platform::kTopText);
    platform::OutTextXY(335, t - 2, TrackedObjectName(state.trackedObject) + " Coords");
    DefaultText();
  } else {
    DefaultText();
    platform::SetColour(15);
    platform::Line(290, t, 290, t + 10);
    platform::Line(381, t, 381, t + 10);
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::Bar(291, t, 380, t + 10);
    platform::SetColour(15);
    UpDownArrows(305, t + 5);
    RightLeftArrows(363, t + 5);
    // The word is drawn in two parts, "iew" one 8-pixel character to the right of the "V", because
    // the hot letter has its own colour and height.
    platform::OutTextXY(329, t + 2, "iew");
    platform::SetColour(13);
    platform::OutTextXY(321, t + screenLayer.hotLetterDrop + 1, "V");
  }
  SmallText();
  LockIndicator(284, "Ins", input.insertOn);
  LockIndicator(384, "Loc", input.savedScrollLock);
  DefaultText();
  DrawMoonDot();
}

void UpdateLockIndicators() {
  const bool scroll = ScrollLockOn();
  // Comparing with the saved states makes each switch count once; a lock that stays on does not
  // store the command code again at the next key test.
  if (scroll == input.savedScrollLock && input.insertOn == input.savedInsert) return;
  if (platform::GraphicsActive()) DrawViewBox();
  if (scroll && !input.savedScrollLock) state.commandKey = kInputLockSwitchedOn;
  input.savedScrollLock = ScrollLockOn();
  ShowPointer();
  if (input.insertOn && !input.savedInsert) state.commandKey = kInputLockSwitchedOn;
  input.savedInsert = input.insertOn;
}

void DrawMenuBar() {
  if (!platform::GraphicsActive()) return;
  const int b = BarTop();
  BarDrawingScope scope;
  platform::SetColour(15);
  platform::SetFillStyle(platform::kSolidFill, 15);
  DefaultText();
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  platform::Rectangle(1, b, 638, b + 22);
  platform::Bar(1, b, 86, b + 10);
  // These two white columns carry the Ins and Loc letters at x 284 and 384, so they must be filled
  // before DrawViewBox draws the letters.
  platform::Bar(281, b, 290, b + 22);
  platform::Bar(381, b, 390, b + 22);
  DrawViewBox();
  platform::SetColour(15);
  for (const BarLabel& label : kBarLabels) platform::OutTextXY(label.x, b + 2, label.text);
  platform::SetColour(13);
  // The hot letters go over the finished labels: with a hotLetterDrop of 1 they land on row b + 2,
  // exactly over the white ones.
  for (const BarLabel& label : kBarLabels) platform::OutTextXY(label.x, b + 1 + screenLayer.hotLetterDrop, std::string_view(label.text, 1));
  platform::OutTextXY(28, b + 1 + screenLayer.hotLetterDrop, "D");
  platform::SetColour(0);
  platform::OutTextXY(36, b + 2, "ate");
  // The planets come from the planetary theory (--precise): a blue P beside "Date".
  if (precise.precisePlanets) {
    platform::SetColour(1);
    platform::OutTextXY(72, b + 2, "P");
  }
  platform::Line(14, b, 14, b + 11);
  SmallText();
  platform::SetColour(screenLayer.highlightColour);
  platform::OutTextXY(399, b + 10, "Data/Ctrl");
  platform::OutTextXY(508, b + 10, "Objects");
  platform::OutTextXY(559, b + 10, "Options");
  DefaultText();
  DrawValueCell(kZoomCell.x, kZoomCell.halfWidth, true, menuBar.magnificationText);
  DrawValueCell(kLatitudeCell.x, kLatitudeCell.halfWidth, true, menuBar.latitudeText);
  DrawValueCell(kLongitudeCell.x, kLongitudeCell.halfWidth, true, menuBar.longitudeText);
  DrawValueCell(kPaceCell.x, kPaceCell.halfWidth, true, pace.paceText);
  DrawFindBox();
  DefaultText();
  DrawDateLine();
  // Below 24 ticks a day a tick is longer than an hour, 12 ticks meaning two hours each, so no
  // hour is drawn.
  if (state.ticksPerDay > 23) DrawHour();
}

// The end table is worked out again at the next drawing, from the sine and cosine tables as they
// are then. lastClockAngle is left alone.
void ResetClockHand() {
  clockHandSlot = -1;
  handEndsReady = false;
}
