/*
 * Holds the screen's geometry and palette, switches between the clipped view area and the full
 * screen, composes pictures on a page and flips to it, and keeps the pixels under pop-ups.
 * InitScreenGeometry comes first and derives sizes, centre and colour abilities from the driver
 * and mode already in screenLayer. Colour changes then follow one of two paths: RGB registers
 * where rgbColours is set, EGA palette values elsewhere. ApplyPaletteScheme installs a whole
 * scheme, and the smaller functions adjust the sky, bar, zoom and umbra entries on top of it.
 */
#include "screen/screen_layer.h"

#include <cmath>
#include <cstdlib>

#include "state/state.h"
#include "data/colour_rows.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "screen/input.h"
#include "screen/projection.h"

ScreenLayer screenLayer;

// Indexed by scheme, then by palette entry. Row 0 is empty because scheme 0 blanks the palette
// without a table; scheme 2 is read only up to entry 10.
const uint8_t kEgaSchemeRows[9][16] = {
    {},
    {0, 56, 56, 7, 63, 18, 20, 35, 32, 55, 17, 11, 14, 27, 35, 25},
    {0, 5, 56, 7, 63, 4, 29, 1, 37, 35, 17},
    {0, 56, 56, 7, 63, 8, 48, 20, 46, 17, 17, 0, 0, 27, 35, 25},
    {0, 56, 56, 7, 63, 56, 20, 38, 46, 20, 17, 0, 0, 27, 35, 25},
    {0, 56, 56, 7, 63, 20, 55, 52, 46, 20, 17, 0, 0, 27, 35, 25},
    {0, 56, 56, 7, 63, 56, 20, 46, 46, 39, 17, 0, 0, 27, 35, 25},
    {0, 56, 56, 7, 63, 56, 17, 11, 43, 43, 17, 0, 0, 27, 35, 25},
    {0, 56, 56, 7, 63, 35, 39, 25, 48, 24, 17, 0, 0, 27, 35, 25},
};

namespace {

// First entry each EGA close-up scheme reprograms (schemes 3..8).
constexpr uint8_t kSchemeFirstEntry[9] = {0, 2, 0, 4, 4, 4, 5, 5, 0};

// One palette entry with its colour components on the registers' scale of 0..63.
struct RgbEntry {
  uint8_t index, r, g, b;
};
// The map classes of Mars from its dark markings (5) to its bright deserts (8), 4 its caps;
// Jupiter's belts (5), the belts' edges (8), the zones (6) and the Great Red Spot (7).
constexpr RgbEntry kMarsRgb[] = {{4, 60, 60, 53}, {5, 28, 17, 11}, {6, 44, 26, 16}, {7, 56, 33, 18}, {8, 62, 44, 26}, {9, 42, 32, 20}};
constexpr RgbEntry kJupiterRgb[] = {{5, 44, 31, 22}, {6, 63, 58, 46}, {7, 54, 26, 14}, {8, 56, 46, 34}, {9, 42, 32, 20}};
// Mercury's grey classes, darker to brighter (the scheme of its traced face).
constexpr RgbEntry kMercuryRgb[] = {{5, 22, 22, 21}, {6, 32, 32, 30}, {7, 42, 41, 39}, {8, 54, 53, 50}};
constexpr uint8_t kMercuryEga[4] = {56, 7, 7, 63};  // entries 5..8
constexpr RgbEntry kUranusRgb[] = {{5, 16, 18, 24}, {6, 23, 26, 37}, {7, 25, 34, 48}, {8, 28, 41, 58}, {9, 33, 46, 63}};
constexpr RgbEntry kNeptuneRgb[] = {{3, 42, 42, 42}, {5, 0, 35, 60}, {6, 34, 25, 24}};

// Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2.
int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }

void SetEntries(const RgbEntry* entries, int count) {
  for (int k = 0; k < count; ++k) SetColourRGB(entries[k].index, entries[k].r, entries[k].g, entries[k].b);
}

// Holds up the program for the length of the tone.
void Tone(int hz, int ms) {
  platform::Sound(hz);
  platform::Delay(ms);
  platform::NoSound();
}

