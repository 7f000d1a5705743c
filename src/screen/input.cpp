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

bool mousePresent = false;
bool lastInputFromMouse = false;
int16_t lastMotionX = 0;
uint8_t mouseSpeed = 16;
uint8_t scanCode = 0;
bool insertOn = false;
bool shiftHeld = false;
bool savedScrollLock = false, savedInsert = false;
uint8_t typematicRate = 10;
int16_t pointerX = 0, pointerY = 0;
bool pointerHidden = true;
bool pointerFrozen = false;
int16_t cursorX = 320, cursorY = 240;  // InitScreenGeometry puts it at the screen centre
uint8_t cursorStyle = 1;
// Scheme 9 (Pluto's close-up) keeps the ordinary colours, so it shares scheme 1's pointer.
const uint8_t pointerColours[kPointerColourCount] = {2, 8, 11, 8, 6, 7, 5, 8, 6, 8};

namespace {

// Draws in whole-screen coordinates whatever view port is in force, then puts it back.
struct FullScreenScope {
  platform::ViewPortSettings saved = platform::GetViewPort();
  FullScreenScope() { platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), false); }
  ~FullScreenScope() { platform::SetViewPort(saved.left, saved.top, saved.right, saved.bottom, saved.clip); }
};

bool ExactlyOneShift(uint8_t shiftState) {
  const int s = shiftState % 4;
  return s == 1 || s == 2;
}

void SaveCursorBackground() {
  FullScreenScope full;
  SaveRegion(screenLayer.cursorSlot, cursorX - 9, cursorY - screenLayer.cursorArm, 19, 2 * screenLayer.cursorArm + 1);
}

void RestoreCursorBackground() {
  FullScreenScope full;
  RestoreRegion(screenLayer.cursorSlot);
}

void DrawCrossHair() {
  FullScreenScope full;
  const int x = cursorX, y = cursorY, a = screenLayer.cursorArm;
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  switch (cursorStyle) {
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
  if (mousePresent) SetMouseSpeed(mouseSpeed, mouseSpeed);
}

void InitMouse() {
  mousePresent = MouseReset();
  lastInputFromMouse = mousePresent;
  // The start-up's brightness steps go by one level, with or without a mouse: a toggle would
  // leave the bar dark after the title.
  screenLayer.brightnessStepByLevel = true;
  if (mousePresent) SetMousePosition(0, 0);
}

// ---- Pure helpers ---------------------------------------------------------------------

uint8_t PointerColourOf(uint8_t scheme) {
  return pointerColours[scheme < kPointerColourCount ? scheme : 1];
}

uint8_t ArrowOfMotion(int16_t lastHorizontal, int16_t lastVertical) {
  if (std::abs(lastVertical) > std::abs(lastHorizontal)) return lastVertical > 0 ? kScanDown : kScanUp;
  return lastHorizontal > 0 ? kScanRight : kScanLeft;
}

uint8_t NextMouseSpeed(uint8_t speed) { return static_cast<uint8_t>(speed % 32 + 1); }
int MouseSpeedToneHz(uint8_t speed) { return (42 - speed) * 100; }
int MouseSpeedToneMs(uint8_t speed) { return speed >= 32 ? 550 : 50; }

// ---- Keyboard -------------------------------------------------------------------------

char ReadKey() {
  const platform::BiosKey key = platform::ReadKey();
  scanCode = key.scan;
  const uint8_t s = platform::ShiftState();
  insertOn = (s & kInsertFlag) != 0;
  shiftHeld = ExactlyOneShift(s);
  return static_cast<char>(key.ch);
}

bool ShiftHeld() { return ExactlyOneShift(platform::ShiftState()); }

bool ScrollLockOn() {
  const uint8_t s = platform::ShiftState();
  insertOn = (s & kInsertFlag) != 0;
  return (s & kScrollLockFlag) != 0;
}

void SetTypematic(uint8_t rate) {
  const int r = rate > 10 ? 10 : rate;
  platform::SetTypematic(1, 20 - 2 * r);
}

void ToggleKeyboardFlag(uint8_t mask) {
  const uint8_t s = platform::ShiftState();
  platform::SetShiftState((s & mask) == mask ? s - mask : s + mask);
}

void WaitForKey() { platform::ReadKey(); }

void WaitKeyOrTime(int16_t ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    if (platform::KeyPressed()) return;
    platform::Delay(10);
  }
}

static uint8_t ReadInputOnce(int16_t t) {
  lastMotionX = 0;
  int16_t sampleX = 0, sampleY = 0;
  if (mousePresent) ReadMotion(sampleX, sampleY);
  int32_t sx = 0, sy = 0;
  lastInputFromMouse = mousePresent;
  for (;;) {
    if (platform::KeyPressed()) {
      const char key = ReadKey();
      lastInputFromMouse = false;
      // Keys typed ahead while a command ran stay in the buffer and are taken in order.
      return static_cast<uint8_t>(key);
    }
    if (mousePresent) {
      lastMotionX = sampleX;
      if (ButtonPressed(platform::kRightButton) && ButtonReleased(platform::kRightButton)) return kInputEsc;
      if (t > 0) {
        ReadMotion(sampleX, sampleY);
        lastMotionX = sampleX;
        sx += sampleX;
        sy += sampleY;
      }
      if (ButtonPressed(platform::kLeftButton) && ButtonReleased(platform::kLeftButton)) {
        if (!ShiftHeld()) return t > 0 ? kInputEnter : kInputClick;
        mouseSpeed = NextMouseSpeed(mouseSpeed);
        platform::Tone(MouseSpeedToneHz(mouseSpeed), MouseSpeedToneMs(mouseSpeed));
        SetMouseSpeed(mouseSpeed, mouseSpeed);
      }
    }
    if (t <= 0) return kInputNothing;
    if (std::abs(sx) > t || std::abs(sy) > t) break;
  }
  scanCode = ArrowOfMotion(sampleX, sampleY);
  return kInputExtended;
}

