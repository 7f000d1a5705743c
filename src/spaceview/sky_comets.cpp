#include "spaceview/sky_comets.h"

#include <cmath>
#include <cstdlib>

#include "astro/apparent.h"
#include "platform/graphics.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"
#include "state/state.h"

SkyComets skyComets;

namespace {

// The head pale yellow, the tail light blue: colours no star of the sky scheme has.
constexpr uint8_t kHeadColour = 9, kTailColour = 11;
constexpr int kLongestTailPx = 400;

// The sky, above the bar and off the page panel: the same pixels whenever a picture is drawn
// or taken away, whatever view port is set.
bool Drawable(int x, int y) {
  const int bottom = ScreenBottom();
  if (x <= 0 || x >= 639 || y <= 0 || y >= bottom - 22) return false;
  return !(projection.infoPanelShown && x <= 500 && y >= bottom - 79);
}

// A pixel of the comet: what lay under it is kept (once: a pixel drawn twice keeps the
// first), unless it already had the comet's colour.
void Plot(SkyComet& c, int x, int y, uint8_t colour) {
  if (!Drawable(x, y)) return;
  const int under = platform::GetPixel(x, y);
  if (under == kHeadColour || under == kTailColour) return;
  c.covered.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(under)});
  platform::PutPixel(x, y, colour);
}

void PlotLine(SkyComet& c, int x0, int y0, int x1, int y1, uint8_t colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(c, x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// The head as a round spot, the tail as parallel lines from its rim.
void PlotComet(SkyComet& c) {
  const int r = c.look.headRadius;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r + r) Plot(c, c.headX + dx, c.headY + dy, kHeadColour);
  if (c.look.tailLines == 0) return;
  const double ux = c.tailX - c.headX, uy = c.tailY - c.headY;
  const double len = std::hypot(ux, uy);
  if (len < r + 2) return;
  const int sx = static_cast<int>(std::lround(c.headX + ux / len * (r + 1)));
  const int sy = static_cast<int>(std::lround(c.headY + uy / len * (r + 1)));
  const bool steep = std::fabs(uy) > std::fabs(ux);
  for (int k = 0; k < c.look.tailLines; ++k) {
    const int off = k - c.look.tailLines / 2;
    const int ox = steep ? off : 0, oy = steep ? 0 : off;
    PlotLine(c, sx + ox, sy + oy, c.tailX + ox, c.tailY + oy, kTailColour);
  }
}

void Show(SkyComet& c) {
  const platform::ViewPortSettings port = platform::GetViewPort();
  SetFullScreen();
  c.covered.clear();
  PlotComet(c);
  platform::SetViewPort(port.left, port.top, port.right, port.bottom, port.clip);
}

// Back what lay under the comet, where the comet still shows (a body drawn over it since
// keeps its pixel).
void Hide(SkyComet& c) {
  const platform::ViewPortSettings port = platform::GetViewPort();
  SetFullScreen();
  for (auto p = c.covered.rbegin(); p != c.covered.rend(); ++p) {
    const int now = platform::GetPixel(p->x, p->y);
    if (now == kHeadColour || now == kTailColour) platform::PutPixel(p->x, p->y, p->under);
  }
  c.covered.clear();
  platform::SetViewPort(port.left, port.top, port.right, port.bottom, port.clip);
}

// Where comet i stands and how it looks now; false when it is not in the view's cone.
bool Place(int i, SkyComet& c) {
  const SimulationState& s = state;
  const SeenPosition seen = SeenMinorPosition(i);
  const ProjectedPoint head = ProjectPoint(seen.x, seen.y, seen.z);
  spaceView.minorScreenX[i] = ScreenCoordinate(head.x);
  spaceView.minorScreenY[i] = ScreenCoordinate(head.y);
  if (!head.inFront || std::abs(head.x) > 2000 || std::abs(head.y) > 2000) return false;
  const double r = std::sqrt(s.minorX[i] * s.minorX[i] + s.minorY[i] * s.minorY[i] + s.minorZ[i] * s.minorZ[i]);
  if (!(r > 0.0)) return false;
  c.headX = static_cast<int16_t>(head.x);
  c.headY = static_cast<int16_t>(head.y);
  c.look = CometLookOf(CometMagnitude(s.minorElements[i].magnitudeH, r / kUnitsPerAu, head.relDist / kUnitsPerAu));
  c.tailX = c.headX, c.tailY = c.headY;
  const double length = CometTailLength(s.minorElements[i].magnitudeH, r / kUnitsPerAu);
  if (c.look.tailLines == 0 || length <= 0.0) return c.look.headRadius >= 0;
  // The tail's end lies beyond the head straight away from the Sun; where it would leave the
  // view's cone the tail is drawn shorter, as far as the cone reaches.
  double reach = length;
  ProjectedPoint end{};
  for (int n = 0; n < 10; ++n, reach /= 2) {
    const double f = 1.0 + reach / r;
    end = ProjectPoint(f * s.minorX[i], f * s.minorY[i], f * s.minorZ[i]);
    if (end.inFront) break;
  }
  if (!end.inFront) return c.look.headRadius >= 0;
  double dx = end.x - head.x, dy = end.y - head.y;
  const double px = std::hypot(dx, dy);
  if (px > kLongestTailPx) dx *= kLongestTailPx / px, dy *= kLongestTailPx / px;
  c.tailX = static_cast<int16_t>(c.headX + std::lround(dx));
  c.tailY = static_cast<int16_t>(c.headY + std::lround(dy));
  return c.look.headRadius >= 0;
}

}  // namespace