// Overwrites only the entries particular to a close-up; ApplyBasePalette must have set the common
// ones before.
void CloseUpRgb(int scheme) {
  switch (scheme) {
    case 3: {
      SetColourRGB(4, 60, 60, 53);
      SetColourRGB(5, 0, 10, 20);
      SetColourRGB(6, 20, 16, 12);
      SetColourRGB(7, 33, 19, 11);
      SetColourRGB(8, 36, 23, 16);
      SetColourRGB(11, 4, 4, 4);
      const double k = screenLayer.sunDirSin;
      // The entry brightens with sunDirSin: 0 gives (6, 9, 16), 1 gives (10, 18, 24).
      SetColourRGB(9, Nint(4 * k) + 6, Nint(9 * k) + 9, Nint(8 * k) + 16);
      break;
    }
    case 4: SetEntries(kMarsRgb, 6); break;
    case 5: SetEntries(kJupiterRgb, 5); break;
    case 6: {
      // Entries 6 and 7 dim in proportion to ringLight; at 0.5 entry 6 becomes (18, 14, 9). The
      // other three stay fixed.
      const double q = screenLayer.ringLight;
      SetColourRGB(6, Nint(36 * q), Nint(28 * q), Nint(18 * q));
      SetColourRGB(7, Nint(45 * q), Nint(39 * q), Nint(27 * q));
      SetColourRGB(5, 37, 25, 18);
      SetColourRGB(8, 45, 35, 20);
      SetColourRGB(9, 49, 39, 22);
      break;
    }
    case 7: SetEntries(kUranusRgb, 5); break;
    case 8: SetEntries(kNeptuneRgb, 3); break;
    default: break;
  }
}

// The two screens: 640x350 (graphics mode 1, two pages) and 640x480.
struct ScreenGeometry {
  int16_t height;
  int16_t centreY;  // row of the view centre before its random shift of 0..4
  float pixelAspect;
  uint8_t itemHeight, cursorArm;
  int16_t popupBottom;
  uint8_t hotLetterDrop;
};
constexpr ScreenGeometry kGeometry350 = {350, 162, 1.366f, 14, 6, 336, 1};
constexpr ScreenGeometry kGeometry480 = {480, 227, 1.0f, 17, 9, 466, 0};

}  // namespace

int16_t ScreenBottom() { return static_cast<int16_t>(screenLayer.screenHeight - 1); }

// Each component has a strong bit worth 42 in the low three and a weak one worth 21 in the high
// three. The value 20 has bits 4 and 2 set and gives (42, 21, 0).
void EgaValueToRgb(int v, int& r, int& g, int& b) {
  r = 42 * ((v >> 2) & 1) + 21 * ((v >> 5) & 1);
  g = 42 * ((v >> 1) & 1) + 21 * ((v >> 4) & 1);
  b = 42 * (v & 1) + 21 * ((v >> 3) & 1);
}

// Needs graphDriver and graphMode to be set. The field scale must be valid too, since the vertical
// scale is derived from it at the end.
void InitScreenGeometry(bool mousePresent) {
  screenLayer.rgbColours = screenLayer.graphDriver == platform::kVgaDriver && screenLayer.graphMode == 2;
  screenLayer.skyColourSelector = screenLayer.graphDriver == platform::kVgaDriver ? 2 : 0;
  screenLayer.displayMode = static_cast<uint8_t>(screenLayer.graphMode);
  // Seeds the two shifts below, which put the view centre at columns 317..323 and up to 4 rows
  // below the table's row.
  platform::Randomize();
  const bool twoPages = screenLayer.graphMode == 1;
  const ScreenGeometry& g = twoPages ? kGeometry350 : kGeometry480;
  screenLayer.screenHeight = g.height;
  screenLayer.screenCentreY = static_cast<int16_t>(g.centreY + platform::Random(5));
  screenLayer.pixelAspect = g.pixelAspect;
  screenLayer.itemHeight = g.itemHeight;
  screenLayer.cursorArm = g.cursorArm;
  screenLayer.popupBottom = g.popupBottom;
  screenLayer.hotLetterDrop = g.hotLetterDrop;
  // Without a mouse pointer to keep, the two-page screen composes on the hidden page.
  screenLayer.composeMode = twoPages && !mousePresent ? 2 : 1;
  // Replaces the colour settings made from the driver above, so this block must follow them.
  if (twoPages) {
    screenLayer.skyColourSelector = 1;
    screenLayer.rgbColours = false;
    screenLayer.skyLevel = 20;
  }
  const bool vgaRows = screenLayer.displayMode == 2;
  screenLayer.sunDiskColour = vgaRows ? 6 : 3;
  for (int row = 0; row < 5; ++row)
    for (int p = 1; p <= 9; ++p) screenLayer.colourRows[row][p] = vgaRows ? kColourRows480[row][p - 1] : kColourRows350[row][p - 1];
  screenLayer.screenCentreX = static_cast<int16_t>(317 + platform::Random(7));
  // The projection, the Sun and the cursor all start from the same shifted centre.
  projection.projCentreX = projection.sunScreenX = input.cursorX = screenLayer.screenCentreX;
  projection.projCentreY = projection.sunScreenY = input.cursorY = screenLayer.screenCentreY;
  screenLayer.popupLeft = 524;
  // The largest entry is 100 * 1.366, rounded to 137, which fits a byte.
  for (int i = 0; i <= 100; ++i) screenLayer.aspectTable[i] = static_cast<uint8_t>(Nint(i * screenLayer.pixelAspect));
  projection.verticalScale = state.fieldScale * screenLayer.pixelAspect;
}

