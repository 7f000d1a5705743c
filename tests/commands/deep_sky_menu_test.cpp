// "DeepSky Objs" plots the chosen classes at once in both views, and erases a class switched off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/png_image.h"
#include "platform/run_lumen.h"

namespace {

namespace fs = std::filesystem;

// Pixels of the view area (above the bar) that differ between two shots.
int ViewDifference(const fs::path& a, const fs::path& b) {
  platform::IndexedImage x, y;
  std::string error;
  EXPECT_TRUE(platform::ReadIndexedPng(a.string(), x, &error)) << error;
  EXPECT_TRUE(platform::ReadIndexedPng(b.string(), y, &error)) << error;
  if (x.width != y.width || x.height != y.height || x.height < 30) return -1;
  int n = 0;
  for (size_t i = 0; i < static_cast<size_t>(x.width) * (x.height - 30); ++i) n += x.indices[i] != y.indices[i];
  return n;
}

TEST(DeepSkyMenu, PlotsAtOnceInBothViewsAndErasesAClassSwitchedOff) {
  struct Case {
    const char* name;
    const char* toView;
  } cases[] = {{"space", ""}, {"earth", "key M\nkey E\nsteps 2\n"}};
  for (const Case& c : cases) {
    const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "deep_sky_menu" / c.name;
    fs::create_directories(out);
    // The menu's first class (Messier objects) on, then off again; the shots follow each Esc.
    const std::string toggle = "key M\nkey D\nkey Enter\nkey Esc\n";
    const std::string replay = WriteReplay(std::string("deep_sky_") + c.name + ".txt",
                                           std::string("wait 5100\nsteps 10\n") + c.toView + "shot " +
                                               (out / "before.png").string() + "\n" + toggle + "shot " +
                                               (out / "on.png").string() + "\n" + toggle + "shot " +
                                               (out / "off.png").string() + "\n");
    const LumenRun r = RunLumen(std::string("--data '") + LUMEN_SOURCE_DIR + "/share' --headless --replay '" + replay + "'",
                                std::string("deep_sky_") + c.name);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(ViewDifference(out / "before.png", out / "on.png"), 10) << c.name;
    EXPECT_EQ(ViewDifference(out / "before.png", out / "off.png"), 0) << c.name;
  }
}

}  // namespace
