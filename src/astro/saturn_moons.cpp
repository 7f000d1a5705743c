#include "astro/saturn_moons.h"

#include <cmath>
#include <initializer_list>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/sidereal.h"
#include "state/angles.h"

namespace {
using Ext = long double;

double N(Ext x) { return Normalize360(static_cast<double>(x)); }
Ext SinDeg(Ext a) { return std::sin(a / Ext(kDegPerRad)); }


void Store(SaturnMoonAngles& a, int k, Ext L, Ext periapsis, Ext node) {
  a.satTrueLongitude[k] = static_cast<float>(L);
  a.satPeriapsis[k] = static_cast<float>(periapsis);
  a.satNode[k] = static_cast<float>(node);
}
}  // namespace

SaturnMoonAngles SaturnSatelliteAngles() {
  SaturnMoonAngles a;
  const Ext J = CurrentJulianDay();
  // Days since 1989 January 2.0, less the light time from Saturn to the Earth (173 au a day).
  const Ext d = J - Ext(2447528.5) - BodyDistance(3, 6) / Ext(173);
  const Ext sinceEpoch = J - Ext(2436000.5);

  {  // Mimas
    const Ext lambda = N(Ext(381.99482) * d + Ext(240.147));
    const Ext M = N(Ext(380.993956) * d + Ext(154.0));
    Store(a, 7, lambda + Ext(2.303) * SinDeg(M) + Ext(0.029) * SinDeg(2 * M), lambda - M,
          N(Ext(213.6) - d));
  }
  {  // Enceladus: the node is formed from L and not reduced
    const Ext lambda = N(Ext(262.73178) * d + Ext(80.49));
    const Ext M = N(Ext(262.39396) * d + Ext(188.5));
    const Ext L = lambda + Ext(0.509) * SinDeg(M);
    Store(a, 8, L, lambda - M, L - 36 - N(Ext(263.15) * sinceEpoch));
  }
  // Tethys
  Store(a, 9, N(Ext(190.6978) * d + Ext(328.607)), 0, N(334 - Ext(0.1978) * d));
  {  // Dione: the node is formed from L and not reduced
    const Ext lambda = N(Ext(131.535) * d + Ext(347.306));
    const Ext M = N(Ext(131.451) * d + Ext(115.6));
    const Ext L = lambda + Ext(0.253) * SinDeg(M);
    Store(a, 12, L, lambda - M, L - 214 - N(Ext(131.62) * sinceEpoch));
  }
  {  // Rhea: 2 e sin M added in degrees as it stands
    const Ext lambda = N(Ext(79.69) * d + Ext(17.525));
    const Ext M = N(Ext(79.682) * d + Ext(189.0));
    Store(a, 14, lambda + 2 * Ext(0.00124) * SinDeg(M), lambda - M, N(Ext(90.2) - Ext(0.03022) * d));
  }
  {  // Titan: likewise
    const Ext lambda = N(Ext(22.577) * d + Ext(47.466));
    const Ext M = N(Ext(22.5756) * d + Ext(208.89));
    Store(a, 15, lambda + 2 * Ext(0.02883) * SinDeg(M), lambda - M, N(Ext(237.26) + Ext(0.0033) * d));
  }
  {  // Hyperion
    const Ext lambda = N(Ext(16.90762) * d + Ext(11.18));
    const Ext M = N(Ext(16.965467) * d + Ext(277.86));
    Store(a, 16, lambda + Ext(0.1806) * SinDeg(M), lambda - M, N(Ext(260.27) - Ext(0.00353) * d));
  }
  {  // Iapetus
    const Ext lambda = N(Ext(4.53787) * d + Ext(233.697));
    const Ext M = N(Ext(4.53764) * d + Ext(342.31));
    Store(a, 17, lambda + Ext(3.24) * SinDeg(M) + Ext(0.057) * SinDeg(2 * M), lambda - M,
          N(Ext(254.54) - Ext(0.00014) * d));
  }
  {  // Phoebe: the true anomaly of its orbit, periapsis and node at 0
    const Ext M = N(Ext(0.654) * d + 350);
    Store(a, 18, SolveKepler(static_cast<double>(M), 0.16326), 0, 0);
  }

  // The small inner and co-orbital satellites start at fixed spacings, whatever the date.
  for (int k : {1, 2, 3, 4, 5, 6, 10, 11, 13}) Store(a, k, 40 * k, 0, 0);
  float* L = a.satTrueLongitude;
  L[5] = L[6] - 20;    // Epimetheus behind Janus
  L[13] = L[12] + 60;  // Helene ahead of Dione
  L[10] = L[9] + 60;   // Telesto ahead of Tethys
  L[11] = L[9] - 60;   // Calypso behind Tethys
  return a;
}
