// Moving the dots of bodies between compositions: restore the covered pixel, read the new
// one, draw; time tics, comet tails and the removal of Sun-grazers.
#pragma once

#include <cstdint>

extern int8_t planetTransit[10];  // sky view: 0 dot, -1 near the Sun, n >= 1 disk of radius n
extern uint8_t moonDiskRadius;
extern int16_t moonDiskX, moonDiskY;

void TimeTic(int32_t x, int32_t y);
void MovePlanetDotSpace(int i);
void MovePlanetDotSky(int i);
void MoveMinorDot(int i, double r);
void TailLine(int i, int x1, int y1, int x2, int y2);
void EraseDots(int colour);
