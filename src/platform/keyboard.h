// The keyboard as the BIOS presents it: a type-ahead buffer of (character, scan code) pairs,
// the shift-state byte and the typematic rate. The backends turn their key events into
// platform Key values and call PressKey; everything above sees only BIOS codes.
#pragma once

#include <cstdint>

namespace platform {

// Bits of the shift-state byte.
constexpr uint8_t kShiftRight = 0x01;
constexpr uint8_t kShiftLeft = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10;
constexpr uint8_t kNumLock = 0x20;
constexpr uint8_t kCapsLock = 0x40;
constexpr uint8_t kInsert = 0x80;
constexpr uint8_t kHeldMask = 0x0F;    // keys held down
constexpr uint8_t kToggleMask = 0xF0;  // lock toggles

// A physical key. Printable keys are their unshifted US-layout character ('a', '7', '/', ' ');
// the others follow from kKeyEnter.
enum Key : uint16_t {
  kKeyNone = 0,
  kKeyEnter = 0x100, kKeyEsc, kKeyTab, kKeyBackspace,
  kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn,
  kKeyIns, kKeyDel,
  kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10,
  kKeyScrollLock, kKeyNumLock, kKeyCapsLock, kKeyPrtSc,
  kKeyPad0, kKeyPad1, kKeyPad2, kKeyPad3, kKeyPad4, kKeyPad5, kKeyPad6, kKeyPad7,
  kKeyPad8, kKeyPad9, kKeyPadDot, kKeyPadPlus, kKeyPadMinus, kKeyPadStar, kKeyPadSlash,
  kKeyPadEnter,
  kKeyF12,   // the screenshot key: taken by the platform, never reaches the program
};

// What the BIOS read-key service returns: the character (0 for extended keys) and the scan code.
struct BiosKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
};

// The BIOS code of a key under a shift state (held bits and Num/Caps Lock). False when the
// BIOS produces no code for that combination (Alt+Tab, Ctrl+1, a lone Shift).
bool TranslateKey(uint16_t key, uint8_t shiftState, BiosKey& out);

// The key whose unshifted or shifted US character is c, and whether Shift gives it.
bool KeyForCharacter(char c, uint16_t& key, bool& shifted);

// --- services the program calls ---

// A key is waiting. An input poll: see replay.h for what that means headless.
bool KeyPressed();
// Waits for a key and takes it from the buffer.
BiosKey ReadKey();
uint8_t ShiftState();
// Sets the toggle bits (Scroll Lock, Num Lock, Caps Lock, Insert); the held bits follow the keys.
void SetShiftState(uint8_t value);
// BIOS typematic rate: delay code 0..3 (250..1000 ms), rate code 0..31 (30 to 2 keys a second).
void SetTypematic(int delayCode, int rateCode);
// A key other than Shift, Ctrl or Alt is still held down.
bool KeyHeld();

// --- for the backends ---

// One key press with the current held modifiers: toggles the locks as the BIOS does and
// puts the key's code into the buffer (a full buffer drops it).
void PressKey(uint16_t key);
// While held (the notice of the last screenshot is shown), F12 waits, ScreenshotWaiting says
// so, and the picture is taken when the hold ends: a picture never shows the notice of the one
// before it.
void HoldScreenshots(bool hold);
bool ScreenshotWaiting();
// Puts a code straight into the buffer (a character typed as text). False when it is full.
bool PushBiosKey(BiosKey code);
void SetHeldModifiers(uint8_t held);   // kShiftLeft | kCtrl ...
void SetLockState(uint8_t locks);      // kNumLock | kCapsLock from the host keyboard
void NoteKeyDown(uint16_t key);        // for KeyHeld and the typematic repeat
void NoteKeyUp(uint16_t key);
void ReleaseAllKeys();                 // the window lost the keyboard: nothing is held
// Repeats of the key held down at the typematic rate, given the time in ms.
void RunTypematic(uint64_t nowMs);
int TypematicDelayMs();
double TypematicRepeatsPerSecond();
bool BufferHasKey();
void ClearKeyboard();

}  // namespace platform