// Narrows only from the full screen. When a clip is already set the call does nothing, so changing
// between the panel and plain heights needs SetFullScreen in between. On 480 rows the area ends at
// row 456, or at 398 with the panel.
void SetViewArea(bool withPanel) {
  if (!screenLayer.fullScreenClip) return;
  const int bottom = ScreenBottom();
  platform::SetViewPort(0, 0, 639, bottom - (withPanel ? 81 : 23), true);
  screenLayer.fullScreenClip = false;
}

// fullScreenClip spares repeated viewport calls; code that sets a viewport itself must keep the
// flag in step.
void SetFullScreen() {
  if (screenLayer.fullScreenClip) return;
  platform::SetViewPort(0, 0, 639, ScreenBottom(), false);
  screenLayer.fullScreenClip = true;
}

// An EGA-style setting may have pointed the entry at another register, so it is first mapped to
// the register of its own number.
void SetColourRGB(int index, int r, int g, int b) {
  platform::SetPaletteEntry(index, index);
  platform::SetColourRegister(index, r, g, b);
}

// Entry 11 is the night side of a planet's disk (its reserved colour) while one is shown:
// dark then on both screens.
namespace {
bool NightSideShown() { return state.planetMode && projection.selectedRadiusPx >= 3; }
// The Moon in the umbra: a dark copper red, its maria a little darker still (they barely show).
void SetUmbraEntries() {
  if (screenLayer.rgbColours) {
    SetColourRGB(11, 20, 7, 3);
    SetColourRGB(12, 26, 9, 4);
  } else {
    platform::SetPaletteEntry(11, 32);  // EGA dark red
    platform::SetPaletteEntry(12, 4);   // EGA red
  }
}
}  // namespace

// The three bits of the number switch red, green and blue: 5 gives (42, 0, 42).
void SetStandardColours() {
  for (int i = 0; i <= 7; ++i) SetColourRGB(i, 42 * (i / 4), 42 * ((i / 2) % 2), 42 * (i % 2));
}

// Common ground of the close-up schemes: it resets entries that an earlier scheme may have left
// changed.
void ApplyBasePalette() {
  platform::SetPaletteEntry(2, 56);
  platform::SetPaletteEntry(11, 0);
  platform::SetPaletteEntry(12, 0);
  if (screenLayer.rgbColours) {
    SetColourRGB(3, 42, 42, 42);
    SetColourRGB(4, 63, 63, 63);
  } else {
    platform::SetPaletteEntry(3, 7);
    platform::SetPaletteEntry(4, 63);
  }
  platform::SetPaletteEntry(10, 17);
}

