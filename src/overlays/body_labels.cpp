#include "overlays/body_labels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/menu_texts.h"
#include "data/satellite_elements.h"
#include "overlays/legible_labels.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "state/state.h"

BodyLabels bodyLabels;
const float labelThreshold[10] = {0.0f, 1.0f, 1.0f, 1.0f, 50.0f, 0.25f, 0.5f, 4.0f, 1.0f, 32.0f};

namespace {

int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }

// A length above 12 is cut to 12, so a bad count cannot read beyond the name's characters.
std::string NameOf(const PString<12>& s) {
  const int n = s.length <= 12 ? s.length : 12;
  return std::string(s.chars.data(), static_cast<size_t>(n));
}

void LabelFont() { platform::SetTextStyle(platform::kSmallFont, platform::kVerticalText, 4); }

// The selected planet's magnification, as its satellites' labels need it.
double Magnified() { return static_cast<double>(state.magnification) * bodyLabels.labelScene.planetZoom / 2048.0; }

// Satellites 1..n in the order their labels are placed: in the legible look the attached body
// first, then the largest moons, so that the crowd of small inner moons does not take the
// places beside the ones the user looks for; else 1..n.
int SatelliteLabelOrder(int p, int n, int* order) {
  for (int k = 1; k <= n; ++k) order[k - 1] = k;
  const SatelliteRecord* table = SatellitesOf(p);
  if (!screenLayer.legible || table == nullptr) return n;
  const int listed = satelliteCount[p];
  auto size = [&](int k) { return k > listed ? 1 << 30 : static_cast<int>(table[k].radiusKm); };
  std::stable_sort(order, order + n, [&](int a, int b) { return size(a) > size(b); });
  return n;
}

}  // namespace

void DrawVerticalLabel(int16_t x, int16_t y, const char* text, SavedRegion& image, int mode) {
  if (screenLayer.legible) {
    DrawLegibleBodyLabel(x, y, text, image, mode);
    return;
  }
  const std::string t = std::string("-") + text;
  const int w = static_cast<uint8_t>(platform::TextWidth(t));
  const int bottom = platform::GetMaxY();
  if (mode == 0) {
    // Only what was saved comes back: a label that was never drawn leaves the screen alone.
    RestoreRegion(image);
    return;
  }
  if (x <= 3 || x >= 635 || w + 2 >= y || y >= bottom - 22) return;
  SaveRegion(image, x - 3, y - w - 2, 9, w + 1);
  platform::OutTextXY(x + 3, y - 2, t);
}

void LabelPlanet(int k, int mode) {
  const SimulationState& s = state;
  if (k < 1 || k > kPlanetCount || !s.planetOn[k] || bodyLabels.labelScene.planetX == nullptr) return;
  if (s.skyMode && k == s.homePlanet) return;
  if (mode == 1 && s.skyMode && !InFrontOfViewer(s.planetX[k], s.planetY[k], s.planetZ[k])) return;
  DrawVerticalLabel(bodyLabels.labelScene.planetX[k], bodyLabels.labelScene.planetY[k], kPlanetNames[k], bodyLabels.labelImages.planet[k], mode);
}

void LabelMoon(int mode) {
  const SimulationState& s = state;
  if (!s.skyMode) return;
  const int h = 3;
  if (mode == 1 && !InFrontOfViewer(s.planetX[h] + s.satX[0], s.planetY[h] + s.satY[0], s.planetZ[h] + s.satZ[0])) return;
  DrawVerticalLabel(projection.moonScreenX, static_cast<int16_t>(projection.moonScreenY - Nint(projection.moonRadiusPx / screenLayer.pixelAspect)), "Moon",
                    bodyLabels.labelImages.moon, mode);
}

void LabelMinorBody(int k, int mode) {
  const SimulationState& s = state;
  if (k < 1 || k > kMinorMax || !s.minorOn[k] || bodyLabels.labelScene.minorX == nullptr) return;
  if (mode == 1 && s.skyMode && !InFrontOfViewer(s.minorX[k], s.minorY[k], s.minorZ[k])) return;
  DrawVerticalLabel(bodyLabels.labelScene.minorX[k], bodyLabels.labelScene.minorY[k], NameOf(s.minorName[k]).c_str(), bodyLabels.labelImages.minor[k],
                    mode);
}

