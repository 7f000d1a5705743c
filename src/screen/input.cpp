/*
 * Merges keyboard and mouse into one stream of byte codes, and draws the mouse pointer and the
 * cross-hair over the picture. ReadInput is the way in: a waiting key comes before the mouse,
 * clicks become Enter, click or Esc codes, and motion becomes an arrow key, kInputExtended with
 * its direction in input.scanCode. The shared input object also holds the Shift state and the
 * source of the last read, so callers look at it before reading again. Pointer and cross-hair save
 * the pixels under them before drawing, and these must be put back before the next save.
 */
#include "screen/input.h"
#include "screen/projection.h"

#include <cmath>
#include <cstdlib>

#include "state/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "screen/menu_bar.h"
#include "screen/screen_layer.h"

Input input;
// Scheme 9 (Pluto's close-up) keeps the ordinary colours, so it shares scheme 1's pointer.
const uint8_t pointerColours[kPointerColourCount] = {2, 8, 11, 8, 6, 7, 5, 8, 6, 8};

namespace {

// Draws in whole-screen coordinates whatever view port is in force, then puts it back.
struct FullScreenScope {
  // This initialiser runs before the constructor's body, so it still captures the caller's view
  // port.
  platform::ViewPortSettings saved = platform::GetViewPort();
  FullScreenScope() { platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), false); }
  ~FullScreenScope() { platform::SetViewPort(saved.left, saved.top, saved.right, saved.bottom, saved.clip); }
};

// The two lowest bits are the two Shift keys: 1 or 2 means one is down, while 3 (both) and 0
// answer false.
bool ExactlyOneShift(uint8_t shiftState) {
  const int s = shiftState % 4;
  return s == 1 || s == 2;
}

// The box is centred on the cursor: 9 pixels to each side make 19 columns, and an arm of 7 gives
// 15 rows. Shapes 1 and 2 fill it to its edges, so a larger shape needs a larger box here or it
// leaves traces.
void SaveCursorBackground() {
  FullScreenScope full;
  SaveRegion(screenLayer.cursorSlot, input.cursorX - 9, input.cursorY - screenLayer.cursorArm, 19, 2 * screenLayer.cursorArm + 1);
}

void RestoreCursorBackground() {
  FullScreenScope full;
  RestoreRegion(screenLayer.cursorSlot);
}

void DrawCrossHair() {
  FullScreenScope full;
  const int x = input.cursorX, y = input.cursorY, a = screenLayer.cursorArm;
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  switch (input.cursorStyle) {
    case 1:
      platform::SetColour(8);
      platform::Rectangle(x - 9, y - a, x + 9, y + a);
      break;
    case 2:
      platform::SetColour(10);
      platform::Line(x - 9, y, x + 9, y);
      platform::Line(x, y - a, x, y + a);
      break;
    default:
      platform::SetColour(10);
      platform::Line(x - 4, y, x, y);
      platform::Line(x, y - 4, x, y + 4);
      break;
  }
}

// The order matters: saving after drawing would store the cross-hair itself as background.
void SaveAndDrawCursor() {
  SaveCursorBackground();
  DrawCrossHair();
}

}  // namespace

// ---- Mouse driver services ------------------------------------------------------------

bool MouseReset() { return platform::MouseReset(); }

void GetMousePosition(int16_t& x, int16_t& y) {
  int px = 0, py = 0, buttons = 0;
  platform::MouseGetPosition(px, py, buttons);
  x = static_cast<int16_t>(px);
  y = static_cast<int16_t>(py);
}

void SetMousePosition(int16_t x, int16_t y) { platform::MouseSetPosition(x, y); }
bool ButtonPressed(int button) { return platform::MouseButtonPresses(button) > 0; }
bool ButtonReleased(int button) { return platform::MouseButtonReleases(button) > 0; }
void SetMouseRangeX(int16_t min, int16_t max) { platform::MouseSetRangeX(min, max); }
void SetMouseRangeY(int16_t min, int16_t max) { platform::MouseSetRangeY(min, max); }

void ReadMotion(int16_t& horizontal, int16_t& vertical) {
  int h = 0, v = 0;
  platform::MouseReadMotion(h, v);
  horizontal = static_cast<int16_t>(h);
  vertical = static_cast<int16_t>(v);
}

void SetMouseSpeed(int16_t horizontal, int16_t vertical) { platform::MouseSetSpeed(horizontal, vertical); }

