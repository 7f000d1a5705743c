// Drawing a whole view: the composer of the view mode, the sky layer, the close-ups; then
// the view's pace limit.
#pragma once

// The composer's record.
struct Composition {
  // |intervalIndex| < 8, or < 9 in a planet-centred view or while the Moon is tracked: the
  // clock hand is drawn every step. Re-derived by every Recompose.
  bool smallPace = true;
  // Draws the demonstration's page panel after a composition and sets infoPanelShown (the
  // script player above installs it; nothing when unset).
  void (*noteScriptView)() = nullptr;
};
extern Composition composition;

void Recompose();

// Re-derives smallPace from the pace and the view.
void DeriveSmallPace();
