// The start shared by the screen, space-view and sky-view tests and the sky benchmark: fresh
// state and a graphics screen in one of the two configurations, the screen centre fixed so
// that pictures do not depend on the run. No test framework here, so that the benchmark can
// use it too.
#pragma once

#include <ostream>

#include "platform/graphics.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "state/state.h"

namespace scenetest {

enum class Display { kVga, kEga };

inline std::ostream& operator<<(std::ostream& out, Display display) {
  return out << (display == Display::kVga ? "vga" : "ega");
}

// Fresh state, graphics started in the display's mode; false when graphics does not start.
inline bool StartDisplay(Display display) {
  ResetSimulationState();
  const bool vga = display == Display::kVga;
  const int16_t driver = vga ? platform::kVgaDriver : platform::kEgaDriver;
  const int16_t mode = vga ? platform::kVgaHiMode : platform::kEgaHiMode;
  if (platform::InitGraphics(driver, mode) != platform::kGraphicsOk) return false;
  screenLayer.graphDriver = driver;
  screenLayer.graphMode = mode;
  screenLayer.displayMode = static_cast<uint8_t>(mode);
  screenLayer.fullScreenClip = true;
  projection.invertView = false;
  projection.drawingSatellites = false;
  screenLayer.topColour = 15;
  return true;
}

// After InitScreenGeometry: the centre of the view area and the trigonometric tables.
inline void CentreDisplay(Display display) {
  screenLayer.screenCentreX = projection.projCentreX = projection.sunScreenX = 320;
  screenLayer.screenCentreY = projection.projCentreY = projection.sunScreenY = display == Display::kVga ? 229 : 164;
  BuildTrigTables();
}

}  // namespace scenetest
