/*
 * Turns key presses into character and scan code pairs and queues them for the program in a small
 * ring buffer. PressKey joins the held modifiers with the lock toggles, handles the lock keys and
 * F12 itself, and translates and pushes the rest; KeyPressed and ReadKey poll for input when the
 * buffer is empty. Modifiers must therefore be set before the key they apply to is pressed.
 * RunTypematic feeds the same buffer from the key that NoteKeyDown and NoteKeyUp track. All state
 * is file-wide and shared by these functions.
 */
#include "platform/recorder.h"
#include "platform/screenshot.h"
#include "platform/keyboard.h"

#include "platform/backend.h"

namespace platform {
namespace {

// Printable keys of the US layout: unshifted, shifted, scan code.
struct PrintableKey {
  // Doubles as the key code: codes below 0x80 are matched against this character alone, so 'a'
  // finds a row but 'A' does not.
  char plain;
  char shifted;
  uint8_t scan;
};
constexpr PrintableKey kPrintable[] = {
    {'`', '~', 0x29},  {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04},  {'4', '$', 0x05},
    {'5', '%', 0x06},  {'6', '^', 0x07},  {'7', '&', 0x08}, {'8', '*', 0x09},  {'9', '(', 0x0A},
    {'0', ')', 0x0B},  {'-', '_', 0x0C},  {'=', '+', 0x0D}, {'q', 'Q', 0x10},  {'w', 'W', 0x11},
    {'e', 'E', 0x12},  {'r', 'R', 0x13},  {'t', 'T', 0x14}, {'y', 'Y', 0x15},  {'u', 'U', 0x16},
    {'i', 'I', 0x17},  {'o', 'O', 0x18},  {'p', 'P', 0x19}, {'[', '{', 0x1A},  {']', '}', 0x1B},
    {'a', 'A', 0x1E},  {'s', 'S', 0x1F},  {'d', 'D', 0x20}, {'f', 'F', 0x21},  {'g', 'G', 0x22},
    {'h', 'H', 0x23},  {'j', 'J', 0x24},  {'k', 'K', 0x25}, {'l', 'L', 0x26},  {';', ':', 0x27},
    {'\'', '"', 0x28}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D},  {'c', 'C', 0x2E},
    {'v', 'V', 0x2F},  {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32},  {',', '<', 0x33},
    {'.', '>', 0x34},  {'/', '?', 0x35},  {' ', ' ', 0x39},
};

// Keys with fixed codes: plain, Shift, Ctrl, Alt as (character, scan); scan 0 = no code.
struct FixedKey {
  uint16_t key;
  BiosKey plain, shift, ctrl, alt;
};
constexpr FixedKey kFixed[] = {
    {kKeyEnter, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, {0, 0}},
    {kKeyPadEnter, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, {0, 0}},
    {kKeyEsc, {0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}, {0, 0}},
    {kKeyBackspace, {0x08, 0x0E}, {0x08, 0x0E}, {0x7F, 0x0E}, {0, 0}},
    {kKeyTab, {0x09, 0x0F}, {0x00, 0x0F}, {0, 0}, {0, 0}},
    {kKeyHome, {0, 0x47}, {0, 0x47}, {0, 0x77}, {0, 0}},
    {kKeyUp, {0, 0x48}, {0, 0x48}, {0, 0}, {0, 0}},
    {kKeyPgUp, {0, 0x49}, {0, 0x49}, {0, 0x84}, {0, 0}},
    {kKeyLeft, {0, 0x4B}, {0, 0x4B}, {0, 0x73}, {0, 0}},
    {kKeyRight, {0, 0x4D}, {0, 0x4D}, {0, 0x74}, {0, 0}},
    {kKeyEnd, {0, 0x4F}, {0, 0x4F}, {0, 0x75}, {0, 0}},
    {kKeyDown, {0, 0x50}, {0, 0x50}, {0, 0}, {0, 0}},
    {kKeyPgDn, {0, 0x51}, {0, 0x51}, {0, 0x76}, {0, 0}},
    {kKeyIns, {0, 0x52}, {0, 0x52}, {0, 0}, {0, 0}},
    {kKeyDel, {0, 0x53}, {0, 0x53}, {0, 0}, {0, 0}},
    {kKeyPrtSc, {0, 0}, {0, 0}, {0, 0x72}, {0, 0}},
    {kKeyPadPlus, {'+', 0x4E}, {'+', 0x4E}, {0, 0}, {0, 0}},
    {kKeyPadMinus, {'-', 0x4A}, {'-', 0x4A}, {0, 0}, {0, 0}},
    {kKeyPadStar, {'*', 0x37}, {'*', 0x37}, {0, 0}, {0, 0}},
    {kKeyPadSlash, {'/', 0x35}, {'/', 0x35}, {0, 0}, {0, 0}},
};

// Keypad digits and point: the digit with Num Lock, else the cursor key of the same scan code.
struct PadKey {
  uint16_t key;
  char digit;
  uint16_t cursorKey;  // kKeyNone for the 5
  uint8_t scan;
};
constexpr PadKey kPad[] = {
    {kKeyPad7, '7', kKeyHome, 0x47}, {kKeyPad8, '8', kKeyUp, 0x48},
    {kKeyPad9, '9', kKeyPgUp, 0x49}, {kKeyPad4, '4', kKeyLeft, 0x4B},
    {kKeyPad5, '5', kKeyNone, 0x4C}, {kKeyPad6, '6', kKeyRight, 0x4D},
    {kKeyPad1, '1', kKeyEnd, 0x4F},  {kKeyPad2, '2', kKeyDown, 0x50},
    {kKeyPad3, '3', kKeyPgDn, 0x51}, {kKeyPad0, '0', kKeyIns, 0x52},
    {kKeyPadDot, '.', kKeyDel, 0x53},
};

// Indexed by the digit's value, so 0 comes first although its key is last in the row: Alt+1 gives
// 0x78, Alt+0 gives 0x81.
constexpr uint8_t kAltDigitScan[] = {0x81, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80};

// Alt wins over Ctrl, and Ctrl over Shift. On false, out may already hold a scan code, so only the
// result tells whether there is a key.
bool TranslatePrintable(const PrintableKey& k, uint8_t state, BiosKey& out) {
  const bool shift = (state & (kShiftLeft | kShiftRight)) != 0;
  const bool letter = k.plain >= 'a' && k.plain <= 'z';
  if (state & kAlt) {
    out.ch = 0;
    if (letter || k.plain == ' ') {
      out.ch = k.plain == ' ' ? ' ' : 0;
      out.scan = k.scan;
      return true;
    }
    if (k.plain >= '0' && k.plain <= '9') {
      out.scan = kAltDigitScan[k.plain - '0'];
      return true;
    }
    if (k.plain == '-' || k.plain == '=') {
      out.scan = k.plain == '-' ? 0x82 : 0x83;
      return true;
    }
    return false;
  }
  if (state & kCtrl) {
    out.scan = k.scan;
    // Letters become 1 to 26: Ctrl+C gives character 3 with scan code 0x2E.
    if (letter) out.ch = static_cast<uint8_t>(k.plain - 'a' + 1);
    else if (k.plain == '[') out.ch = 0x1B;
    else if (k.plain == '\\') out.ch = 0x1C;
    else if (k.plain == ']') out.ch = 0x1D;
    else if (k.plain == '6') out.ch = 0x1E;
    else if (k.plain == '-') out.ch = 0x1F;
    else if (k.plain == '2') out.ch = 0x00;
    else if (k.plain == ' ') out.ch = ' ';
    else return false;
    return true;
  }
  bool upper = shift;
  // Caps Lock inverts Shift for letters only: with it on, Shift+A gives 'a', while the 1 key still
  // gives '1'.
  if (letter && (state & kCapsLock)) upper = !upper;
  out.ch = static_cast<uint8_t>(upper ? k.shifted : k.plain);
  out.scan = k.scan;
  return true;
}

bool TranslateFixed(const FixedKey& k, uint8_t state, BiosKey& out) {
  if (state & kAlt) out = k.alt;
  else if (state & kCtrl) out = k.ctrl;
  else if (state & (kShiftLeft | kShiftRight)) out = k.shift;
  else out = k.plain;
  // The scan code decides, not the character: Shift+Tab has character 0 but is a real key.
  return out.scan != 0;
}

bool TranslateFunctionKey(uint16_t key, uint8_t state, BiosKey& out) {
  // The caller has checked the range; the scan codes of each modifier's set are consecutive, so
  // Ctrl+F3 is 0x5E + 2 = 0x60.
  const int n = key - kKeyF1;  // 0..9
  uint8_t base = 0x3B;
  if (state & kAlt) base = 0x68;
  else if (state & kCtrl) base = 0x5E;
  else if (state & (kShiftLeft | kShiftRight)) base = 0x54;
  out.ch = 0;
  out.scan = static_cast<uint8_t>(base + n);
  return true;
}

// The type-ahead buffer: 16 slots, 15 usable, as on the machine.
constexpr int kBufferSlots = 16;
BiosKey buffer[kBufferSlots];
// head is the next slot to read, tail the next to fill. Equal means empty, which is why one slot
// must stay unused.
int head = 0, tail = 0;

uint8_t heldBits = 0;
uint8_t toggleBits = 0;
int typematicDelayCode = 1;
int typematicRateCode = 0x0C;
uint16_t keyDown = kKeyNone;   // the last non-modifier key pressed and not yet released
int keysDown = 0;
// Zero means that no repeat is scheduled yet for the key that is down.
uint64_t repeatDueMs = 0;
bool screenshotsHeld = false, screenshotWaiting = false;

}  // namespace

