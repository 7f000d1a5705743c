// Screen layer: display geometry of the two configurations, clipping regions, the
// compose-and-flip protocol, palette schemes, sky and bar brightness, colour rows and
// the saved screen regions that temporary overlays use.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

constexpr int16_t kScreenWidth = 640;

// A rectangle of the screen saved under a temporary overlay.
struct SavedRegion {
  bool pending = false;
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
};

// The screen layer's fields, at their start-up values.
struct ScreenLayer {
  // Display geometry (set once by InitScreenGeometry).
  int16_t graphDriver = platform::kVgaDriver, graphMode = 2;
  uint8_t displayMode = 2;        // 1: 640x350 two pages; 2 (or 3): 640x480 one page
  bool rgbColours = true;         // schemes write RGB registers instead of EGA values
  uint8_t skyColourSelector = 2;  // 0 black, 1 dark grey, 2 RGB grey level
  int16_t screenHeight = 480;
  int16_t screenCentreX = 320, screenCentreY = 240;
  float pixelAspect = 1.0f;       // horizontal pixels per vertical pixel of equal length
  uint8_t aspectTable[101] = {};  // nint(i * pixelAspect)
  uint8_t itemHeight = 17, cursorArm = 9, hotLetterDrop = 0;
  int16_t popupLeft = 524, popupBottom = 466;
  uint8_t composeMode = 1;        // 1 draw on the visible page; 2 compose hidden and flip
  uint8_t sunDiskColour = 6;
  uint8_t colourRows[5][10] = {};  // [row 0..4][planet 1..9]

  // Clipping, pages, palette.
  bool fullScreenClip = true;
  uint8_t composePage = 1;
  uint8_t paletteScheme = 1, appliedScheme = 1;
  bool paletteBlanked = false;
  uint8_t topColour = 15, reservedColour = 0, highlightColour = 14;
  uint8_t skyLevel = 0, skySaved = 20;
  int8_t skyStep = -1;
  uint8_t skyBoost = 0;
  uint8_t barLevel = 0, barSaved = 18;
  int8_t barStep = 1;
  uint8_t barScheme = 2;
  // Set by the input layer: the last key press had exactly one Shift held, or the last
  // input came from the mouse; either makes the brightness steps go by one level.
  bool brightnessStepByLevel = false;
  float sunDirSin = 0.0f;  // the planet view's Sun direction sine (Earth close-up colours)
  float ringLight = 1.0f;  // Saturn's ring brightness (Saturn close-up colours)
  // Entries 11 and 12 show the Earth's umbra on the Moon (copper) while a lunar eclipse is
  // drawn: scheme 1 and the zoom colours leave them alone then.
  bool umbraColours = false;
  // The legible look (--legible, Ctrl+L): stars by brightness, a date line with separators,
  // labels set apart. Off: the look of the screens as they always were.
  bool legible = false;

  // Orbit colours of the space view and the colours of the loaded small bodies.
  uint8_t orbitColours[10] = {}, orbitColoursAlt[10] = {};
  uint8_t minorClass[21] = {};   // 0 or 1 per loaded body
  uint8_t minorColour[21] = {};  // dot colour per loaded body

  // The screen under the temporary overlays.
  SavedRegion viewMenuSlot, subMenuSlot, messageBoxSlot, pointerSlot, cursorSlot;
};
extern ScreenLayer screenLayer;

int16_t ScreenBottom();  // the largest y of the screen: 349 or 479

void InitScreenGeometry(bool mousePresent);
void SetViewArea(bool withPanel);
void SetFullScreen();
void SetColourRGB(int index, int r, int g, int b);
// Schemes 3..8 are the close-ups of the Earth .. Neptune (9, Pluto's, changes nothing);
// Mercury's traced face has a scheme of its own.
constexpr int kMercuryScheme = 10;
void ApplyPaletteScheme(int scheme);
// The umbra's colours in entries 11 (its dark maria) and 12 (its highlands) on or off; off
// gives the entries back to the scheme.
void ShowUmbraColours(bool on);
void ApplyBasePalette();
void SetSkyColour();
void StepSkyLuminance();
void EnsureSkyVisible();
void SetBarColours();
void StepBarBrightness();
void StepBrightness(uint8_t& level, uint8_t& saved, int8_t& step);
void SetStandardColours();
void SetZoomColours();
void SelectOrbitColours(float scale);
void AssignBodyColours();
void CloseGraphicsAndExit();

// Page composition protocol (composeMode 2). The caller shows "composing..." first;
// BeginComposition sounds the tone and clears the hidden page for drawing, the caller
// draws the view and the bar, and FinishComposition reveals the page.
void BeginComposition();
void FinishComposition();

// The EGA colour value v (0..63) as RGB components 0..63.
void EgaValueToRgb(int v, int& r, int& g, int& b);
// The EGA rows of schemes 1..8, entries 0..15 (scheme 2 has 0..10).
extern const uint8_t kEgaSchemeRows[9][16];

void SaveRegion(SavedRegion& slot, int x, int y, int width, int height);
void RestoreRegion(SavedRegion& slot);  // plain copy back; nothing when not pending

void RestorePendingRegions();  // message box and pop-up slots (before a composition)
