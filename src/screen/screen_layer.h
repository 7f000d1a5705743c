// Screen layer: display geometry of the two configurations, clipping regions, the
// compose-and-flip protocol, palette schemes, sky and bar brightness, colour rows and
// the saved screen regions that temporary overlays use.
#pragma once

#include <cstdint>
#include <vector>

// Display geometry (set once by InitScreenGeometry).
extern int16_t graphDriver, graphMode;
extern uint8_t displayMode;        // 1: 640x350 two pages; 2 (or 3): 640x480 one page
extern bool rgbColours;            // schemes write RGB registers instead of EGA values
extern uint8_t skyColourSelector;  // 0 black, 1 dark grey, 2 RGB grey level
extern int16_t screenHeight;
extern int16_t screenCentreX, screenCentreY;
extern float pixelAspect;          // horizontal pixels per vertical pixel of equal length
extern uint8_t aspectTable[101];   // nint(i * pixelAspect)
extern uint8_t itemHeight, cursorArm, hotLetterDrop;
extern int16_t popupLeft, popupBottom;
extern uint8_t composeMode;        // 1 draw on the visible page; 2 compose hidden and flip
extern uint8_t sunDiskColour;
extern uint8_t colourRows[5][10];  // [row 0..4][planet 1..9]

constexpr int16_t kScreenWidth = 640;

// Clipping, pages, palette.
extern bool fullScreenClip;
extern uint8_t composePage;
extern uint8_t paletteScheme, appliedScheme;
extern bool paletteBlanked;
extern uint8_t topColour, reservedColour, highlightColour;
extern uint8_t skyLevel, skySaved;
extern int8_t skyStep;
extern uint8_t skyBoost;
extern uint8_t barLevel, barSaved;
extern int8_t barStep;
extern uint8_t barScheme;
// Set by the input layer: the last key press had exactly one Shift held, or the last
// input came from the mouse; either makes the brightness steps go by one level.
extern bool brightnessStepByLevel;
extern float sunDirSin;  // the planet view's Sun direction sine (Earth close-up colours)
extern float ringLight;  // Saturn's ring brightness (Saturn close-up colours)

// Orbit colours of the space view and the colours of the loaded small bodies.
extern uint8_t orbitColours[10], orbitColoursAlt[10];
extern uint8_t minorClass[21];   // 0 or 1 per loaded body
extern uint8_t minorColour[21];  // dot colour per loaded body

int16_t ScreenBottom();  // the largest y of the screen: 349 or 479

void InitScreenGeometry(bool mousePresent);
void SetViewArea(bool withPanel);
void SetFullScreen();
void SetColourRGB(int index, int r, int g, int b);
void ApplyPaletteScheme(int scheme);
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

// A rectangle of the screen saved under a temporary overlay.
struct SavedRegion {
  bool pending = false;
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
};
void SaveRegion(SavedRegion& slot, int x, int y, int width, int height);
void RestoreRegion(SavedRegion& slot);  // plain copy back; nothing when not pending

extern SavedRegion viewMenuSlot, subMenuSlot, messageBoxSlot, pointerSlot, cursorSlot;
void RestorePendingRegions();  // message box and pop-up slots (before a composition)