void LabelSatellite(int k, int mode) {
  const SimulationState& s = state;
  if (k < 1 || k > kSatelliteMax || !s.satOn[k] || bodyLabels.labelScene.satelliteX == nullptr) return;
  const int p = s.selectedPlanet;
  const bool attached = p >= 1 && p <= kPlanetCount && k > satelliteCount[p];
  // The letters run to R (18): the body attached to Saturn's system, member 19, has none and
  // is labelled all the same, as it is always drawn.
  const char* letters = bodyLabels.labelScene.satelliteLetters != nullptr ? bodyLabels.labelScene.satelliteLetters : "";
  if (!attached && std::strchr(letters, 'A' + k - 1) == nullptr) return;
  // The attached comet or asteroid carries its own name.
  std::string name;
  if (attached && s.attachedBody > 0 && s.attachedBody <= kMinorMax)
    name = NameOf(s.minorName[s.attachedBody]);
  else if (bodyLabels.labelScene.satelliteNames != nullptr)
    name = bodyLabels.labelScene.satelliteNames[k];
  DrawVerticalLabel(bodyLabels.labelScene.satelliteX[k], bodyLabels.labelScene.satelliteY[k], name.c_str(), bodyLabels.labelImages.satellite[k], mode);
}

void DrawBodyLabels(int mode) {
  const SimulationState& s = state;
  projection.drawingSatellites = s.planetMode;
  LabelFont();
  if (s.globeMode)
    DrawVerticalLabel(projection.projCentreX, static_cast<int16_t>(projection.projCentreY - Nint(bodyLabels.labelScene.selectedRadiusPx / screenLayer.pixelAspect)),
                      "Earth", bodyLabels.labelImages.earth, mode);
  const int minor = s.minorCount <= kMinorMax ? s.minorCount : kMinorMax;
  if (mode == 1)
    for (int k = 1; k <= minor; ++k) LabelMinorBody(k, mode);
  else
    for (int k = minor; k >= 1; --k) LabelMinorBody(k, mode);
  const int p = s.selectedPlanet;
  if (s.planetMode && p >= 1 && p <= kPlanetCount) {
    const int attached = s.attachedBody != 0 ? 1 : 0;
    int n = satelliteCount[p] + attached;
    if (n > kSatelliteMax) n = kSatelliteMax;
    if (Magnified() > labelThreshold[p]) {
      int order[kSatelliteMax];
      SatelliteLabelOrder(p, n, order);
      if (mode == 1)
        for (int i = 0; i < n; ++i) LabelSatellite(order[i], mode);
      else
        for (int i = n - 1; i >= 0; --i) LabelSatellite(order[i], mode);
    } else if (attached && satelliteCount[p] + 1 <= kSatelliteMax) {
      LabelSatellite(satelliteCount[p] + 1, mode);
    }
  }
  projection.drawingSatellites = false;
}

// The key that ends the labels is not swallowed: it stays in commandKey, with a letter raised to
// its capital.
void WaitLabelKey() {
  uint8_t key = ReadInput(20);
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 32);
  state.commandKey = key;
}

uint8_t FirstLabelledPlanet() {
  const SimulationState& s = state;
  if (s.skyMode) return 1;
  // Kept to 1..5 as the space view keeps it: a wider field (a resume file may hold any) would
  // leave no planet labelled, or not fit the byte.
  const double first = std::trunc(1 + s.fieldScale / 20);
  // A fieldScale of 45 gives 3.25, cut to 3, and 80 or more gives 5. NaN fails both comparisons
  // and gives 1.
  return static_cast<uint8_t>(first >= 5 ? 5 : first >= 1 ? first : 1);
}

void LabelAllBodies() {
  SimulationState& s = state;
  s.firstOrbitPlanet = FirstLabelledPlanet();
  LabelMoon(1);
  for (int k = s.firstOrbitPlanet; k <= kPlanetCount; ++k) LabelPlanet(k, 1);
  if (s.minorCount > 0) DrawBodyLabels(1);
  WaitLabelKey();
  LabelFont();
  if (s.minorCount > 0) DrawBodyLabels(0);
  for (int k = kPlanetCount; k >= s.firstOrbitPlanet; --k) LabelPlanet(k, 0);
  LabelMoon(0);
}
