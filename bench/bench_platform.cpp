// Costs of the platform services the main loop calls every pass, and of drawing the text screen.
#include <benchmark/benchmark.h>

#include "platform/backend.h"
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