// However often F12 was pressed during the hold, lifting it takes a single screenshot.
void HoldScreenshots(bool hold) {
  screenshotsHeld = hold;
  if (hold || !screenshotWaiting) return;
  screenshotWaiting = false;
  TakeScreenshot();
}

bool ScreenshotWaiting() { return screenshotWaiting; }

bool TranslateKey(uint16_t key, uint8_t state, BiosKey& out) {
  out = {};
  if (key < 0x80) {
    for (const PrintableKey& k : kPrintable)
      if (k.plain == static_cast<char>(key)) return TranslatePrintable(k, state, out);
    return false;
  }
  if (key >= kKeyF1 && key <= kKeyF10) return TranslateFunctionKey(key, state, out);
  for (const PadKey& p : kPad) {
    if (p.key != key) continue;
    const bool shift = (state & (kShiftLeft | kShiftRight)) != 0;
    // Shift reverses Num Lock: with both, keypad 7 acts as Home; with either alone it types '7'.
    const bool digits = ((state & kNumLock) != 0) != shift;
    if (state & (kAlt | kCtrl)) return false;
    if (digits) {
      out.ch = static_cast<uint8_t>(p.digit);
      out.scan = p.scan;
      return true;
    }
    if (p.cursorKey == kKeyNone) return false;
    // Shift has already been used to choose the cursor key, so it is removed before the lookup.
    // The cursor keys are in the fixed table, so this recurses once at most.
    return TranslateKey(p.cursorKey, state & ~(kShiftLeft | kShiftRight), out);
  }
  for (const FixedKey& k : kFixed)
    if (k.key == key) return TranslateFixed(k, state, out);
  return false;
}