void SetMouseSpeed() {
  if (input.mousePresent) SetMouseSpeed(input.mouseSpeed, input.mouseSpeed);
}

void InitMouse() {
  input.mousePresent = MouseReset();
  input.lastInputFromMouse = input.mousePresent;
  // The start-up's brightness steps go by one level, with or without a mouse: a toggle would
  // leave the bar dark after the title.
  screenLayer.brightnessStepByLevel = true;
  if (input.mousePresent) SetMousePosition(0, 0);
}

// ---- Pure helpers ---------------------------------------------------------------------

uint8_t PointerColourOf(uint8_t scheme) {
  // A scheme beyond the table falls back to entry 1, which is colour 8.
  return pointerColours[scheme < kPointerColourCount ? scheme : 1];
}

// The larger movement decides the arrow. A tie counts as horizontal, so (5, -5) gives right, and
// (0, 0) gives left.
uint8_t ArrowOfMotion(int16_t lastHorizontal, int16_t lastVertical) {
  if (std::abs(lastVertical) > std::abs(lastHorizontal)) return lastVertical > 0 ? kScanDown : kScanUp;
  return lastHorizontal > 0 ? kScanRight : kScanLeft;
}

// Cycles through 1..32: 31 gives 32, and 32 gives 32 % 32 + 1 = 1.
uint8_t NextMouseSpeed(uint8_t speed) { return static_cast<uint8_t>(speed % 32 + 1); }
// Faster settings sound lower: speed 1 gives 4100 Hz and speed 32 gives 1000 Hz. The long tone at
// 32 tells the user that the next step wraps to 1.
int MouseSpeedToneHz(uint8_t speed) { return (42 - speed) * 100; }
int MouseSpeedToneMs(uint8_t speed) { return speed >= 32 ? 550 : 50; }

// ---- Keyboard -------------------------------------------------------------------------

char ReadKey() {
  const platform::BiosKey key = platform::ReadKey();
  input.scanCode = key.scan;
  // The Shift state is that of the moment the key is read, not of when it was typed, so for a key
  // typed ahead the two can differ.
  const uint8_t s = platform::ShiftState();
  input.insertOn = (s & kInsertFlag) != 0;
  input.shiftHeld = ExactlyOneShift(s);
  return static_cast<char>(key.ch);
}

bool ShiftHeld() { return ExactlyOneShift(platform::ShiftState()); }

bool ScrollLockOn() {
  // Also refreshes input.insertOn, so one call keeps both lock states current.
  const uint8_t s = platform::ShiftState();
  input.insertOn = (s & kInsertFlag) != 0;
  return (s & kScrollLockFlag) != 0;
}

void SetTypematic(uint8_t rate) {
  // The limit of 10 keeps the second argument from going negative: rate 0 passes 20, rate 10
  // passes 0.
  const int r = rate > 10 ? 10 : rate;
  platform::SetTypematic(1, 20 - 2 * r);
}

void ToggleKeyboardFlag(uint8_t mask) {
  const uint8_t s = platform::ShiftState();
  // Adding and subtracting act as setting and clearing only for a mask of one bit; a partly set
  // mask of several bits would carry into its neighbours.
  platform::SetShiftState((s & mask) == mask ? s - mask : s + mask);
}

void WaitForKey() { platform::ReadKey(); }

void DropTypedAhead() {
  while (platform::BufferHasKey()) platform::ReadKey();
}

void WaitKeyOrTime(int16_t ms) {
  // Waits in steps of 10 ms, so 25 becomes 30. A key ends the wait but stays in the buffer for the
  // next read.
  for (int waited = 0; waited < ms; waited += 10) {
    if (platform::KeyPressed() || platform::ScreenshotWaiting()) return;
    platform::Delay(10);
  }
}

