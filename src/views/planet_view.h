// The planet-centred views: the selected planet at the centre with its satellites, the solar
// system around it while the field is wide, the tracked planet's close-up in the sky views.
#pragma once

#include <cstdint>

extern int16_t planetViewZoom;        // nint(magnification * planetZoom[p] / 2048)
extern uint8_t rotationStep;          // globe steps per simulated hour: 1, 5 or 10
extern float rotationRate;            // the planet's rotation, degrees per hour
extern float planetEntryScale;        // field scale when the view was entered from the Space View
extern bool satellitesReset;          // the next composition switches every satellite on
extern bool planetFrameDue;           // the colour-8 frame around the planet was drawn
// 1: the globe was entered from a sky view, 0: from mode 3. Kept here, below the view commands
// and the satellites table that both set it.
extern uint8_t globeReturn;


void ComposePlanetView();
// Steps of the globe's rotation per simulated hour, by its radius in pixels.
int RotationStep(int radius);
void AimAtPlanet(int p);
bool SatelliteOrbitFits(double a, double node, double inclination);
uint8_t SatelliteColour(int kind);