// The reverse lookup: '!' gives key '1' with shifted true. Space matches as plain first and so
// needs no Shift. On false, key and shifted are left untouched.
bool KeyForCharacter(char c, uint16_t& key, bool& shifted) {
  for (const PrintableKey& k : kPrintable) {
    if (k.plain == c) {
      key = static_cast<uint16_t>(static_cast<unsigned char>(k.plain));
      shifted = false;
      return true;
    }
    if (k.shifted == c) {
      key = static_cast<uint16_t>(static_cast<unsigned char>(k.plain));
      shifted = true;
      return true;
    }
  }
  return false;
}

bool BufferHasKey() { return head != tail; }

bool PushBiosKey(BiosKey code) {
  const int next = (tail + 1) % kBufferSlots;
  // With 15 keys waiting the new one is refused and the older ones stay.
  if (next == head) return false;
  buffer[tail] = code;
  tail = next;
  return true;
}

void PressKey(uint16_t key) {
  const uint8_t state = heldBits | toggleBits;
  // The keys that never reach the buffer are recorded as they come; the others when read.
  if (key == kKeyF12 || key == kKeyScrollLock || key == kKeyNumLock || key == kKeyCapsLock)
    RecordKey(key, heldBits);
  if (key == kKeyF12) {
    if (screenshotsHeld) {
      screenshotWaiting = true;
      return;
    }
    TakeScreenshot();
    return;
  }
  if (key == kKeyScrollLock) {
    toggleBits ^= kScrollLock;
    return;
  }
  if (key == kKeyNumLock) {
    toggleBits ^= kNumLock;
    return;
  }
  if (key == kKeyCapsLock) {
    toggleBits ^= kCapsLock;
    return;
  }
  BiosKey code;
  if (!TranslateKey(key, state, code)) return;
  // The Insert toggle flips on the Ins key, also on the keypad 0 without Num Lock.
  if (code.ch == 0 && code.scan == 0x52) toggleBits ^= kInsert;
  PushBiosKey(code);
}

