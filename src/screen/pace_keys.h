// The keys and the tone of the pace ladder: a rung up or down, the limit tone, the adjusting
// loop of the pace cell.
#pragma once

// One rung of the pace (+1 Up, -1 Down); at the view's limit the tone sounds and false is
// answered. SetPace is left to the caller.
bool StepPaceRung(int direction);

// The "Pace" bar command: each Up or Down moves the pace one rung, repeated while the key is
// held; any other key, or the release, ends it with SetPace.
void AdjustPace();