// With t above 0 this blocks until a key, a click or enough motion arrives; with t of 0 or less it
// polls once and may answer kInputNothing.
static uint8_t ReadInputOnce(int16_t t) {
  input.lastMotionX = 0;
  int16_t sampleX = 0, sampleY = 0;
  // Takes the motion gathered before this call. It is kept out of the sums below, so old movement
  // cannot trigger an arrow, but a single poll still reports it in lastMotionX.
  if (input.mousePresent) ReadMotion(sampleX, sampleY);
  int32_t sx = 0, sy = 0;
  input.lastInputFromMouse = input.mousePresent;
  for (;;) {
    if (platform::KeyPressed()) {
      const char key = ReadKey();
      input.lastInputFromMouse = false;
      // Keys typed ahead while a command ran stay in the buffer and are taken in order.
      return static_cast<uint8_t>(key);
    }
    if (input.mousePresent) {
      input.lastMotionX = sampleX;
      // A press is the click, released or not: a hand holds the button longer than the loop
      // takes between two polls, and a press and its release in different polls would be lost.
      if (ButtonPressed(platform::kRightButton)) {
        ButtonReleased(platform::kRightButton);
        return kInputEsc;
      }
      if (t > 0) {
        ReadMotion(sampleX, sampleY);
        input.lastMotionX = sampleX;
        sx += sampleX;
        sy += sampleY;
      }
      if (ButtonPressed(platform::kLeftButton)) {
        ButtonReleased(platform::kLeftButton);
        // With Shift held, a left click changes the mouse speed and yields no code: a blocking
        // read goes on waiting, a single poll answers kInputNothing.
        if (!ShiftHeld()) return t > 0 ? kInputEnter : kInputClick;
        input.mouseSpeed = NextMouseSpeed(input.mouseSpeed);
        platform::Tone(MouseSpeedToneHz(input.mouseSpeed), MouseSpeedToneMs(input.mouseSpeed));
        SetMouseSpeed(input.mouseSpeed, input.mouseSpeed);
      }
    }
    if (t <= 0) return kInputNothing;
    // Each axis is summed with its sign, so moving back cancels. With t = 10, samples of 6 and 5
    // make 11 and end the wait.
    if (std::abs(sx) > t || std::abs(sy) > t) break;
  }
  input.scanCode = ArrowOfMotion(sampleX, sampleY);
  return kInputExtended;
}

void DiscardMouseInput() {
  // The keyboard is tested first, as a read does; a key waiting there stays for the next read.
  if (platform::KeyPressed() || !input.mousePresent) return;
  int16_t h = 0, v = 0;
  ReadMotion(h, v);
  for (int button : {platform::kLeftButton, platform::kRightButton})
    if (ButtonPressed(button)) ButtonReleased(button);
}

uint8_t ReadInput(int16_t t) {
  const uint8_t code = ReadInputOnce(t);
  // The brightness commands step by one level after Shift or the mouse, else they toggle.
  screenLayer.brightnessStepByLevel = input.shiftHeld || input.lastInputFromMouse;
  // Set on every read, even one that answers kInputNothing; shiftHeld is then still that of the
  // last key read.
  return code;
}

// ---- Pointer --------------------------------------------------------------------------

void ParkMouse() {
  if (!input.mousePresent) return;
  // Equal limits for the row hold the mouse on one line near the bottom, leaving it free only
  // sideways between 60 and 620.
  input.pointerY = static_cast<int16_t>(ScreenBottom() - 14);
  SetMouseRangeY(input.pointerY, input.pointerY);
  SetMouseRangeX(60, 620);
}

void ShowPointer() {
  // The pointerHidden test stops a second call from saving the pointer's own pixels as background.
  if (!input.mousePresent || !input.pointerHidden || input.pointerFrozen) return;
  if (!platform::GraphicsActive()) return;
  input.pointerHidden = false;
  GetMousePosition(input.pointerX, input.pointerY);
  FullScreenScope full;
  SaveRegion(screenLayer.pointerSlot, input.pointerX, input.pointerY, 8, 12);
  platform::SetColour(0);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  platform::SetFillStyle(platform::kSolidFill, PointerColourOf(screenLayer.paletteScheme));
  platform::Sector(input.pointerX, input.pointerY + 1, 270, 320, 10, 10);
}

void HidePointer() {
  if (!input.mousePresent || input.pointerFrozen || input.pointerHidden) return;
  FullScreenScope full;
  RestoreRegion(screenLayer.pointerSlot);
  input.pointerHidden = true;
}

// ---- Cross-hair -----------------------------------------------------------------------

