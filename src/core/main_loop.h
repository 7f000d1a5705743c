// The main loop: one pass is one simulation step. It polls the input, steps every active
// body and moves its dot, then advances the step counter and the date.
#pragma once

#include <cstdint>

// Steps the planets, the comets and asteroids and, in a planet-centred view, the satellites,
// in the loop's order; with draw, each stepped body's dot is moved.
void StepBodies(bool draw);

// timeTicks one step in the direction of time; ticDue cleared.
void AdvanceTicks();

// One pass of the loop.
void MainLoopPass();

// Never returns; the exit commands end the program.
void MainLoop();

// The real-time wait ends when the clock's seconds turn to 1 anew: a value of 1 already
// showing at the start must first give way to another.
struct RealTimeWaitState {
  bool leftSecondOne = false;
};
bool RealTimeWaitOver(RealTimeWaitState& wait, int seconds);

// Every 1000th step at the real-time pace: wait for the next minute's second 1, polling the
// input meanwhile, so that keys and clicks run their commands; a command that leaves the
// real-time pace ends the wait.
void RealTimeWait();
