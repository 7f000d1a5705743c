// The "Label" command's names of the visible bodies, written vertically upwards from each
// body's screen position over a saved background that is put back when the labels go.
#pragma once

#include <cstdint>

#include "screen/screen_layer.h"

// Where the views last drew their bodies, handed down by the layers that keep them.
struct LabelScene {
  const int16_t* planetX = nullptr;     // [10]
  const int16_t* planetY = nullptr;
  const int16_t* minorX = nullptr;      // [21]
  const int16_t* minorY = nullptr;
  const int16_t* satelliteX = nullptr;  // [21]
  const int16_t* satelliteY = nullptr;
  const char (*satelliteNames)[13] = nullptr;  // [21]
  const char* satelliteLetters = nullptr;      // letter k ('A' = 1) drawn
  int16_t selectedRadiusPx = 0;
  float planetZoom = 1.0f;  // of the selected planet
};

// Satellites of planet p are labelled only beyond this magnification x planetZoom / 2048.
extern const float labelThreshold[10];

// The saved backgrounds: planets 1..9, the Earth of the globe, the Moon, minor bodies and
// satellites 1..20.
struct LabelImages {
  SavedRegion planet[10], earth, moon, minor[21], satellite[21];
};

// The labels' record: where the bodies were drawn and the backgrounds under their labels.
struct BodyLabels {
  LabelScene labelScene;
  LabelImages labelImages;
};
extern BodyLabels bodyLabels;

// mode 1: save the background and write "-" + text upwards from (x, y - 2); mode 0: put the
// background back. Nothing near the edges (nothing saved, so nothing restored either).
void DrawVerticalLabel(int16_t x, int16_t y, const char* text, SavedRegion& image, int mode);

void LabelPlanet(int k, int mode);
void LabelMoon(int mode);
void LabelMinorBody(int k, int mode);
void LabelSatellite(int k, int mode);
void DrawBodyLabels(int mode);
// The innermost planet LabelAllBodies labels: 1 in the sky modes, else 1 + fieldScale / 20.
uint8_t FirstLabelledPlanet();
void LabelAllBodies();
void WaitLabelKey();