double CometMagnitude(double m1, double sunAu, double observerAu) {
  const double absolute = m1 != 0.0 ? m1 : 10.0;
  const double r = sunAu > 1e-3 ? sunAu : 1e-3, delta = observerAu > 1e-4 ? observerAu : 1e-4;
  return absolute + 5.0 * std::log10(delta) + 10.0 * std::log10(r);
}

double CometTailLength(double m1, double sunAu) {
  if (!(sunAu > 0.0) || sunAu > 3.0) return 0.0;
  const double absolute = m1 != 0.0 ? m1 : 10.0;
  const double length = 30.0 / (sunAu * sunAu) * std::pow(10.0, -0.2 * (absolute - 4.0));
  return length < 90.0 ? length : 90.0;
}

CometLook CometLookOf(double m) {
  if (m < 0.0) return {3, 3};
  if (m < 2.0) return {2, 3};
  if (m < 4.5) return {2, 2};
  if (m < 6.5) return {1, 1};
  if (m < 9.0) return {0, 1};
  return {0, 0};
}

void DrawSkyComet(int i) {
  if (i < 1 || i > kMinorMax) return;
  SkyComet& c = skyComets.comet[i];
  c.covered.clear();
  c.shown = Place(i, c);
  if (c.shown) Show(c);
}

void EraseSkyComet(int i) {
  if (i < 1 || i > kMinorMax) return;
  SkyComet& c = skyComets.comet[i];
  if (!c.shown) return;
  Hide(c);
  c.shown = false;
}

void MoveSkyComet(int i) {
  if (i < 1 || i > kMinorMax) return;
  SkyComet next;
  next.shown = Place(i, next);
  const SkyComet& now = skyComets.comet[i];
  if (next.shown == now.shown && (!now.shown || (next.headX == now.headX && next.headY == now.headY &&
                                                  next.tailX == now.tailX && next.tailY == now.tailY &&
                                                  next.look.headRadius == now.look.headRadius &&
                                                  next.look.tailLines == now.look.tailLines)))
    return;
  const bool moved = now.shown && (next.headX != now.headX || next.headY != now.headY);
  const int16_t oldX = now.headX, oldY = now.headY;
  EraseSkyComet(i);
  // Like every moving dot of the sky views, the head leaves a trail point behind.
  if (moved) TrailPoint(oldX, oldY);
  SkyComet& c = skyComets.comet[i];
  c.headX = next.headX, c.headY = next.headY, c.tailX = next.tailX, c.tailY = next.tailY;
  c.look = next.look;
  c.shown = next.shown;
  if (c.shown) Show(c);
}

void DrawSkyComets() {
  for (SkyComet& c : skyComets.comet) {
    c.shown = false;
    c.covered.clear();
  }
  const int n = state.minorCount > kMinorMax ? kMinorMax : state.minorCount;
  for (int i = 1; i <= n; ++i)
    if (state.minorOn[i] && state.isComet[i] && i != state.attachedBody) DrawSkyComet(i);
}