// The 3-D view turns each scheme but the blank one into 2, and numbers out of range become 1. Only
// schemes 1 and 2 are remembered in paletteScheme; a close-up changes appliedScheme alone, and
// FinishComposition uses the difference to return to the remembered scheme.
void ApplyPaletteScheme(int scheme) {
  if (state.threeDOrbits && scheme != 0) scheme = 2;
  if (scheme < 0 || scheme > kMercuryScheme) scheme = 1;
  screenLayer.appliedScheme = static_cast<uint8_t>(scheme);
  // Limits how far the EGA rows are copied. It falls back to 12 after each scheme but the blank
  // one, which leaves the bar's entries 13..15 alone unless topColour is raised again.
  const int top = screenLayer.topColour > 15 ? 15 : screenLayer.topColour;
  switch (scheme) {
    case 0:
      // The bar's entries 13..15 are left out, so the bar stays readable while the view is blank.
      for (int i = 0; i <= 12; ++i) {
        if (state.threeDOrbits) platform::SetPaletteEntry(i, 5);
        else if (screenLayer.rgbColours) SetColourRGB(i, 0, 0, 0);
        else platform::SetPaletteEntry(i, 0);
      }
      break;
    case 1:
      screenLayer.paletteScheme = 1;
      if (screenLayer.rgbColours) {
        static constexpr int kGrey[6] = {10, 18, 26, 36, 48, 63};
        for (int i = 2; i <= 7; ++i) SetColourRGB(i, kGrey[i - 2], kGrey[i - 2], kGrey[i - 2]);
        SetColourRGB(8, 38, 22, 13);
        // The legible look's planets are yellow, not the near white of a bright star.
        if (screenLayer.legible) SetColourRGB(9, 63, 52, 12);
        else SetColourRGB(9, 63, 63, 50);
        platform::SetPaletteEntry(10, 17);
        if (NightSideShown()) SetColourRGB(11, 0, 0, 0);
        SetBarColours();
      } else {
        for (int i = 2; i <= top; ++i)
          if (i != screenLayer.reservedColour) platform::SetPaletteEntry(i, i == 9 && screenLayer.legible ? 54 : kEgaSchemeRows[1][i]);
        platform::SetPaletteEntry(11, NightSideShown() ? 0 : 11);
      }
      // Must follow the scheme's own writes to entries 11 and 12, which it replaces.
      if (screenLayer.umbraColours) SetUmbraEntries();
      break;
    case 2:
      screenLayer.paletteScheme = 2;
      for (int i = 0; i <= 10; ++i) platform::SetPaletteEntry(i, kEgaSchemeRows[2][i]);
      if (screenLayer.rgbColours) {
        SetBarColours();
        SetColourRGB(11, 42, 0, 42);
        SetColourRGB(14, 0, 5, 42);
      } else {
        platform::SetPaletteEntry(11, 5);
        platform::SetPaletteEntry(14, 1);
      }
      break;
    case 3: case 4: case 5: case 6: case 7: case 8:
      ApplyBasePalette();
      if (scheme == 8) {
        for (int i = 0; i <= top; ++i)
          if (i != 1) platform::SetPaletteEntry(i, kEgaSchemeRows[8][i]);
        if (screenLayer.rgbColours) CloseUpRgb(8);
      } else if (screenLayer.rgbColours) {
        CloseUpRgb(scheme);
      } else {
        for (int i = kSchemeFirstEntry[scheme]; i <= top; ++i) platform::SetPaletteEntry(i, kEgaSchemeRows[scheme][i]);
      }
      break;
    case kMercuryScheme:
      ApplyBasePalette();
      if (screenLayer.rgbColours) SetEntries(kMercuryRgb, 4);
      else
        for (int i = 0; i < 4; ++i) platform::SetPaletteEntry(5 + i, kMercuryEga[i]);
      break;
    default:
      break;
  }
  screenLayer.paletteBlanked = scheme == 0;
  if (scheme > 0) screenLayer.topColour = 12;
  // Scheme 2 brings its own entry 1 and bar colours, and the blank scheme must stay dark.
  if (scheme != 0 && scheme != 2) {
    SetSkyColour();
    if (screenLayer.displayMode > 1) SetBarColours();
  }
}

// The boost multiplies the level: level 20 with boost 1 gives grey 40. Up to display mode 1 a
// selector picks one of three palette values instead.
void SetSkyColour() {
  const uint8_t v = static_cast<uint8_t>((screenLayer.skyBoost + 1) * screenLayer.skyLevel);
  if (screenLayer.displayMode <= 1) {
    static constexpr uint8_t kSky[3] = {0, 56, 1};
    platform::SetPaletteEntry(1, kSky[screenLayer.skyColourSelector % 3]);
  } else {
    SetColourRGB(1, v, v, v);
  }
}

// Either switches between dark and the saved level, or moves one step and turns round at 0 and 21.
// From 20 with step 1 the level reaches 21 with a tone; the next call reverses the step and
// returns to 20.
void StepBrightness(uint8_t& level, uint8_t& saved, int8_t& step) {
  if (!screenLayer.brightnessStepByLevel) {
    level = level == 0 ? saved : 0;
    return;
  }
  if (level + step == 0 || level + step == 21) Tone(50, 20);
  if (level == 0) step = 1;
  else if (level == 21) step = -1;
  level = static_cast<uint8_t>(level + step);
  // A level of 3 or less is not worth returning to, so 20 is saved in its place.
  saved = level > 3 ? level : 20;
}

