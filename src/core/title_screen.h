// The title drawn over the first composition at start-up.
#pragma once

#include <string_view>

// Extruded lettering in the triplex font: the face in colour 10 stepped up and right over
// depth pixels, then the top edge in colour 3 (2 on the 640x350 display).
void ExtrudedText(std::string_view a, std::string_view b, int xa, int xb, int y, int size,
                  int depth);

// The product title, version, subtitle and maker's line, centred on screenCentreX.
void TitleScreen();
