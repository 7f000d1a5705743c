// The pace ladder (37 steps from one day per step backwards to one day forwards), the
// direction of time, each view's pace limit, and the (re)initialisation of the bodies.
#pragma once

#include <cstdint>

// The pace's fields, at their start-up values.
struct Pace {
  // The pace text of the bar ("true", "100", "-10k"), kept by ShowPace for the menu bar.
  char paceText[8] = "";
  // The hold key has stopped time; the same key starts it again at the same pace.
  bool timeHeld = false;
};
extern Pace pace;

// Draws the bar's pace cell from paceText (highlighted while the pace is adjusted) when the
// graphics are on. The bar is above the pace, so it fills this in (screen/menu_bar.cpp); not
// state, so no reset.
extern void (*drawPaceCell)(bool highlighted);

// The tone when the pace reaches the view's limit.
constexpr int kPaceLimitToneHz = 440;
constexpr int kPaceLimitToneMs = 50;

// Step size in units of 100 hours for |n| = 0..18, signed like n.
float StepSizeOfIndex(int16_t n);

// Millionths of 100 hours per step as the bar shows them: "true", "5000", "10k", "-240k".
void PaceText(int16_t n, char* out, int size);

void SetPace(int16_t n);
void ShowPace();
uint8_t PaceLimitOfView();
void ApplyPaceLimit();

// One rung of the "Pace" command: direction +1 (Up) or -1 (Down). False when the view's limit
// is reached (the caller sounds the limit tone). SetPace is left to the caller.
bool MovePaceRung(int direction);

// Steps per day for a step size: nearest integer to |0.24 / stepSize|.
int32_t TicksPerDayOf(float stepSize);

void InitialiseBodies();
void InitialiseMoon();
void InitialiseMinorBodies();
// Minor body i's state from its record, its velocity in the stored (staggered) form.
void InitialiseMinorBody(int i);
// Minor body i's place and synchronised velocity for the present instant: from its elements
// as osculating now, or, when they have an epoch, carried from the epoch to now under the Sun
// and the planets (sim/carry.h).
void PlaceMinorBodyAtDate(int i);

// A Julian day in dynamical time as universal time (Delta-T as the calendar applies it).
double CollisionUniversalTime(double jdTT);

// True when ((timeTicks mod ticksPerDay) * n) mod ticksPerDay = 0 in 32-bit integers: n times
// a day when ticksPerDay is a multiple of n, and on every step when ticksPerDay <= 1.
bool IsDayFraction(int16_t n);
// The same for the boundary the last step crossed: forwards the instant reached, backwards the
// one left (an instant on a boundary belongs to the part of the day it begins), so that the
// date line turns where the instant enters another day or hour, whichever way time runs.
bool CrossedDayFraction(int16_t n);
