/*
 * Turns result codes from the platform layer into running graphics or a printed message and exit
 * status 1. Detection leaves the driver and mode in the shared screenLayer record and
 * StartGraphics reads them there, so DetectGraphics has to run first.
 */
#include "core/graphics_start.h"

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/screen_layer.h"

namespace {

void LinkError(const char* item) {
  std::printf("%s BGI link error\n", item);
  // A program that cannot draw has failed: status 1, not the 0 of a normal end.
  platform::EndProgram(1);
}

// Graphics close before the message is printed, so that the lines land on the text screen.
[[noreturn]] void FailStart(const char* message) {
  platform::CloseGraphics();
  WriteGraphicsError(message);
  platform::EndProgram(1);
}

}  // namespace

void RegisterLinkedGraphics() {
  if (platform::RegisterLinkedDriver() < 0) LinkError("EGAVGA");
  if (platform::RegisterLinkedFont(platform::kSmallFont) < 0) LinkError("small");
  if (platform::RegisterLinkedFont(platform::kTriplexFont) < 0) LinkError("triplex");
}

void DetectGraphics() {
  platform::DetectGraphics(screenLayer.graphDriver, screenLayer.graphMode);
  screenLayer.displayMode = static_cast<uint8_t>(screenLayer.graphMode);
}

void WriteGraphicsError(const char* message) {
  std::printf("Error: %s\n", message);
  std::printf("Corrective action required.\n");
  std::fflush(stdout);
}

void StartGraphics() {
  const int result = platform::InitGraphics(screenLayer.graphDriver, screenLayer.graphMode);
  if (result != platform::kGraphicsOk) FailStart(platform::GraphicsErrorMessage(result));
  std::string message;
  // The mouse range is set last because it asks for ScreenHeight, which is read once the display
  // is open.
  if (!platform::OpenDisplay(message)) FailStart(message.c_str());
  platform::SetMouseScreenSize(platform::kScreenWidth, platform::ScreenHeight());
}
