// Orbit angles of Saturn's satellites 1..18 for the present instant, corrected for the light
// time from Saturn to the Earth.
#pragma once

// Degrees, not necessarily reduced, index 1..18 (the other slots stay 0).
struct SaturnMoonAngles {
  float satNode[21] = {};           // longitude of the ascending node
  float satPeriapsis[21] = {};      // longitude of periapsis
  float satTrueLongitude[21] = {};  // true longitude
};

SaturnMoonAngles SaturnSatelliteAngles();