// Up to display mode 1 the sky only alternates between two palette values; above that the level is
// stepped and shown without the boost.
void StepSkyLuminance() {
  if (state.threeDOrbits) return;
  if (screenLayer.displayMode <= 1) {
    screenLayer.skyColourSelector = static_cast<uint8_t>((screenLayer.skyColourSelector + 1) % 2);
    platform::SetPaletteEntry(1, screenLayer.skyColourSelector == 0 ? 0 : 56);
    return;
  }
  StepBrightness(screenLayer.skyLevel, screenLayer.skySaved, screenLayer.skyStep);
  screenLayer.skyColourSelector = 2;
  SetColourRGB(1, screenLayer.skyLevel, screenLayer.skyLevel, screenLayer.skyLevel);
}

void EnsureSkyVisible() {
  if (screenLayer.rgbColours) {
    if (screenLayer.skyLevel > 4) return;
    screenLayer.skyLevel = 14;
  } else if (screenLayer.skyColourSelector != 0) {
    return;
  }
  // Without this StepBrightness would act as a switch and turn the level of 14 just set to 0.
  // Stepping gives 13 or 15.
  screenLayer.brightnessStepByLevel = true;
  StepSkyLuminance();
}

// The bar's three entries follow one level. At 21, the top of the stepping range, they come to 49,
// 31 and 63, within the registers' range.
void SetBarColours() {
  const int L = screenLayer.barLevel;
  const int v = 7 * L / 3;
  SetColourRGB(13, v, v, v);
  if (!state.threeDOrbits) {
    const int w = 3 * L / 2;
    SetColourRGB(screenLayer.highlightColour, w, w, w);
  }
  SetColourRGB(15, 0, 0, 3 * L);
}

void StepBarBrightness() {
  if (screenLayer.displayMode <= 1) {
    static constexpr uint8_t kBar[3][3] = {{0, 0, 0}, {11, 57, 49}, {27, 35, 25}};
    // Cycles through three fixed sets for entries 13..15, the first of them dark.
    screenLayer.barScheme = static_cast<uint8_t>((screenLayer.barScheme + 1) % 3);
    for (int k = 0; k < 3; ++k) platform::SetPaletteEntry(13 + k, kBar[screenLayer.barScheme][k]);
    return;
  }
  StepBrightness(screenLayer.barLevel, screenLayer.barSaved, screenLayer.barStep);
  SetBarColours();
}

// Entries 11 and 12 brighten with the magnification: 16 without boost gives a = 4 and entry 11 (9,
// 18, 27). In the sky views and beyond 64 a stays at 16, which gives (21, 42, 63).
void SetZoomColours() {
  const int32_t mag = state.magnification;
  int a = 16;
  if (!state.skyMode && mag + screenLayer.skyBoost <= 64) a = Nint(mag * (screenLayer.skyBoost + 1) / 4.0);
  // The umbra uses the same two entries, so a zoom during it must not overwrite them.
  if (screenLayer.umbraColours) return;
  if (NightSideShown()) SetColourRGB(11, 0, 0, 0);
  else SetColourRGB(11, a + 5, 2 * a + 10, 3 * a + 15);
  SetColourRGB(12, 2 * a + 10, 2 * a + 10, a + 5);
}

// Acts only on a change. The flag is set before the colours because SetZoomColours returns early
// while it is on.
void ShowUmbraColours(bool on) {
  if (on == screenLayer.umbraColours) return;
  screenLayer.umbraColours = on;
  if (on) {
    SetUmbraEntries();
  } else if (screenLayer.rgbColours) {
    SetZoomColours();
  } else {
    platform::SetPaletteEntry(11, NightSideShown() ? 0 : 11);
    platform::SetPaletteEntry(12, kEgaSchemeRows[1][12]);
  }
}

