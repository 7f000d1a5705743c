// Costs of the drawing verbs on the software frame buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

using namespace platform;

namespace {

void Start() { InitGraphics(kVgaDriver, kVgaHiMode); }

void BM_PutPixel(benchmark::State& state) {
  Start();
  int x = 0, y = 0;
  for (auto _ : state) {
    PutPixel(x, y, 7);
    // The steps wrap inside 640 by 480, so no pixel is clipped. The path repeats after 640 pixels,
    // scattered over many rows.
    x = (x + 7) % 640;
    y = (y + 3) % 480;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutPixel);

void BM_LineLong(benchmark::State& state) {   // 640-pixel diagonal-ish lines
  Start();
  int k = 0;
  for (auto _ : state) {
    // The slope swings from one diagonal (k = 0) through nearly level (k = 240) to the other (k =
    // 479). Each line spans all 640 columns, which is why 640 items are counted per pass.
    Line(0, k % 480, 639, 479 - k % 480);
    ++k;
  }
  state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_LineLong);

void BM_LineXorShort(benchmark::State& state) {   // a comet tail's kind of line
  Start();
  SetWriteMode(kXorMode);
  int k = 0;
  for (auto _ : state) {
    // The line leans from upright to 19 columns across 12 rows, so both steep and shallow cases
    // occur. In XOR mode the same line drawn again 20 passes later erases itself.
    Line(300, 200, 300 + k % 20, 212);
    ++k;
  }
}
BENCHMARK(BM_LineXorShort);

void BM_LineFarClipped(benchmark::State& state) {   // ends 10000 pixels away
  Start();
  SetViewPort(0, 0, 639, 456, true);
  // The line follows y = 240 + 0.8x, so only the stretch from (0, 240) to about (270, 456) lies
  // inside the viewport; the rest of its 20000 columns is clipped away.
  for (auto _ : state) Line(-10000, -7760, 10000, 8240);   // crosses the screen
}
BENCHMARK(BM_LineFarClipped);

void BM_FillEllipse(benchmark::State& state) {
  Start();
  const int r = int(state.range(0));
  // Even the largest radius, 200, fits: rows 40 to 440 of 480.
  for (auto _ : state) FillEllipse(320, 240, r, r);
}
BENCHMARK(BM_FillEllipse)->Arg(4)->Arg(40)->Arg(200);

void BM_Circle(benchmark::State& state) {
  Start();
  for (auto _ : state) Circle(320, 240, 100);
}
BENCHMARK(BM_Circle);

void BM_FillPoly180(benchmark::State& state) {   // a corona's 180 points
  Start();
  std::vector<GraphPoint> pts;
  for (int i = 0; i < 180; ++i) {
    const double t = i * 3.14159265358979 / 90;
    // One point every 2 degrees. The radius wobbles between 60 and 66 across and 60 and 64 down,
    // with different periods, so the outline is jagged rather than a smooth circle.
    pts.push_back({int16_t(320 + (60 + i % 7) * __builtin_cos(t)), int16_t(240 + (60 + i % 5) * __builtin_sin(t))});
  }
  for (auto _ : state) FillPoly(180, pts.data());
}
BENCHMARK(BM_FillPoly180);

void BM_StrokedText(benchmark::State& state) {
  Start();
  // The first argument is the font, the second its size.
  SetTextStyle(int(state.range(0)), kHorizontalText, int(state.range(1)));
  for (auto _ : state) OutTextXY(10, 100, "Jupiter Coords");
}
BENCHMARK(BM_StrokedText)->Args({kSmallFont, 4})->Args({kTriplexFont, 10});

void BM_BitmapText(benchmark::State& state) {
  Start();
  for (auto _ : state) OutTextXY(10, 100, "01/01/1991 12:00");
}
BENCHMARK(BM_BitmapText);

void BM_GetPutImage(benchmark::State& state) {   // a pop-up menu's rectangle
  Start();
  // Corners are inclusive, so this is 110 by 123 pixels, the same size as the rectangle read
  // below. Change both together, or the buffer no longer fits the image.
  std::vector<uint8_t> buf(ImageSize(0, 0, 109, 122));
  for (auto _ : state) {
    GetImage(524, 300, 633, 422, buf.data());
    PutImage(524, 300, buf.data(), kCopyPut);
  }
}
BENCHMARK(BM_GetPutImage);

void BM_PresentArgb(benchmark::State& state) {   // one full-screen conversion
  Start();
  std::vector<uint32_t> out(640 * 480);
  for (auto _ : state) {
    // The second argument is the row length of the output in pixels, matching the buffer's 640 by
    // 480.
    VisiblePageToArgb(out.data(), 640);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_PresentArgb);

}  // namespace
