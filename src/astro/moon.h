// Geocentric place of the Moon from the abridged lunar theory (T from 1900 January 0.5).
#pragma once

extern double moonLongitude;       // ecliptic longitude, degrees (not reduced)
extern double moonLatitude;        // ecliptic latitude, degrees
extern float moonDistance;         // 10^6 km
extern double moonPosition[3];     // geocentric x, y, z, ecliptic of date, 10^6 km
extern float moonNode;             // ascending node, degrees 0..360
extern float moonInclination;      // degrees
extern float moonTrueAnomaly;      // degrees
extern float moonPerigeeArgument;  // node to perigee, degrees

// Computes all of the above for Julian day jd (dynamical time).
void MoonPosition(double jd);