void DiscardMouseInput() {
  // The keyboard is tested first, as a read does; a key waiting there stays for the next read.
  if (platform::KeyPressed() || !mousePresent) return;
  int16_t h = 0, v = 0;
  ReadMotion(h, v);
  for (int button : {platform::kLeftButton, platform::kRightButton})
    if (ButtonPressed(button)) ButtonReleased(button);
}

uint8_t ReadInput(int16_t t) {
  const uint8_t code = ReadInputOnce(t);
  // The brightness commands step by one level after Shift or the mouse, else they toggle.
  screenLayer.brightnessStepByLevel = shiftHeld || lastInputFromMouse;
  return code;
}

// ---- Pointer --------------------------------------------------------------------------

void ParkMouse() {
  if (!mousePresent) return;
  pointerY = static_cast<int16_t>(ScreenBottom() - 14);
  SetMouseRangeY(pointerY, pointerY);
  SetMouseRangeX(60, 620);
}

void ShowPointer() {
  if (!mousePresent || !pointerHidden || pointerFrozen) return;
  if (!platform::GraphicsActive()) return;
  pointerHidden = false;
  GetMousePosition(pointerX, pointerY);
  FullScreenScope full;
  SaveRegion(screenLayer.pointerSlot, pointerX, pointerY, 8, 12);
  platform::SetColour(0);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  platform::SetFillStyle(platform::kSolidFill, PointerColourOf(screenLayer.paletteScheme));
  platform::Sector(pointerX, pointerY + 1, 270, 320, 10, 10);
}

void HidePointer() {
  if (!mousePresent || pointerFrozen || pointerHidden) return;
  FullScreenScope full;
  RestoreRegion(screenLayer.pointerSlot);
  pointerHidden = true;
}

// ---- Cross-hair -----------------------------------------------------------------------

void MoveCursor() {
  const int16_t bottom = ScreenBottom();
  if (mousePresent) {
    SetMouseRangeX(10, 630);
    SetMouseRangeY(10, static_cast<int16_t>(bottom - 30));
    SetMousePosition(cursorX, cursorY);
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
    if (key == 8 && cursorStyle == 3) {
      RestoreCursorBackground();
      for (int y = cursorY - 4; y <= cursorY + 4; ++y) {
        if (platform::GetPixel(cursorX - 1, y) == 10) platform::PutPixel(cursorX - 1, y, 0);
      }
      --cursorX;
      SaveAndDrawCursor();
      continue;
    }
    if (key == kInputEsc || key == 'C') {
      RestoreCursorBackground();
      if (cursorStyle != 3) ParkMouse();
      state.commandKey = key;
      return;
    }
    if (key == 'A') {
      state.commandKey = key;
      return;
    }
    if (lastInputFromMouse) {
      RestoreCursorBackground();
      GetMousePosition(cursorX, cursorY);
      SaveAndDrawCursor();
      continue;
    }
    if (key != kInputExtended) continue;
    const int step = shiftHeld ? 1 : 5;
    const int lowest = bottom - 35 - (state.planetMode && cursorStyle != 3 ? 75 : 0);
    RestoreCursorBackground();
    if (scanCode == kScanLeft && cursorX > 13) cursorX -= step;
    if (scanCode == kScanUp && cursorY > 13) cursorY -= step;
    if (scanCode == kScanRight && cursorX < 626) cursorX += step;
    if (scanCode == kScanDown && cursorY < lowest) cursorY += step;
    SaveAndDrawCursor();
  }
  state.commandKey = kInputEnter;
  RestoreCursorBackground();
  if (lastInputFromMouse) {
    GetMousePosition(cursorX, cursorY);
    ParkMouse();
  } else {
    SetTypematic(typematicRate);
  }
}

void PickObjectAtCursor() {
  const int dx = 10;
  const int dy = static_cast<int>(std::nearbyint(screenLayer.cursorArm / 2.0));
  for (int i = 1; i <= kPlanetCount; ++i) {
    if (std::abs(projection.planetScreenX[i] - cursorX) < dx && std::abs(projection.planetScreenY[i] - cursorY) < dy) {
      state.selectedPlanet = static_cast<uint8_t>(i);
      // In the sky view the Earth's slot marks the Sun.
      if (state.skyMode) state.trackedObject = static_cast<uint8_t>(i == kEarth ? kTrackedSun : i);
      return;
    }
  }
  if (!state.skyMode) return;
  const float rx = projection.moonRadiusPx > 10 ? projection.moonRadiusPx : 10;
  const float ry = std::fmax(screenLayer.cursorArm / 2.0f, projection.moonRadiusPx / screenLayer.pixelAspect);
  if (std::abs(projection.moonScreenX - cursorX) < rx && std::abs(projection.moonScreenY - cursorY) < ry) {
    state.trackedObject = kTrackedMoon;
    state.selectedPlanet = kEarth;
  }
}
