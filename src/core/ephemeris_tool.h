// lumen --ephemeris WHEN [--integrate DAYS] [--pace N] [--precise [--apparent [--site LAT,LON]]]
//                       [--exact-orbits]
// The system's own positions for one instant, or after integrating the planets from it,
// one item a line. The lines are an interface for tests and tools: keep their form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// argv[0..argc) are the arguments after "--ephemeris". Writes the lines to out and answers 0,
// or writes one line to err and answers 2 for bad arguments.
int RunEphemerisTool(int argc, char** argv, std::FILE* out, std::FILE* err);
int RunEphemerisTool(int argc, char** argv);

// The most integration steps one run may take (fuzzing lowers it to stay quick).
void SetEphemerisStepLimit(long long steps);
// The program's --data, given before --ephemeris: --minor reads the element files there.
// False when dir is not a directory.
bool SetEphemerisDataDirectory(const std::string& dir);

// Sets the simulation to Julian day jd (dynamical time) at pace n with the planets computed
// from their mean elements, as start-up does for its date. Answers the Julian day in force,
// the instant rounded to a whole step.
double StartPlanetsAt(double jd, int16_t pace);

// Steps the planets (and any minor bodies and satellites) as the main loop does, without
// drawing, `steps` times.
void IntegrateSteps(long long steps);
