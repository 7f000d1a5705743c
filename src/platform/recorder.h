// Session recording (--record FILE): the user's input of an interactive session written as a
// replay file of the headless harness, with the main-loop passes between inputs, so that
// lumen --headless --replay FILE plays the session back to the same screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard.h"

namespace platform {

// Starts writing FILE; its first lines name the seed and the display options. False with a
// message when the file cannot be created or written.
bool StartRecording(const std::string& path, uint32_t seed, std::string& error);
bool Recording();
// Every input poll, before and after the backend's part: where the count of passes before the
// next input starts, and the empty polls since the last pass or input, counted by the
// harness's rule (replay.h), so that timed waits that ran out in the window run out in the
// replay too. The key reads, the waits and the main-loop passes feed that rule and count.
enum class PollSource;
void RecordPoll(PollSource source);
void RecordPollEnd();
void RecordKeyRead();
void RecordWait();
void RecordPass();
// The real-time pace's wait for the clock ended by the clock: a minute line, so that the
// replay's wait ends at the same point of the input.
void RecordClockWaitOver();

// Keys as the program reads them from the buffer (what it drops unread, it never saw); the
// keys that never reach the buffer (F12 and the locks) as they are pressed.
void RecordRead(BiosKey code);
void RecordKey(uint16_t key, uint8_t held);
void RecordClick(int x, int y, int button, bool shift);
// The passes since the last input, then the end of the file; called on the way out. False
// with a message when a line of the recording could not be written.
bool FinishRecording(std::string& error);

}  // namespace platform
