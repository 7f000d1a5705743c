#include "overlays/sky_labels.h"

#include "overlays/earth_globe.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "state/state.h"

bool SkyLabelBlocked(int32_t x, int32_t y) {
  if (state.globeMode) {
    const int64_t dx = x - globe.globeCentreX, dy = y - globe.globeCentreY;
    const int64_t r = globe.globeRadius + 25;
    if (dx * dx + dy * dy < r * r) return true;
  }
  // The panel spans x 0..500 above the bar; a label is written to the right of its point.
  return projection.infoPanelShown && x <= 500 && y >= ScreenBottom() - 86;
}
