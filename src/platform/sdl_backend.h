// The SDL backend: the window, presentation, key and mouse events, and the speaker.
// The only files that include SDL headers are sdl_backend.cpp and the ones it names.
#pragma once

#include <string>

#include "platform/backend.h"

namespace platform {

void SdlInit();                            // events and audio; no window yet
bool SdlOpenDisplay(std::string& message); // the window; false when the video system fails
void SdlPoll(PollSource source);
void SdlServiceDisplay();                  // events, and a frame when one is due
void SdlNoteWait();                        // a loop pass: the poll count starts again
void SdlSetSpeaker(int hz);
void SdlShutdown();
uint64_t SdlNowMs();
// Sends the screen to the window now if it changed (benchmarks); true when a frame went out.
bool SdlPresentNow();
void SdlSetTitle(const std::string& title);

}  // namespace platform
