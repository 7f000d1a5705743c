// The four Galilean moons from a theory with their periodic terms: the higher-accuracy method
// of Meeus' Astronomical Algorithms (2nd ed., ch. 44), itself the main terms of Lieske's E5.
#pragma once

// Jovicentric positions of Io, Europa, Ganymede and Callisto (out[0..3]) at Julian day jd
// (dynamical time; the instant the moons are wanted for, light time already taken off), in
// Jupiter's equatorial radii, ecliptic and mean equinox of date.
void GalileanMoonPositions(double jd, double out[4][3]);

// How many of the theory's terms are written in a form its reader does not know (0).
int UnreadableGalileanTerms();

// Jupiter's equatorial radius the positions are measured in, km.
constexpr double kJupiterRadiusKm = 71492.0;
