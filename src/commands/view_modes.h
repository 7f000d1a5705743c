// The five view modes and the switch between them: the derived flags every renderer reads,
// the field-scale and pace adjustments of each transition, and the way back from a text screen.
#pragma once

#include <cstdint>

#include "astro/sidereal.h"  // RaDec
#include "views/planet_view.h"  // planetEntryScale

// Field scale bound of each planet's centred view (1..9): the widest field when entering it
// from the Space View, the narrowest when leaving it.
extern const uint8_t kPlanetZoomLimit[10];

// Transition number (old - 1) * 5 + (new - 1); 32 for 4 -> 2 while centred on a planet.
int ViewTransition(int oldMode, int newMode, bool planetMode);

// Steps 1..5 of the switch and the flag part of step 6: everything but the drawing.
void ApplyViewMode(uint8_t newMode);
// The whole switch: ApplyViewMode, then the bar texts, Recompose and the bar's middle.
void SetViewMode(uint8_t newMode);

// A direction (from HorizontalToEquatorial) becomes the centre of the Earth View.
void AimAtHorizontal(RaDec d);
// Back from a text screen or a text-only script page.
void RestartView();
// The bar texts of the view fields rebuilt and their cells, the pace cell and the Find box
// redrawn.
void RefreshBarFields();
