// Geocentric place of the Moon from the abridged lunar theory (T from 1900 January 0.5).
#pragma once

// The Moon's place and orbit as MoonPosition last computed them.
struct Moon {
  double moonLongitude = 0.0;  // ecliptic longitude, degrees (not reduced)
  double moonLatitude = 0.0;  // ecliptic latitude, degrees
  float moonDistance = 0.0f;  // 10^6 km
  double moonPosition[3] = {};  // geocentric x, y, z, ecliptic of date, 10^6 km
  float moonNode = 0.0f;  // ascending node, degrees 0..360
  float moonInclination = 0.0f;  // degrees
  float moonTrueAnomaly = 0.0f;  // degrees
  float moonPerigeeArgument = 0.0f;  // node to perigee, degrees
};
extern Moon moon;

// Computes all of the above for Julian day jd (dynamical time).
void MoonPosition(double jd);
