// The planet-centred views: the selected planet at the centre with its satellites, the solar
// system around it while the field is wide, the tracked planet's close-up in the sky views.
#pragma once

#include <cstdint>

// The planet view's record.
struct PlanetView {
  int16_t planetViewZoom = 0;  // nint(magnification * planetZoom[p] / 2048)
  uint8_t rotationStep = 1;  // globe steps per simulated hour: 1, 5 or 10
  float rotationRate = 0.0f;  // the planet's rotation, degrees per hour
  float planetEntryScale = 64.0f;  // field scale when the view was entered from the Space View
  bool satellitesReset = false;  // the next composition switches every satellite on
  bool planetFrameDue = false;  // the colour-8 frame around the planet was drawn
  // 1: the globe was entered from a sky view, 0: from mode 3. Kept here, below the view commands
  // and the satellites table that both set it.
  uint8_t globeReturn = 0;
};
extern PlanetView planetView;


void ComposePlanetView();
// Steps of the globe's rotation per simulated hour, by its radius in pixels.
int RotationStep(int radius);
void AimAtPlanet(int p);
bool SatelliteOrbitFits(double a, double node, double inclination);
uint8_t SatelliteColour(int kind);
