/*
 * Places a body's name near its point where it hides no other body, label or panel, and draws it
 * over a saved piece of the screen. DrawLegibleBodyLabel gathers the points to avoid, PlaceLabel
 * tries fixed offsets in order of preference, and LabelBoxFree judges each one. Accepted boxes
 * collect in legibleLabels.bodyLabelBoxes and constrain the labels that follow. Removal drops the
 * last box, so labels must be removed in the reverse of the order they were drawn.
 */
#include "overlays/legible_labels.h"

#include <string>

#include "overlays/body_labels.h"
#include "platform/graphics.h"
#include "screen/projection.h"
#include "state/state.h"

LegibleLabels legibleLabels;

namespace {

// Edges are inclusive: two boxes that share a single pixel column or row already meet.
bool Meets(const LabelBox& a, const LabelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The bodies a body's label must not cover: the planets, the drawn satellites, and in a
// planet view the selected planet's disk.
constexpr int kMaxPoints = 40;
// Fills both arrays, which need room for kMaxPoints entries, and returns the count. A scene
// pointer that is null leaves its group out.
int BodyPoints(int16_t* xs, int16_t* ys) {
  const LabelScene& scene = bodyLabels.labelScene;
  int n = 0;
  if (scene.planetX != nullptr)
    for (int k = 1; k <= kPlanetCount; ++k) {
      xs[n] = scene.planetX[k];
      ys[n++] = scene.planetY[k];
    }
  if (scene.satelliteX != nullptr && scene.satelliteLetters != nullptr)
    for (int k = 1; k <= kSatelliteMax && scene.satelliteLetters[k - 1] != '\0' && n < kMaxPoints; ++k) {
      // Letters number the satellites from 1, so 'C' reads entry 3; characters outside the range
      // are skipped.
      const int s = scene.satelliteLetters[k - 1] - 'A' + 1;
      if (s < 1 || s > kSatelliteMax) continue;
      xs[n] = scene.satelliteX[s];
      ys[n++] = scene.satelliteY[s];
    }
  return n;
}

LabelBox PlanetDisk() {
  const int r = bodyLabels.labelScene.selectedRadiusPx;
  const int ry = static_cast<int>(r / screenLayer.pixelAspect);
  return {static_cast<int16_t>(projection.projCentreX - r), static_cast<int16_t>(projection.projCentreY - ry),
          static_cast<int16_t>(projection.projCentreX + r), static_cast<int16_t>(projection.projCentreY + ry)};
}

}  // namespace

uint8_t LegibleLabelColour() {
  const uint8_t scheme = screenLayer.appliedScheme;
  if (scheme >= 3 && scheme <= kMercuryScheme) return 4;
  // The sky scheme's white: its brightest star grey on the VGA screen, 4 on the EGA one.
  if (scheme == 1) return screenLayer.rgbColours ? 7 : 4;
  return 15;
}

bool LabelBoxFree(const LabelBoxes& placed, const LabelBox& b, const int16_t* xs, const int16_t* ys, int n) {
  if (b.left < 0 || b.right >= kScreenWidth || b.top < 0 || b.bottom >= ScreenBottom() - 22) return false;
  // The panel blocks only boxes that start at column 500 or less and reach into the bottom 86
  // rows.
  if (projection.infoPanelShown && b.left <= 500 && b.bottom >= ScreenBottom() - 86) return false;
  for (int i = 0; i < placed.count; ++i)
    if (Meets(placed.box[i], b)) return false;
  for (int i = 0; i < n; ++i)
    if (xs[i] >= b.left && xs[i] <= b.right && ys[i] >= b.top && ys[i] <= b.bottom) return false;
  return true;
}

bool PlaceLabel(const LabelBoxes& placed, int x, int y, int w, int h, const int16_t* xs, const int16_t* ys,
                int n, LabelBox& out) {
  // Offsets of the label's top left corner from the point, in the order tried.
  const int half = h / 2;
  // Each offset leaves the body's own point outside the box, so the point list may include it. For
  // a five-letter name (w = 40, h = 8) at (100, 50) the first try spans 103..144 by 45..54.
  const int at[][2] = {{4, -half}, {-4 - w, -half}, {2, -h - 3}, {2, 4}, {-2 - w, -h - 3}, {-2 - w, 4},
                       {4, -2 * h - 4}, {4, h + 5}, {-4 - w, -2 * h - 4}, {-4 - w, h + 5},
                       {4, -3 * h - 5}, {4, 2 * h + 6}, {-4 - w, -3 * h - 5}, {-4 - w, 2 * h + 6}};
  for (const auto& o : at) {
    // One blank pixel round the text keeps two labels apart.
    const LabelBox b{static_cast<int16_t>(x + o[0] - 1), static_cast<int16_t>(y + o[1] - 1),
                     static_cast<int16_t>(x + o[0] + w), static_cast<int16_t>(y + o[1] + h)};
    if (LabelBoxFree(placed, b, xs, ys, n)) {
      out = b;
      return true;
    }
  }
  return false;
}

void KeepLabelBox(LabelBoxes& placed, const LabelBox& b) {
  if (placed.count < LabelBoxes::kCapacity) placed.box[placed.count++] = b;
}

void DrawLegibleBodyLabel(int16_t x, int16_t y, const char* text, SavedRegion& image, int mode) {
  if (mode == 0) {
    // With no pending image there is nothing to put back, and the box count must stay as it is.
    if (!image.pending) return;
    RestoreRegion(image);
    if (legibleLabels.bodyLabelBoxes.count > 0) --legibleLabels.bodyLabelBoxes.count;
    return;
  }
  std::string name(text);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return;
  int16_t xs[kMaxPoints], ys[kMaxPoints];
  const int n = BodyPoints(xs, ys);
  // In a planet view the disk of the planet is kept clear as a label placed before it.
  LabelBoxes& placed = legibleLabels.bodyLabelBoxes;
  // The disk is lent to the list for this one search and taken off before the result is examined,
  // so a failed search leaves the count unchanged.
  const bool disk = state.planetMode && bodyLabels.labelScene.selectedRadiusPx > 0 && placed.count < LabelBoxes::kCapacity;
  if (disk) placed.box[placed.count++] = PlanetDisk();
  LabelBox b;
  // The width counts 8 pixels per character, so it depends on the default font at size 1 chosen
  // below.
  const bool found = PlaceLabel(placed, x, y, 8 * static_cast<int>(name.size()), 8, xs, ys, n, b);
  if (disk) --placed.count;
  if (!found) return;
  const platform::TextSettings kept = platform::GetTextSettings();
  const int colour = platform::GetColour();
  // The background must be saved before the text is drawn, or removal would bring the text back.
  // The + 1 counts both inclusive edges.
  SaveRegion(image, b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColour(LegibleLabelColour());
  platform::OutTextXY(b.left + 1, b.top + 1, name);
  // The caller's text style, alignment and colour are put back, as later drawing may rely on them.
  platform::SetTextStyle(kept.font, kept.direction, kept.size);
  platform::SetTextJustify(kept.horizontal, kept.vertical);
  platform::SetColour(colour);
  KeepLabelBox(placed, b);
}
