/*
 * Drives the input reader with keys and button transitions queued through the platform layer, then
 * compares what ReadInput hands back. The fixture empties the keyboard, resets the mouse and
 * stores its presence in the shared input record, from which the checks also read the scan code
 * and the source of the last input. The calls inside a test form one sequence: a read uses up what
 * was queued before it. The tests ahead of the fixture need no setup, since they pass plain values
 * to the colour, motion and speed functions.
 */
#include <gtest/gtest.h>

#include "state/state.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "screen/input.h"
#include "screen/menu_bar.h"

namespace {

TEST(PointerColours, EverySchemeHasAColour) {
  const uint8_t expected[9] = {2, 8, 11, 8, 6, 7, 5, 8, 6};
  for (int s = 0; s <= 8; ++s) EXPECT_EQ(PointerColourOf(static_cast<uint8_t>(s)), expected[s]) << s;
  // Pluto's close-up (scheme 9) and anything beyond read inside the table.
  EXPECT_EQ(PointerColourOf(9), 8);
  EXPECT_EQ(PointerColourOf(200), 8);
}

TEST(ArrowOfMotion, TheLargerComponentOfTheLastSampleWins) {
  EXPECT_EQ(ArrowOfMotion(3, 25), kScanDown);
  EXPECT_EQ(ArrowOfMotion(3, -25), kScanUp);
  EXPECT_EQ(ArrowOfMotion(25, 3), kScanRight);
  EXPECT_EQ(ArrowOfMotion(-25, 3), kScanLeft);
  EXPECT_EQ(ArrowOfMotion(10, 10), kScanRight);  // a tie goes sideways
  EXPECT_EQ(ArrowOfMotion(-10, 10), kScanLeft);
}

TEST(MouseSpeed, ShiftClickCyclesWithItsTones) {
  EXPECT_EQ(NextMouseSpeed(31), 32);
  EXPECT_EQ(MouseSpeedToneHz(32), 1000);
  EXPECT_EQ(MouseSpeedToneMs(32), 550);
  // The speed wraps after 32 back to 1, so 1..32 is the range and 0 does not follow 32.
  EXPECT_EQ(NextMouseSpeed(32), 1);
  EXPECT_EQ(MouseSpeedToneHz(1), 4100);
  EXPECT_EQ(MouseSpeedToneMs(1), 50);
  EXPECT_EQ(NextMouseSpeed(16), 17);
}

class ReadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearKeyboard();
    platform::SetMouseAvailable(true);
    input.mousePresent = platform::MouseReset();
    input.mouseSpeed = 16;
  }
  // The input record is global, so the mouse is switched off again for the tests that run later.
  void TearDown() override { input.mousePresent = false; }
  // Press and release both happen before the next poll, so the reader must still report a button
  // that is already up when it looks.
  static void Click(int button) {
    platform::MouseButton(button, true);
    platform::MouseButton(button, false);
  }
};

// The argument changes the meaning of the left button only: it gives kInputClick with 0 and
// kInputEnter with 20, while the right button gives kInputEsc with both. A key read afterwards
// must clear lastInputFromMouse.
TEST_F(ReadInputTest, CodesOfTheReader) {
  EXPECT_EQ(ReadInput(0), kInputNothing);
  Click(platform::kRightButton);
  EXPECT_EQ(ReadInput(0), kInputEsc);
  Click(platform::kRightButton);
  EXPECT_EQ(ReadInput(20), kInputEsc);
  Click(platform::kLeftButton);
  EXPECT_EQ(ReadInput(0), kInputClick);
  Click(platform::kLeftButton);
  EXPECT_EQ(ReadInput(20), kInputEnter);
  EXPECT_TRUE(input.lastInputFromMouse);
  platform::PushBiosKey({'q', 0x10});
  EXPECT_EQ(ReadInput(0), 'q');
  EXPECT_FALSE(input.lastInputFromMouse);
  platform::PushBiosKey({0, kScanPgDn});
  EXPECT_EQ(ReadInput(20), kInputExtended);
  EXPECT_EQ(input.scanCode, kScanPgDn);
}

TEST_F(ReadInputTest, KeysTypedAheadAreTakenInOrder) {
  platform::PushBiosKey({'a', 0x1E});
  platform::PushBiosKey({'b', 0x30});
  platform::PushBiosKey({0, kScanDown});
  EXPECT_EQ(ReadInput(0), 'a');
  EXPECT_EQ(ReadInput(20), 'b');
  EXPECT_EQ(ReadInput(0), kInputExtended);
  EXPECT_EQ(input.scanCode, kScanDown);
  // The queue is empty after three reads, so no key was delivered twice.
  EXPECT_EQ(ReadInput(0), kInputNothing);
}

// A hand holds the button across many polls: the press is the click, its release later is
// nothing more.
TEST_F(ReadInputTest, AClickHeldAcrossPollsCountsOnceAtThePress) {
  for (int button : {platform::kLeftButton, platform::kRightButton}) {
    platform::MouseButton(button, true);
    EXPECT_EQ(ReadInput(0), button == platform::kLeftButton ? kInputClick : kInputEsc);
    EXPECT_EQ(ReadInput(0), kInputNothing);   // still held
    platform::MouseButton(button, false);
    EXPECT_EQ(ReadInput(0), kInputNothing);   // released
  }
}

TEST_F(ReadInputTest, SettlingTheMouseLeavesAWaitingKey) {
  platform::PushBiosKey({'e', 0x12});
  DiscardMouseInput();
  EXPECT_EQ(ReadInput(0), 'e');
}

TEST_F(ReadInputTest, LockWatcherGivesCode15OnlyWhenSwitchedOn) {
  platform::SetShiftState(0);
  // The saved states are made equal to the cleared shift state, so the first update sees no change
  // and must leave commandKey at 0.
  input.savedScrollLock = input.savedInsert = false;
  state.commandKey = 0;
  UpdateLockIndicators();
  EXPECT_EQ(state.commandKey, 0);
  ToggleKeyboardFlag(kScrollLockFlag);
  UpdateLockIndicators();
  EXPECT_EQ(state.commandKey, kInputLockSwitchedOn);
  // The code from the switch-on is cleared by hand; otherwise it would still stand there when the
  // switch-off is checked.
  state.commandKey = 0;
  ToggleKeyboardFlag(kScrollLockFlag);
  UpdateLockIndicators();
  EXPECT_EQ(state.commandKey, 0);
  ToggleKeyboardFlag(kInsertFlag);
  UpdateLockIndicators();
  EXPECT_EQ(state.commandKey, kInputLockSwitchedOn);
  EXPECT_TRUE(input.insertOn);
  // Insert goes off again and is polled once more, which brings the saved state back in step
  // before the test ends.
  ToggleKeyboardFlag(kInsertFlag);
  UpdateLockIndicators();
  platform::SetShiftState(0);
}

}  // namespace
