// The ground of the Earth View: the site's horizon in the sky sphere's frame (the ecliptic
// of date, as the stars are drawn), the test that hides what is below it, and the horizon
// line with its compass points.
#pragma once

#include <cstdint>

// Unit vectors of the site's horizon system at the present instant.
struct SiteHorizon {
  double zenith[3], north[3], east[3];
};

// Forgets the ground last composed (its sidereal time and redraw slot).
void ResetGround();

// The ground is shown: switched on, in the Earth View.
bool GroundShown();
SiteHorizon SiteHorizonNow();
// A direction (any length) lies below the horizon.
inline bool BelowHorizon(const SiteHorizon& h, double x, double y, double z) {
  return x * h.zenith[0] + y * h.zenith[1] + z * h.zenith[2] < 0.0;
}
// The unit direction of azimuth (degrees from north through east) and altitude (degrees).
void HorizonDirection(const SiteHorizon& h, double azimuth, double altitude, double v[3]);
// At the start of a composition: the projection's ground cut set for the bodies, and the
// sidereal time of the horizon kept.
void PrepareGround();
// The sky has turned a degree past the horizon last drawn and the eye's rate allows a redraw:
// the view is to be composed again.
bool GroundTurned();
// Draws the horizon and N, E, S, W over the view.
void DrawHorizon();
