// The commands that lay temporary overlays over the view and take them away again: "Label"
// and "Planet Grid".
#pragma once

// "Label": the names of the visible bodies (and the sky's star and deep-sky labels) until a key.
void LabelCommand();

// "Planet Grid": the grid over the planet until a key ("S" steps the sky's brightness).
void PlanetGridCommand();
