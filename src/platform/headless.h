// The headless backend: plays a replay file (replay.h) on the virtual clock.
#pragma once

#include <string>

#include "platform/backend.h"

namespace platform {

// Reads and checks the whole replay file; false with "FILE: line N: reason" or a read error.
bool HeadlessLoad(const std::string& file, std::string& error);
// Starts with these commands instead of a file (tests).
void HeadlessLoadCommands(std::string_view text);
void HeadlessPoll(PollSource source);
// The seed a "seed N" line of the loaded replay names; false when it names none.
bool ReplaySeed(uint32_t& seed);
void HeadlessNoteKeyRead();
// Whether the real-time pace's wait is over, given the virtual clock's answer: in a recorded
// session's replay only at its minute lines, else by the clock; a minute line reached goes.
bool HeadlessClockWaitOver(bool byClock);
void HeadlessNoteWait();
// The screen shown now as a PNG: the graphics page, or the text screen at 640 x 400.
// False with the reason in error when it cannot be written.
bool WriteShotPng(const std::string& path, std::string* error = nullptr);

}  // namespace platform
