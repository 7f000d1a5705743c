/*
 * Saves the shown screen as a PNG named by local time and reports how it went. TakeScreenshot
 * returns the message and also leaves it, success or failure, in a shared one-message slot that
 * TakeScreenshotNotice empties. A second shot before that pick-up replaces the first message.
 */
#include "platform/screenshot.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/replay.h"
#include "platform/text_console.h"

namespace platform {

namespace {

std::string notice;
bool noticePending = false;

std::string StampedName(const std::filesystem::path& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "lumen-%Y%m%d-%H%M%S", &local);
  std::error_code ec;
  std::filesystem::path path = dir / (std::string(stamp) + ".png");
  // With the error_code overload a failed lookup answers false instead of throwing, so the name
  // then counts as free.
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
    path = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  return path.string();
}

// The message on the text screen's bottom row (its key line) in black on white.
void ShowOnKeyLine(const std::string& message) {
  // Byte offset 24 * 80 * 2 = 3840: the last 160 of the page's 4000 bytes.
  uint8_t* row = TextPage() + (kTextRows - 1) * kTextColumns * 2;
  for (int c = 0; c < kTextColumns; ++c) {
    // Blanks overwrite what the row held before; a message past 80 characters is cut.
    row[2 * c] = c < static_cast<int>(message.size()) ? static_cast<uint8_t>(message[c]) : ' ';
    row[2 * c + 1] = 0x70;
  }
}

}  // namespace

std::string TakeScreenshot() {
  const std::string dir = Options().shotsDir.empty() ? "." : Options().shotsDir;
  std::error_code ec;
  std::string message;
  if (!std::filesystem::is_directory(dir, ec)) {
    message = "Screenshot not saved: no directory " + dir;
  } else {
    const std::string path = StampedName(dir);
    // What is left to draw at the eye's rate first, as a replay's shot does.
    if (ShotPreparer prepare = CurrentShotPreparer()) prepare();
    // Cleared so a stale error from an earlier call is not given as the reason; if it stays 0, the
    // message ends at the path.
    errno = 0;
    if (WriteShotPng(path)) {
      message = "Screenshot: " + path;
    } else {
      message = "Screenshot not saved: " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    }
  }
  notice = message;
  noticePending = true;
  // Only after the PNG is written, so the message is not in its own picture.
  if (!GraphicsActive()) ShowOnKeyLine(message);
  return message;
}

// With nothing pending, message is left untouched.
bool TakeScreenshotNotice(std::string& message) {
  if (!noticePending) return false;
  noticePending = false;
  message = notice;
  return true;
}

}  // namespace platform
