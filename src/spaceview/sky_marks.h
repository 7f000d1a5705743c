// The marks that make the bright planets stand out in the sky views: four arm pixels round
// the planet's dot, put only on the dark sky and taken back before the dot moves.
#pragma once

#include <cstdint>

struct PlanetMark {
  int16_t x = 0, y = 0;
  uint8_t colour = 0;
  uint8_t under[4]{};  // the pixels under the arms; kNoArm where no arm was drawn
  bool shown = false;
};

struct SkyMarks {
  PlanetMark planetMark[10];  // planets 1..9
};
extern SkyMarks skyMarks;

constexpr uint8_t kNoArm = 255;

// Mercury, Venus, Mars, Jupiter and Saturn, the planets seen by eye, carry the mark.
bool PlanetMarked(int i);
// The arms round (x, y) in the colour, on the pixels of the dark sky (colours 0 and 1) only.
void DrawPlanetMark(int i, int32_t x, int32_t y, uint8_t colour);
// The arms taken back where they still show.
void ErasePlanetMark(int i);
// A new composition: no arm stands on the screen.
void ForgetPlanetMarks();
