#include "screen/step_events.h"

#include <string>

#include "platform/graphics.h"
#include "platform/sound.h"
#include "sim/encounters.h"

namespace {

constexpr int kTextColour = 3;
constexpr int kRowPerPlanet = 10;  // pixels: text row of planet j is y = 10 j
constexpr int kDistanceX = 1;
constexpr int kCollisionX = 48;

// Text in the 8x8 font at the left edge of the view over a box blanked in colour 0: the text's
// length + 1 cells, from one pixel above the line to 8 below it. Drawing settings are kept.
void WriteEdgeText(int x, int y, const std::string& text) {
  const platform::FillSettings fill = platform::GetFillSettings();
  const platform::TextSettings style = platform::GetTextSettings();
  const int colour = platform::GetColour();
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(x, y - 1, x + 8 * (static_cast<int>(text.size()) + 1) - 1, y + 8);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColour(kTextColour);
  platform::OutTextXY(x, y, text);
  platform::SetColour(colour);
  platform::SetTextStyle(style.font, style.direction, style.size);
  platform::SetTextJustify(style.horizontal, style.vertical);
  platform::SetFillStyle(fill.style, fill.colour);
}

}  // namespace

void ShowMinorStep(const MinorStep& step) {
  if (step.perihelion) platform::Tone(integration::kPerihelionToneHz, integration::kPerihelionToneMs);
  const EncounterReport& e = step.encounter;
  if (e.planet == 0) return;
  if (e.distanceDue) WriteEdgeText(kDistanceX, kRowPerPlanet * e.planet, EncounterDistanceText(e.d2, e.planet));
  if (e.collision) WriteEdgeText(kCollisionX, kRowPerPlanet * e.planet, CollisionText());
}
