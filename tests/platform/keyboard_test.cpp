/*
 * Checks the platform keyboard's key translation, its key buffer, the shift-state byte and
 * typematic repeat. The translation tests pass key and state in and look only at the result, while
 * the others work on one keyboard state shared by the process. Every test that reads the buffer
 * therefore starts with ClearKeyboard, so that keys left by an earlier test are not counted. The
 * repeat tests hand RunTypematic the time as a plain number, so no test has to sleep.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"

using namespace platform;

namespace {

// A ch of 0 marks a key known only by its scan code, so ch is an int to leave -1 free for "no
// code". The scan of a -1 row is never compared.
struct KeyCase {
  uint16_t key;
  uint8_t state;
  int ch;     // -1: no code at all
  int scan;
};

// What the BIOS read-key service returns for a key under a shift state.
constexpr KeyCase kKeyCases[] = {
    {'a', 0, 'a', 0x1E},
    {'a', kShiftLeft, 'A', 0x1E},
    {'a', kShiftRight, 'A', 0x1E},
    {'a', kCapsLock, 'A', 0x1E},
    {'a', kCapsLock | kShiftLeft, 'a', 0x1E},
    {'a', kCtrl, 0x01, 0x1E},
    {'a', kAlt, 0x00, 0x1E},
    {'z', kCtrl, 0x1A, 0x2C},
    {'m', 0, 'm', 0x32},
    {'7', 0, '7', 0x08},
    {'7', kShiftLeft, '&', 0x08},
    {'7', kCapsLock, '7', 0x08},
    {'1', kAlt, 0x00, 0x78},
    {'0', kAlt, 0x00, 0x81},
    {'1', kCtrl, -1, 0},
    {'/', 0, '/', 0x35},
    {'/', kShiftLeft, '?', 0x35},
    {' ', 0, ' ', 0x39},
    {'[', kCtrl, 0x1B, 0x1A},
    {kKeyEnter, 0, 0x0D, 0x1C},
    {kKeyEnter, kCtrl, 0x0A, 0x1C},
    {kKeyPadEnter, 0, 0x0D, 0x1C},
    {kKeyEsc, 0, 0x1B, 0x01},
    {kKeyBackspace, 0, 0x08, 0x0E},
    {kKeyBackspace, kCtrl, 0x7F, 0x0E},
    {kKeyTab, 0, 0x09, 0x0F},
    {kKeyTab, kShiftLeft, 0x00, 0x0F},
    {kKeyTab, kAlt, -1, 0},
    {kKeyUp, 0, 0, 72},
    {kKeyDown, 0, 0, 80},
    {kKeyLeft, 0, 0, 75},
    {kKeyRight, 0, 0, 77},
    {kKeyUp, kShiftLeft, 0, 72},
    {kKeyHome, 0, 0, 71},
    {kKeyPgUp, 0, 0, 73},
    {kKeyPgDn, 0, 0, 81},
    {kKeyDel, 0, 0, 83},
    {kKeyIns, 0, 0, 0x52},
    {kKeyLeft, kCtrl, 0, 115},
    {kKeyRight, kCtrl, 0, 116},
    {kKeyEnd, kCtrl, 0, 117},
    {kKeyPrtSc, kCtrl, 0, 114},
    {kKeyPrtSc, 0, -1, 0},
    {kKeyF1, 0, 0, 0x3B},
    {kKeyF10, 0, 0, 0x44},
    {kKeyF1, kShiftLeft, 0, 0x54},
    {kKeyF1, kCtrl, 0, 0x5E},
    {kKeyF10, kAlt, 0, 0x71},
    {kKeyPad8, 0, 0, 72},              // Num Lock off: the cursor key
    {kKeyPad8, kNumLock, '8', 0x48},   // on: the digit
    {kKeyPad8, kNumLock | kShiftLeft, 0, 72},
    {kKeyPad5, 0, -1, 0},
    {kKeyPadDot, 0, 0, 83},
    {kKeyPadPlus, 0, '+', 0x4E},
};

TEST(Keyboard, TranslatesKeysAsTheBios) {
  for (const KeyCase& c : kKeyCases) {
    BiosKey code;
    const bool ok = TranslateKey(c.key, c.state, code);
    // The cast makes the state print as a number, since a uint8_t would stream as a character.
    SCOPED_TRACE(testing::Message() << "key " << c.key << " state " << int(c.state));
    if (c.ch < 0) {
      EXPECT_FALSE(ok);
      continue;
    }
    // A failure here ends the test and leaves the later rows unchecked, because code may hold
    // nothing to compare.
    ASSERT_TRUE(ok);
    EXPECT_EQ(code.ch, c.ch);
    EXPECT_EQ(code.scan, c.scan);
  }
}

TEST(Keyboard, EveryPrintableCharacterHasAKeyThatTypesIt) {
  for (int c = 32; c < 127; ++c) {
    uint16_t key;
    bool shifted;
    // Must be an ASSERT: key and shifted have no initial value and are used next.
    ASSERT_TRUE(KeyForCharacter(static_cast<char>(c), key, shifted)) << c;
    BiosKey code;
    ASSERT_TRUE(TranslateKey(key, shifted ? kShiftLeft : 0, code)) << c;
    EXPECT_EQ(code.ch, c);
  }
}

TEST(Keyboard, LockKeysToggleTheShiftStateAndInsAlsoGivesItsCode) {
  ClearKeyboard();
  PressKey(kKeyScrollLock);
  EXPECT_EQ(ShiftState() & kScrollLock, kScrollLock);
  EXPECT_FALSE(BufferHasKey());   // Scroll Lock gives no key code
  PressKey(kKeyScrollLock);
  EXPECT_EQ(ShiftState() & kScrollLock, 0);

  PressKey(kKeyIns);
  EXPECT_EQ(ShiftState() & kInsert, kInsert);
  ASSERT_TRUE(BufferHasKey());
  EXPECT_EQ(ReadKey().scan, 0x52);

  // The program toggles through the byte; the held bits are the keys', not its own.
  SetShiftState(static_cast<uint8_t>(ShiftState() - kInsert + kShiftLeft));
  EXPECT_EQ(ShiftState() & kInsert, 0);
  EXPECT_EQ(ShiftState() & kShiftLeft, 0);
  SetHeldModifiers(kShiftRight | kAlt);
  EXPECT_EQ(ShiftState() & kHeldMask, kShiftRight | kAlt);
  ClearKeyboard();
}

TEST(Keyboard, TheBufferHoldsFifteenKeysAndDropsTheRest) {
  ClearKeyboard();
  // Presses 'a' to 't'. The first fifteen stay, so the last one read is 'o' ('a' + 14) and the
  // newest five are lost, not the oldest.
  for (int i = 0; i < 20; ++i) PressKey('a' + i);
  int n = 0;
  char last = 0;
  while (BufferHasKey()) {
    last = static_cast<char>(ReadKey().ch);
    ++n;
  }
  EXPECT_EQ(n, 15);
  EXPECT_EQ(last, 'a' + 14);
}

TEST(Keyboard, TypematicRateCodes) {
  // A higher rate code repeats more slowly: 0 is 30 a second, 31 is 2.
  SetTypematic(1, 0);
  EXPECT_EQ(TypematicDelayMs(), 500);
  EXPECT_NEAR(TypematicRepeatsPerSecond(), 30.0, 0.1);
  SetTypematic(3, 31);
  EXPECT_EQ(TypematicDelayMs(), 1000);
  EXPECT_NEAR(TypematicRepeatsPerSecond(), 2.0, 0.01);
}

TEST(Keyboard, AHeldKeyRepeatsAfterTheDelayAtTheRate) {
  ClearKeyboard();
  SetTypematic(1, 0);   // 500 ms, 30 a second
  NoteKeyDown(kKeyUp);
  EXPECT_TRUE(KeyHeld());
  // The delay counts from this call, not from NoteKeyDown, so the first repeat is due at 1500.
  RunTypematic(1000);   // arms the delay
  RunTypematic(1400);
  EXPECT_FALSE(BufferHasKey());
  RunTypematic(1500);
  ASSERT_TRUE(BufferHasKey());
  EXPECT_EQ(ReadKey().scan, 72);
  RunTypematic(1520);
  EXPECT_FALSE(BufferHasKey());   // the next one is 33 ms on
  // At 30 a second the gap is 33.3 ms: 1500 + 33.3 is just under 1534.
  RunTypematic(1534);
  EXPECT_TRUE(BufferHasKey());
  NoteKeyUp(kKeyUp);
  EXPECT_FALSE(KeyHeld());
  ClearKeyboard();
}

TEST(Keyboard, RepeatsWaitForAnEmptyBufferSoTheyNeverPileUpBehindASlowReader) {
  ClearKeyboard();
  SetTypematic(0, 0);   // 250 ms, 30 a second
  NoteKeyDown(kKeyDown);
  RunTypematic(0);
  // Steps of 34 ms exceed the 33.3 ms gap, so a repeat is due at each of the 30 calls, yet one
  // code is queued.
  for (uint64_t ms = 250; ms <= 1250; ms += 34) RunTypematic(ms);   // a second held, nothing read
  ASSERT_TRUE(BufferHasKey());
  EXPECT_EQ(ReadKey().scan, 80);
  EXPECT_FALSE(BufferHasKey());
  // A key typed ahead is not joined by repeats either.
  PushBiosKey(BiosKey{'m', 0x32});
  // The last call above was at 1236, so a repeat is due again, but 'm' still fills the buffer.
  RunTypematic(1300);
  EXPECT_EQ(ReadKey().ch, 'm');
  EXPECT_FALSE(BufferHasKey());
  NoteKeyUp(kKeyDown);
  ClearKeyboard();
}

TEST(Keyboard, LosingTheKeyboardReleasesTheHeldKeyAndStopsItsRepeat) {
  ClearKeyboard();
  SetTypematic(0, 0);
  NoteKeyDown(kKeyDown);
  RunTypematic(0);
  ReleaseAllKeys();   // the key-up goes to another window
  EXPECT_FALSE(KeyHeld());
  // Far beyond the 250 ms delay, so a repeat still armed would show up here.
  RunTypematic(5000);
  EXPECT_FALSE(BufferHasKey());
}

}  // namespace
