// Keyboard and mouse merged into one stream of input codes, the self-drawn mouse pointer,
// the cross-hair cursor, the Insert and Scroll Lock watcher and the small keyboard services.
#pragma once

#include <cstdint>

// Input codes of ReadInput.
constexpr uint8_t kInputNothing = 1;
constexpr uint8_t kInputClick = 2;
constexpr uint8_t kInputEnter = 13;
constexpr uint8_t kInputEsc = 27;
constexpr uint8_t kInputExtended = 0;
constexpr uint8_t kInputLockSwitchedOn = 15;  // stored by UpdateLockIndicators (menu bar) only

// Scan codes the program acts on.
constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr uint8_t kScanHome = 71, kScanEnd = 79, kScanPgUp = 73, kScanPgDn = 81, kScanDel = 83, kScanIns = 82;
constexpr uint8_t kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117, kScanCtrlPrtSc = 114;

// Bits of the keyboard flags byte toggled by "Ins" and "Loc".
constexpr uint8_t kInsertFlag = 0x80;
constexpr uint8_t kScrollLockFlag = 0x10;

// The input layer's fields, at their start-up values.
struct Input {
  bool mousePresent = false;
  bool lastInputFromMouse = false;
  int16_t lastMotionX = 0;  // mickeys, horizontal, of the last motion sample
  uint8_t mouseSpeed = 16;  // 1..32 mickeys per 8 pixels
  uint8_t scanCode = 0;
  bool insertOn = false;
  bool shiftHeld = false;  // exactly one Shift key at the last key read
  bool savedScrollLock = false, savedInsert = false;
  uint8_t typematicRate = 10;  // 0..10, 10 the fastest
  int16_t pointerX = 0, pointerY = 0;
  bool pointerHidden = true;
  bool pointerFrozen = false;
  int16_t cursorX = 320, cursorY = 240;  // InitScreenGeometry puts it at the screen centre
  uint8_t cursorStyle = 1;  // 1..3
};
extern Input input;
// Fill colour of the pointer per palette scheme 0..9.
constexpr uint8_t kPointerColourCount = 10;
extern const uint8_t pointerColours[kPointerColourCount];

// Mouse driver services.
bool MouseReset();
void GetMousePosition(int16_t& x, int16_t& y);
void SetMousePosition(int16_t x, int16_t y);
bool ButtonPressed(int button);
bool ButtonReleased(int button);
void SetMouseRangeX(int16_t min, int16_t max);
void SetMouseRangeY(int16_t min, int16_t max);
void ReadMotion(int16_t& horizontal, int16_t& vertical);
void SetMouseSpeed(int16_t horizontal, int16_t vertical);
// The user's mouse speed on both axes.
void SetMouseSpeed();

void InitMouse();
uint8_t ReadInput(int16_t threshold);
// The motion and the button counts gathered so far, dropped; waiting keys stay.
void DiscardMouseInput();
char ReadKey();
bool ShiftHeld();
bool ScrollLockOn();
void SetTypematic(uint8_t rate);
void ToggleKeyboardFlag(uint8_t mask);
void WaitForKey();
// Discards the keys waiting in the keyboard buffer.
void DropTypedAhead();
void WaitKeyOrTime(int16_t ms);
void ParkMouse();
void ShowPointer();
void HidePointer();
void MoveCursor();
void PickObjectAtCursor();

// The colour of the pointer for a scheme; schemes beyond the table take the ordinary one.
uint8_t PointerColourOf(uint8_t scheme);
// The arrow that motion beyond the threshold stands for, from the last sample.
uint8_t ArrowOfMotion(int16_t lastHorizontal, int16_t lastVertical);
// The next mouse speed of a Shift+click (1..32, wrapping) and its tone.
uint8_t NextMouseSpeed(uint8_t speed);
int MouseSpeedToneHz(uint8_t speed);
int MouseSpeedToneMs(uint8_t speed);
