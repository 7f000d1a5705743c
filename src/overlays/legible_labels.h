// Labels of the legible look: written across in the 8 x 8 font, in the scheme's white, set
// beside their point where they cover no label placed before, no body, the bar or the
// script's panel. A label that finds no such place is left out.
#pragma once

#include <cstdint>

#include "screen/screen_layer.h"

struct LabelBox {
  int16_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};

// The boxes of the labels on the screen, in the order they were placed.
struct LabelBoxes {
  static constexpr int kCapacity = 512;
  LabelBox box[kCapacity];
  int count = 0;
};
// The places taken by the legible look's labels.
struct LegibleLabels {
  LabelBoxes bodyLabelBoxes;  // the Label command's body labels, a stack
  LabelBoxes skyLabelBoxes;   // the star labels of one pass over the catalogue
};
extern LegibleLabels legibleLabels;

// The scheme's white: 7 in the sky scheme (4 on the EGA screen), 4 in the close-ups' base
// palette.
uint8_t LegibleLabelColour();
// True when the box lies on the screen above the bar, off the panel, and meets none of the
// boxes placed and none of the points (x, y pairs, n of them).
bool LabelBoxFree(const LabelBoxes& placed, const LabelBox& b, const int16_t* xs, const int16_t* ys, int n);
// The first free place for a label w x h pixels beside the point (x, y): right of it, left,
// above, below, then a row further up or down; false when there is none.
bool PlaceLabel(const LabelBoxes& placed, int x, int y, int w, int h, const int16_t* xs, const int16_t* ys,
                int n, LabelBox& out);
void KeepLabelBox(LabelBoxes& placed, const LabelBox& b);

// A body's label: mode 1 places, saves the background and writes it; mode 0 puts the
// background back (the labels go in the reverse order of their drawing).
void DrawLegibleBodyLabel(int16_t x, int16_t y, const char* text, SavedRegion& image, int mode);