// Fills the two orbit colour tables from rows chosen by 128 / scale. Scale 32 gives n = 4: row 3
// for the main table and zeros for the other. A value of n that no branch names leaves both tables
// as they were.
void SelectOrbitColours(float scale) {
  auto copyRow = [](uint8_t* dst, int row) {
    for (int p = 1; p <= 9; ++p) dst[p] = row < 0 ? 0 : screenLayer.colourRows[row][p];
  };
  if (scale <= 1.0f) {
    copyRow(screenLayer.orbitColoursAlt, 1);
    copyRow(screenLayer.orbitColours, 0);
    return;
  }
  const int n = Nint(128.0 / scale);
  if (n == 1 || n == 2) {
    copyRow(screenLayer.orbitColoursAlt, -1);
    copyRow(screenLayer.orbitColours, -1);
  } else if (n == 4) {
    copyRow(screenLayer.orbitColoursAlt, -1);
    copyRow(screenLayer.orbitColours, 3);
  } else if (n == 8) {
    copyRow(screenLayer.orbitColoursAlt, 3);
    copyRow(screenLayer.orbitColours, 3);
  } else if (n == 16) {
    copyRow(screenLayer.orbitColoursAlt, 3);
    copyRow(screenLayer.orbitColours, 2);
  } else if (n >= 32 && n <= 64) {
    copyRow(screenLayer.orbitColoursAlt, 2);
    copyRow(screenLayer.orbitColours, 1);
  }
}

// Without RGB, class 0 and 1 get colours 5 and 9 in the sky or above magnification 16, and 12 and
// 11 at exactly 16; below that both get 1. At most 20 entries are handled, counted from 1.
void AssignBodyColours() {
  const int n = state.minorCount > 20 ? 20 : state.minorCount;
  const int32_t mag = state.magnification;
  for (int k = 1; k <= n; ++k) {
    const int c = screenLayer.minorClass[k] ? 1 : 0;
    if (!screenLayer.rgbColours) {
      if (state.skyMode || mag > 16) screenLayer.minorColour[k] = static_cast<uint8_t>(4 * c + 5);
      else if (mag < 16) screenLayer.minorColour[k] = 1;
      else screenLayer.minorColour[k] = static_cast<uint8_t>(12 - c);
    } else if (!state.threeDOrbits) {
      screenLayer.minorColour[k] = static_cast<uint8_t>(12 - c);
    }
  }
}

void CloseGraphicsAndExit() {
  platform::CloseGraphics();
  platform::EndProgram(1);
}

// Drawing goes to composePage until FinishComposition shows it. The flag is set so that the next
// SetViewArea really applies its clip.
void BeginComposition() {
  Tone(2000, 5);
  platform::SetActivePage(screenLayer.composePage);
  platform::ClearDevice();
  screenLayer.fullScreenClip = true;
}

void FinishComposition() {
  // The page still on show was drawn for the other scheme. Its view area is cleared first, so that
  // the old picture does not appear in wrong colours when the palette changes.
  if (screenLayer.appliedScheme != screenLayer.paletteScheme) {
    platform::SetActivePage(1 - screenLayer.composePage);
    screenLayer.fullScreenClip = true;
    SetViewArea(false);
    platform::ClearViewPort();
    platform::SetActivePage(screenLayer.composePage);
    ApplyPaletteScheme(screenLayer.paletteScheme);
  }
  platform::SetVisualPage(screenLayer.composePage);
  if (screenLayer.paletteBlanked) ApplyPaletteScheme(screenLayer.paletteScheme);
  // The page just shown must not be drawn on next, so the pages change roles.
  screenLayer.composePage = static_cast<uint8_t>(1 - screenLayer.composePage);
}

// Copies the pixels row by row into the slot, replacing what it held. An empty size leaves the
// slot untouched, including an earlier pending save.
void SaveRegion(SavedRegion& slot, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  slot.x = static_cast<int16_t>(x);
  slot.y = static_cast<int16_t>(y);
  slot.width = static_cast<int16_t>(width);
  slot.height = static_cast<int16_t>(height);
  slot.pixels.resize(static_cast<size_t>(width) * height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) slot.pixels[static_cast<size_t>(j) * width + i] = platform::GetPixel(x + i, y + j);
  slot.pending = true;
}

// Works once per save: clearing pending makes a repeated call do nothing, so old pixels cannot
// overwrite a newer picture.
void RestoreRegion(SavedRegion& slot) {
  if (!slot.pending) return;
  for (int j = 0; j < slot.height; ++j)
    for (int i = 0; i < slot.width; ++i)
      platform::PutPixel(slot.x + i, slot.y + j, slot.pixels[static_cast<size_t>(j) * slot.width + i]);
  slot.pending = false;
}

// The order matters where regions overlap: a message box saved on top of a menu holds pieces of
// that menu, and must go back before the menu's own background does.
void RestorePendingRegions() {
  RestoreRegion(screenLayer.messageBoxSlot);
  RestoreRegion(screenLayer.subMenuSlot);
  RestoreRegion(screenLayer.viewMenuSlot);
}
