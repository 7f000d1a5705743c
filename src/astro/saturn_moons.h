// Orbit angles of Saturn's satellites 1..18 for the present instant, corrected for the light
// time from Saturn to the Earth. Degrees, not necessarily reduced; slots 19 and 20 untouched.
#pragma once

extern float satNode[21];           // longitude of the ascending node
extern float satPeriapsis[21];      // longitude of periapsis
extern float satTrueLongitude[21];  // true longitude

void SaturnSatelliteAngles();
