// Drawing a whole view: the composer of the view mode, the sky layer, the close-ups; then
// the view's pace limit.
#pragma once

// |intervalIndex| < 8, or < 9 in a planet-centred view or while the Moon is tracked: the
// clock hand is drawn every step. Re-derived by every Recompose.
extern bool smallPace;

void Recompose();

// Re-derives smallPace from the pace and the view.
void DeriveSmallPace();