// Leaves the key in the buffer. An empty buffer gets a single poll, which may bring nothing.
bool KeyPressed() {
  if (BufferHasKey()) return true;
  InputPoll(PollSource::kKeyboard);
  return BufferHasKey();
}

// Blocks until a key arrives; the loop ends only if polling leads to a push into the buffer.
BiosKey ReadKey() {
  while (!BufferHasKey()) InputPoll(PollSource::kKeyboardWait);
  const BiosKey code = buffer[head];
  head = (head + 1) % kBufferSlots;
  NoteKeyRead();
  RecordRead(code);
  return code;
}

uint8_t ShiftState() { return heldBits | toggleBits; }

void SetShiftState(uint8_t value) { toggleBits = value & kToggleMask; }

void SetHeldModifiers(uint8_t held) { heldBits = held & kHeldMask; }

// Replaces Num Lock and Caps Lock only; Scroll Lock and Insert keep their state, unlike in
// SetShiftState.
void SetLockState(uint8_t locks) {
  toggleBits = (toggleBits & ~(kNumLock | kCapsLock)) | (locks & (kNumLock | kCapsLock));
}

void SetTypematic(int delayCode, int rateCode) {
  typematicDelayCode = delayCode & 3;
  typematicRateCode = rateCode & 31;
}

int TypematicDelayMs() { return 250 * (typematicDelayCode + 1); }

double TypematicRepeatsPerSecond() {
  // The keyboard controller's period: (8 + A) * 2^B * 4.17 ms, A = bits 0-2, B = bits 3-4.
  const int a = typematicRateCode & 7;
  const int b = (typematicRateCode >> 3) & 3;
  // The initial code 0x0C has A = 4 and B = 1: 12 * 2 * 4.17 is about 100 ms, or 10 repeats a
  // second. Code 0 gives about 30, code 31 about 2.
  return 1000.0 / ((8 + a) * (1 << b) * 4.17);
}

bool KeyHeld() { return keysDown > 0; }

void NoteKeyDown(uint16_t key) {
  if (key == kKeyScrollLock || key == kKeyNumLock || key == kKeyCapsLock) return;
  if (keyDown != key) ++keysDown;
  keyDown = key;
  // Makes the next RunTypematic call start the full initial delay for this key.
  repeatDueMs = 0;
}

void NoteKeyUp(uint16_t key) {
  if (key == kKeyScrollLock || key == kKeyNumLock || key == kKeyCapsLock) return;
  if (keysDown > 0) --keysDown;
  // Releasing an older key leaves the newest repeating; releasing the newest stops repeats, even
  // if an older key is still down.
  if (key == keyDown) keyDown = kKeyNone;
}

// Lock toggles and keys already in the buffer survive this; ClearKeyboard drops them too.
void ReleaseAllKeys() {
  keyDown = kKeyNone;
  keysDown = 0;
  heldBits = 0;
}

void RunTypematic(uint64_t nowMs) {
  if (keyDown == kKeyNone || keyDown == kKeyIns) return;
  if (repeatDueMs == 0) {
    repeatDueMs = nowMs + static_cast<uint64_t>(TypematicDelayMs());
    return;
  }
  if (nowMs < repeatDueMs) return;
  const double periodMs = 1000.0 / TypematicRepeatsPerSecond();
  BiosKey code;
  // A repeat joins only an empty buffer: typed-ahead keys are kept, so repeats must not
  // pile up behind a slow command and run on after the key is released.
  if (!BufferHasKey() && TranslateKey(keyDown, heldBits | toggleBits, code)) PushBiosKey(code);
  // Counted from now, not from the missed due time, so a late call is not followed by a burst of
  // repeats.
  repeatDueMs = nowMs + static_cast<uint64_t>(periodMs);
}

void ClearKeyboard() {
  head = tail = 0;
  heldBits = 0;
  toggleBits = 0;
  keyDown = kKeyNone;
  keysDown = 0;
}

}  // namespace platform
