// Delta-T (TT - UT) of the precise mode: the observed values and a published extrapolation.
#pragma once

// Delta-T in seconds for a fractional year: the polynomials of Espenak and Meeus (2006)
// up to 2005, the observed yearly values from 2005 to 2025, and beyond them Morrison and
// Stephenson's long-term parabola joined smoothly to the last observed value.
double ModernDeltaTSeconds(double year);
