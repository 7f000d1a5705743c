// The screenshot key (F12): the emulated screen as it shows now, written by the same PNG writer
// as the harness's shot, under a name from the date and time.
#pragma once

#include <string>

namespace platform {

// Writes lumen-YYYYMMDD-HHMMSS.png (a -2, -3 ... before .png when the name is taken) into the
// --shots directory, the current one by default. Answers the message that says where it went
// or why it failed; on the text screen the message also stands on its bottom row at once.
std::string TakeScreenshot();

// The message of the last screenshot, once, for the program's status line.
bool TakeScreenshotNotice(std::string& message);

}  // namespace platform
