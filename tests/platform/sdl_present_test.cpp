// The window gets a frame only when the picture changed (SDL's dummy video driver).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/sdl_backend.h"

namespace {

TEST(SdlPresent, OnlyAChangedPictureIsSent) {
  const platform::PlatformOptions saved = platform::Options();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::PlatformOptions o;
  o.dataDir = ".";
  ASSERT_EQ(platform::InitPlatform(o), 0);
  std::string message;
  ASSERT_TRUE(platform::OpenDisplay(message)) << message;
  int16_t driver = 0, mode = 0;
  platform::DetectGraphics(driver, mode);
  platform::RegisterLinkedDriver();
  platform::InitGraphics(driver, mode);
  ASSERT_TRUE(platform::GraphicsActive());
  EXPECT_TRUE(platform::SdlPresentNow());    // the first picture
  EXPECT_FALSE(platform::SdlPresentNow());   // nothing changed: nothing sent
  platform::PutPixel(320, 240, 14);
  EXPECT_TRUE(platform::SdlPresentNow());
  EXPECT_FALSE(platform::SdlPresentNow());
  platform::SetColourRegister(14, 10, 20, 30);   // a palette change is a change too
  platform::SetPaletteEntry(14, 14);
  EXPECT_TRUE(platform::SdlPresentNow());
  platform::CloseGraphics();                 // the text screen
  EXPECT_TRUE(platform::SdlPresentNow());
  platform::SdlShutdown();
  unsetenv("SDL_VIDEODRIVER");
  platform::InitPlatform(saved);
}

}  // namespace
