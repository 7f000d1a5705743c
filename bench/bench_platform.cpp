// Costs of the platform services the main loop calls every pass, and of drawing the text screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/sdl_backend.h"
#include "platform/governor.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/text_console.h"

using namespace platform;

namespace {

void StartHeadless() {
  PlatformOptions o;
  o.dataDir = ".";
  o.headless = true;
  InitPlatform(o);
  HeadlessLoadCommands("idle 1000000000\n");
}

// One empty input poll and one pass of the governor, as a main-loop pass makes them headless.
void BM_HeadlessPollAndPass(benchmark::State& state) {
  StartHeadless();
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyPressed());
    NoteLoopPass();
  }
}
BENCHMARK(BM_HeadlessPollAndPass);

void BM_RenderTextScreen(benchmark::State& state) {
  TextModeReset();
  for (int i = 0; i < 25 * 80 - 1; ++i) TextWriteChar(static_cast<char>(32 + i % 95));
  static uint32_t argb[kTextPixelWidth * kTextPixelHeight];
  for (auto _ : state) {
    RenderTextScreenArgb(argb, kTextPixelWidth, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderTextScreen);

}  // namespace

namespace {

// One present of the window: the picture compared with the one shown, the changed rows
// converted and sent, scaled to the window and shown. Under DISPLAY (for instance an Xvfb)
// the real X11 path, else SDL's dummy video driver. The argument is the number of changed
// rows: 0 (nothing to send), 16 (the clock hand), 480 (a whole new picture).
bool OpenWindow() {
  static bool open = false;
  if (open) return true;
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  PlatformOptions o;
  o.dataDir = ".";
  InitPlatform(o);
  std::string message;
  if (!OpenDisplay(message)) return false;
  int16_t driver = 0, mode = 0;
  DetectGraphics(driver, mode);
  RegisterLinkedDriver();
  InitGraphics(driver, mode);
  open = GraphicsActive();
  return open;
}

void BM_PresentWindow(benchmark::State& state) {
  if (!OpenWindow()) {
    state.SkipWithError("no window");
    return;
  }
  const int rows = static_cast<int>(state.range(0));
  const int top = rows < 480 ? 460 : 0;
  int colour = 1;
  for (auto _ : state) {
    colour = colour % 15 + 1;
    for (int y = 0; y < rows; ++y) PutPixel(7 + y % 8, top + y, colour);
    benchmark::DoNotOptimize(SdlPresentNow());
  }
}
BENCHMARK(BM_PresentWindow)->Arg(0)->Arg(16)->Arg(480)->Unit(benchmark::kMicrosecond);

}  // namespace
