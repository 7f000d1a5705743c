/*
 * Draws the start-up title through the platform's current text style, justification and colour, so
 * the order of calls matters. TitleScreen sets left/top justification before ExtrudedText, which
 * relies on it without setting it. The colour of the last extrusion then stays in force for the
 * plain lines and the ring. The large words stand at fixed coordinates, while those later items
 * follow screenCentreX and ScreenBottom.
 */
#include "core/title_screen.h"

#include <string>

#include "platform/graphics.h"
#include "screen/screen_layer.h"

namespace {

// Product texts. The two big lines each fit their first piece; their second pieces are empty.
constexpr const char* kTitleFirstA = "Lumen";
constexpr const char* kTitleFirstB = "";
constexpr const char* kTitleSecond = "solar";
constexpr const char* kTitleThird = "system";
constexpr const char* kTitleFourthA = "Explorer";
constexpr const char* kTitleFourthB = "";
constexpr const char* kTitleSign = "*";
constexpr const char* kSubtitle = "Simulator and planetarium";
constexpr const char* kMaker = "2026 The Lumen developers";

std::string VersionLine() { return std::string("Version ") + LUMEN_VERSION; }

}  // namespace

void ExtrudedText(std::string_view a, std::string_view b, int xa, int xb, int y, int size,
                  int depth) {
  platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontalText, size);
  platform::SetColour(10);
  for (int k = 0; k < depth; ++k) {
    platform::OutTextXY(xa + k, y - k, a);
    platform::OutTextXY(xb + k, y - k, b);
  }
  platform::SetColour(3 - (screenLayer.displayMode == 1 ? 1 : 0));
  // Continues rightwards from where the diagonal stopped, at a constant height: with depth 3 the
  // first loop draws at offsets (0,0), (1,-1), (2,-2), this one at (3,-3), (4,-3), (5,-3).
  for (int k = depth; k < 2 * depth; ++k) {
    platform::OutTextXY(xa + k, y - depth, a);
    platform::OutTextXY(xb + k, y - depth, b);
  }
}

void TitleScreen() {
  const int bottom = ScreenBottom();
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  ExtrudedText(kTitleFirstA, kTitleFirstB, 97, 325, 24, 10, 3);
  ExtrudedText(kTitleSecond, "", 466, 466, 60, 5, 2);
  ExtrudedText(kTitleThird, "", 464, 464, 100, 5, 2);
  ExtrudedText(kTitleFourthA, kTitleFourthB, 97, 426, 143, 10, 3);
  ExtrudedText(kTitleSign, "", 496, 496, 162, 3, 2);

  platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontalText, 4);
  platform::SetTextJustify(platform::kCentreText, platform::kTopText);
  platform::OutTextXY(screenLayer.screenCentreX, 15, VersionLine());
  platform::OutTextXY(screenLayer.screenCentreX, bottom - 90, kSubtitle);

  platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontalText, 2);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::Ellipse(screenLayer.screenCentreX - 105, bottom - 40, 0, 360, 9, 10);
  platform::OutTextXY(screenLayer.screenCentreX - 109, bottom - 53, "c");
  platform::OutTextXY(screenLayer.screenCentreX - 88, bottom - 50, kMaker);

  // Puts back the default font at size 1; justification stays left/top and the colour is not
  // reset.
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
}
