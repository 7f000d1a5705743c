// Holds the main loop to a rate: the pace ladder was made for machines that ran the loop a few
// thousand times a second. The main loop calls NoteLoopPass once a pass.
#pragma once

#include <cstdint>

namespace platform {

// One main-loop pass. With --speed N > 0 it waits as needed to keep N passes a second
// (showing the window meanwhile); headless it moves the virtual clock by 1/2400 s.
void NoteLoopPass();
int64_t LoopPasses();

// --- the backends' halves (used by the backend table) ---
void VirtualLoopPass();
void RealLoopPass();

}  // namespace platform
