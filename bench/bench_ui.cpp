// The input poll that every main-loop pass makes when nothing is waiting, and one whole menu bar.
#include <benchmark/benchmark.h>

#include "commands/dispatch.h"
#include "state/state.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"

namespace {

void StartHeadless(bool graphics) {
  platform::PlatformOptions o;
  o.dataDir = ".";
  o.headless = true;
  platform::InitPlatform(o);
  platform::HeadlessLoadCommands("idle 1000000000\n");
  ResetSimulationState();
  state.previousStepSize = StepSizeOfIndex(7);
  SetPace(7);
  BuildMenuTables();
  InitMouse();
  if (!graphics) return;
  int16_t driver = 0, mode = 0;
  platform::DetectGraphics(driver, mode);
  platform::InitGraphics(driver, mode);
  screenLayer.graphDriver = driver;
  screenLayer.graphMode = mode;
  screenLayer.displayMode = static_cast<uint8_t>(mode);
  InitScreenGeometry(input.mousePresent);
  ApplyPaletteScheme(1);
  ParkMouse();
}

// PollInput with nothing waiting: the lock watcher, one empty read of keyboard and mouse.
void BM_PollInputNothingWaiting(benchmark::State& s) {
  StartHeadless(true);
  input.pointerHidden = true;
  ShowPointer();
  for (auto _ : s) PollInput();
}
BENCHMARK(BM_PollInputNothingWaiting);

void BM_DrawMenuBar(benchmark::State& s) {
  StartHeadless(true);
  for (auto _ : s) DrawMenuBar();
}
BENCHMARK(BM_DrawMenuBar);

}  // namespace