void MoveCursor() {
  // Runs the cross-hair until Enter, Esc, C or A and leaves that key in state.commandKey. A
  // returns with the cross-hair still drawn and the mouse range still wide; the other exits put
  // the background back.
  const int16_t bottom = ScreenBottom();
  if (input.mousePresent) {
    SetMouseRangeX(10, 630);
    SetMouseRangeY(10, static_cast<int16_t>(bottom - 30));
    SetMousePosition(input.cursorX, input.cursorY);
  } else {
    SetTypematic(10);
  }
  platform::Tone(200, 25);
  SaveAndDrawCursor();
  for (;;) {
    const uint8_t raw = ReadInput(10);
    const uint8_t key = raw >= 'a' && raw <= 'z' ? raw - 32 : raw;
    UpdateLockIndicators();
    if (key == kInputEnter) break;
    if (key == 8 && input.cursorStyle == 3) {
      // The cross-hair goes first because its own line is also colour 10. Then only colour 10
      // pixels of the picture, in the column to the left and 4 rows up and down, are blackened
      // before the cursor steps there.
      RestoreCursorBackground();
      for (int y = input.cursorY - 4; y <= input.cursorY + 4; ++y) {
        if (platform::GetPixel(input.cursorX - 1, y) == 10) platform::PutPixel(input.cursorX - 1, y, 0);
      }
      --input.cursorX;
      SaveAndDrawCursor();
      continue;
    }
    if (key == kInputEsc || key == 'C') {
      RestoreCursorBackground();
      if (input.cursorStyle != 3) ParkMouse();
      state.commandKey = key;
      return;
    }
    if (key == 'A') {
      state.commandKey = key;
      return;
    }
    // For mouse motion the driver's position is used, not the arrow code, so the cross-hair
    // follows exactly and not in fixed steps.
    if (input.lastInputFromMouse) {
      RestoreCursorBackground();
      GetMousePosition(input.cursorX, input.cursorY);
      SaveAndDrawCursor();
      continue;
    }
    if (key != kInputExtended) continue;
    const int step = input.shiftHeld ? 1 : 5;
    // With bottom at 479 the limit is 444, or 369 in planet mode. Limits are tested before the
    // step, so a step of 5 can overshoot by up to 4: 443 moves to 448.
    const int lowest = bottom - 35 - (state.planetMode && input.cursorStyle != 3 ? 75 : 0);
    RestoreCursorBackground();
    if (input.scanCode == kScanLeft && input.cursorX > 13) input.cursorX -= step;
    if (input.scanCode == kScanUp && input.cursorY > 13) input.cursorY -= step;
    if (input.scanCode == kScanRight && input.cursorX < 626) input.cursorX += step;
    if (input.scanCode == kScanDown && input.cursorY < lowest) input.cursorY += step;
    SaveAndDrawCursor();
  }
  state.commandKey = kInputEnter;
  RestoreCursorBackground();
  if (input.lastInputFromMouse) {
    // The position is read before ParkMouse, which would confine the mouse to its bottom row and
    // lose the chosen point.
    GetMousePosition(input.cursorX, input.cursorY);
    ParkMouse();
  } else {
    SetTypematic(input.typematicRate);
  }
}

void PickObjectAtCursor() {
  const int dx = 10;
  // Under the default rounding mode halves go to the even number: an arm of 9 gives 4, an arm of 7
  // also gives 4.
  const int dy = static_cast<int>(std::nearbyint(screenLayer.cursorArm / 2.0));
  for (int i = 1; i <= kPlanetCount; ++i) {
    // The first planet by number wins where several lie within the box; a distance equal to dx or
    // dy is already outside. With no hit the earlier selection stays.
    if (std::abs(projection.planetScreenX[i] - input.cursorX) < dx && std::abs(projection.planetScreenY[i] - input.cursorY) < dy) {
      state.selectedPlanet = static_cast<uint8_t>(i);
      // In the sky view the Earth's slot marks the Sun.
      if (state.skyMode) state.trackedObject = static_cast<uint8_t>(i == kEarth ? kTrackedSun : i);
      return;
    }
  }
  if (!state.skyMode) return;
  // The Moon, tried only after the planets, is caught anywhere on its disc but never within less
  // than 10 pixels across. For a radius of 24, an arm of 8 and an aspect of 1.2, rx is 24 and ry
  // is max(4, 20) = 20.
  const float rx = projection.moonRadiusPx > 10 ? projection.moonRadiusPx : 10;
  const float ry = std::fmax(screenLayer.cursorArm / 2.0f, projection.moonRadiusPx / screenLayer.pixelAspect);
  if (std::abs(projection.moonScreenX - input.cursorX) < rx && std::abs(projection.moonScreenY - input.cursorY) < ry) {
    state.trackedObject = kTrackedMoon;
    state.selectedPlanet = kEarth;
  }
}
