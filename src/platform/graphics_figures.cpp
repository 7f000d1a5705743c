// Curves, polygons and flood fill.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace platform {

using gfx::g;
using gfx::kWidth;

namespace {

// Sizes the row table in FillEllipse and keeps VisitQuadrant within 64 bits: 4 * a2 * b2 reaches
// about 4.6e18, against a limit of about 9.2e18.
constexpr int kMaxRadius = 32767;
constexpr int kMaxPolyPoints = 2048;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

int ClampRadius(int r) { return std::clamp(std::abs(r), 0, kMaxRadius); }

// The first-quadrant points (x >= 0, y >= 0) of the ellipse x^2/a^2 + y^2/b^2 = 1 by the
// midpoint method, from (0, b) to (a, 0); the four quadrants mirror them.
template <class Visit>
void VisitQuadrant(int64_t a, int64_t b, Visit visit) {
  // A flat ellipse is a straight line or a single point. The second loop starts at 1 so that (0,
  // 0) is not visited twice.
  if (a == 0 || b == 0) {
    for (int64_t x = 0; x <= a; ++x) visit(int(x), 0);
    for (int64_t y = 1; y <= b; ++y) visit(0, int(y));
    return;
  }
  const int64_t a2 = a * a, b2 = b * b;
  int64_t x = 0, y = b;
  // Four times the ellipse equation at the midpoint (1, b - 1/2), scaled so that the quarter stays
  // an integer. Its sign tells whether the next column keeps y or drops a row.
  int64_t d = 4 * b2 - 4 * a2 * b + a2;
  while (b2 * x < a2 * y) {
    visit(int(x), int(y));
    if (d < 0) {
      d += 4 * b2 * (2 * x + 3);
    } else {
      d += 4 * (b2 * (2 * x + 3) - a2 * (2 * y - 2));
      --y;
    }
    ++x;
  }
  // Past the 45-degree slope y becomes the stepping axis, so d is computed afresh for the midpoint
  // (x + 1/2, y - 1). For a = 3, b = 2 the visits are (0,2), (1,2), (2,1) and (3,0).
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    visit(int(x), int(y));
    if (d > 0) {
      d += 4 * a2 * (3 - 2 * y);
    } else {
      d += 4 * (b2 * (2 * x + 2) + a2 * (3 - 2 * y));
      ++x;
    }
    --y;
  }
}

// Points on an axis are their own mirror image, and the tests keep them from being plotted twice.
template <class Plot>
void VisitMirrored(int a, int b, Plot plot) {
  VisitQuadrant(a, b, [&](int x, int y) {
    plot(x, y);
    if (x != 0) plot(-x, y);
    if (y != 0) plot(x, -y);
    if (x != 0 && y != 0) plot(-x, -y);
  });
}

// Start angle in 0..359 and the sweep 0..360 of an arc from `start` to `end` degrees.
void NormaliseArc(int start, int end, int& from, int& sweep) {
  from = ((start % 360) + 360) % 360;
  // An end below the start wraps: 350 to 10 gives -340, then 20. Equal angles give a sweep of 0,
  // and more than a full turn is cut to 360.
  sweep = end - start;
  if (sweep > 360) sweep = 360;
  while (sweep < 0) sweep += 360;
}

void EllipseOutline(int cx, int cy, int start, int end, int a, int b) {
  a = ClampRadius(a);
  b = ClampRadius(b);
  int from, sweep;
  NormaliseArc(start, end, from, sweep);
  const uint8_t colour = uint8_t(g.colour);
  cx += g.vpLeft;
  cy += g.vpTop;
  if (cx + a < g.clip.left || cx - a > g.clip.right || cy + b < g.clip.top || cy - b > g.clip.bottom)
    return;
  if (sweep == 360) {
    VisitMirrored(a, b, [&](int x, int y) { gfx::PlotClipped(cx + x, cy + y, colour); });
    return;
  }
  VisitMirrored(a, b, [&](int x, int y) {
    // the parametric angle of the point, y up
    double t = std::atan2(double(-y) * a, double(x) * b) / kDegree - from;
    // Brings the distance from the start angle into 0..360, so one comparison with sweep is
    // enough. A point at 10 degrees in an arc from 350 gives -340, then 20.
    t = std::fmod(t, 360.0);
    if (t < 0) t += 360.0;
    if (t <= sweep + 1e-9) gfx::PlotClipped(cx + x, cy + y, colour);
  });
}

int AspectRadius(int r) {
  // Adding half the divisor rounds to the nearest pixel: radius 5 at 7320 / 10000 is 3.66 and
  // becomes 4.
  return int((int64_t(std::abs(r)) * g.xAspect + g.yAspect / 2) / g.yAspect);
}

int AbsoluteRow(int y) { return y + g.vpTop; }

// Points of a pie slice: the centre and the arc from `start` to `end`.
int PiePoints(int cx, int cy, int start, int end, int a, int b, GraphPoint* out) {
  a = ClampRadius(a);
  b = ClampRadius(b);
  int from, sweep;
  NormaliseArc(start, end, from, sweep);
  // The arc length in pixels at the larger radius, for about one point per pixel: 90 degrees at
  // radius 100 gives 158 steps.
  int steps = int(std::ceil(sweep * kDegree * std::max(a, b)));
  // At least 1, since the loop divides by steps even when the sweep is 0. The upper limit leaves
  // room for the centre and the steps + 1 arc points.
  steps = std::clamp(steps, 1, kMaxPolyPoints - 2);
  int n = 0;
  out[n++] = {int16_t(cx), int16_t(cy)};
  for (int i = 0; i <= steps; ++i) {
    const double t = (from + double(sweep) * i / steps) * kDegree;
    const auto x = int16_t(std::lround(cx + a * std::cos(t)));
    const auto y = int16_t(std::lround(cy - b * std::sin(t)));
    if (n > 1 && out[n - 1].x == x && out[n - 1].y == y) continue;
    out[n++] = {x, y};
  }
  return n;
}

// Shared by Sector and the int16_t form of FillPoly; each call overwrites the points of the one
// before.
GraphPoint polyScratch[kMaxPolyPoints];

struct Edge {
  int y0, y1;        // rows y0 <= y < y1: half-open, so a shared vertex counts once
  double x0, slope;  // x at y0 and per row
};

void FillPolygon(int count, const GraphPoint* pts) {
  count = std::min(count, kMaxPolyPoints);
  if (count < 2) return;
  static Edge edges[kMaxPolyPoints];
  static const Edge* active[kMaxPolyPoints];
  static double crossings[kMaxPolyPoints];
  int m = 0, yMin = pts[0].y, yMax = pts[0].y;
  for (int i = 0; i < count; ++i) {
    const GraphPoint& p = pts[i];
    const GraphPoint& q = pts[(i + 1) % count];
    yMin = std::min<int>(yMin, p.y);
    yMax = std::max<int>(yMax, p.y);
    // A horizontal edge has no single crossing and would divide by zero in the slope. The outline
    // drawn at the end covers it.
    if (p.y == q.y) continue;
    const GraphPoint& top = p.y < q.y ? p : q;
    const GraphPoint& bottom = p.y < q.y ? q : p;
    edges[m++] = {top.y, bottom.y, double(top.x), double(bottom.x - top.x) / (bottom.y - top.y)};
  }
  std::sort(edges, edges + m, [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  // Clips in absolute rows, then converts back, because the edges are relative to the view port.
  const int yFrom = std::max(yMin + g.vpTop, g.clip.top) - g.vpTop;
  const int yTo = std::min(yMax + g.vpTop, g.clip.bottom) - g.vpTop;
  int next = 0, live = 0;
  for (int y = yFrom; y <= yTo; ++y) {
    while (next < m && edges[next].y0 <= y) active[live++] = &edges[next++];
    int n = 0, kept = 0;
    for (int k = 0; k < live; ++k) {
      const Edge* e = active[k];
      if (e->y1 <= y) continue;
      active[kept++] = e;
      // Computed from the edge's top on each row, so filling can start at the clip edge and
      // rounding errors do not build up.
      crossings[n++] = e->x0 + (y - e->y0) * e->slope;
    }
    live = kept;
    std::sort(crossings, crossings + n);
    // Pairs of sorted crossings enclose the inside, so areas covered twice by the polygon stay
    // unfilled.
    for (int k = 0; k + 1 < n; k += 2) {
      // Rounding inwards keeps the span within the edges: 2.3 to 5.8 fills 3 to 5, and 2.3 to 2.8
      // fills nothing.
      const int x0 = int(std::ceil(crossings[k])), x1 = int(std::floor(crossings[k + 1]));
      if (x0 <= x1) gfx::FillSpan(AbsoluteRow(y), x0 + g.vpLeft, x1 + g.vpLeft);
    }
  }
  // the outline copies whatever the write mode, like every filled figure
  const int mode = g.writeMode;
  g.writeMode = kCopyMode;
  for (int i = 0; i < count; ++i) {
    const GraphPoint& p = pts[i];
    const GraphPoint& q = pts[(i + 1) % count];
    Line(p.x, p.y, q.x, q.y);
  }
  g.writeMode = mode;
}

}  // namespace

void Circle(int x, int y, int radius) { EllipseOutline(x, y, 0, 360, radius, AspectRadius(radius)); }

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
  EllipseOutline(x, y, startAngle, endAngle, radius, AspectRadius(radius));
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  EllipseOutline(x, y, startAngle, endAngle, xRadius, yRadius);
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  const int a = ClampRadius(xRadius), b = ClampRadius(yRadius);
  const int cx = x + g.vpLeft, cy = y + g.vpTop;
  if (cx + a < g.clip.left || cx - a > g.clip.right || cy + b < g.clip.top || cy - b > g.clip.bottom)
    return;
  // widest outline point of each row, then the rows inside the clip window
  static int halfWidth[kMaxRadius + 1];
  std::fill(halfWidth, halfWidth + b + 1, 0);
  // Near the top several points share a row, so the largest x is kept.
  VisitQuadrant(a, b, [&](int px, int py) { halfWidth[py] = std::max(halfWidth[py], px); });
  const int rowFrom = std::max(-b, g.clip.top - cy), rowTo = std::min(b, g.clip.bottom - cy);
  for (int dy = rowFrom; dy <= rowTo; ++dy) {
    const int w = halfWidth[std::abs(dy)];
    gfx::FillSpan(cy + dy, cx - w, cx + w);
  }
  // Drawn after the fill so that the outline colour replaces the fill at the rim. It adds the view
  // port offset itself, hence x and y rather than cx and cy.
  EllipseOutline(x, y, 0, 360, a, b);
}

void Sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  // The centre is the first point, so closing the polygon draws both radii.
  FillPolygon(PiePoints(x, y, startAngle, endAngle, xRadius, yRadius, polyScratch), polyScratch);
}

void PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  Sector(x, y, startAngle, endAngle, radius, AspectRadius(radius));
}

void DrawPoly(int count, const GraphPoint* points) {
  for (int i = 0; i + 1 < count; ++i) Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void DrawPoly(int count, const int16_t* xy) {
  for (int i = 0; i + 1 < count; ++i) Line(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]);
}

void FillPoly(int count, const GraphPoint* points) { FillPolygon(count, points); }

void FillPoly(int count, const int16_t* xy) {
  count = std::min(count, kMaxPolyPoints);
  for (int i = 0; i < count; ++i) polyScratch[i] = {xy[2 * i], xy[2 * i + 1]};
  FillPolygon(count, polyScratch);
}

void FloodFill(int x, int y, int border) {
  x += g.vpLeft;
  y += g.vpTop;
  if (!gfx::Inside(x, y)) return;
  const uint8_t stop = uint8_t(border & 15);
  // The page alone cannot show what has been filled, because a fill may write 0 or other
  // non-border colours. Without these marks the same pixels would be queued again and again.
  static uint8_t visited[kWidth * gfx::kMaxHeight];
  std::memset(visited, 0, sizeof visited);
  static std::vector<int> pending;   // kept between calls: grows once
  pending.clear();
  auto open = [&](int px, int py) {
    return !visited[py * kWidth + px] && g.draw[py * kWidth + px] != stop;
  };
  pending.push_back(y * kWidth + x);
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    const int py = at / kWidth, px = at % kWidth;
    // A queued pixel may have been filled by another span since it was pushed.
    if (!open(px, py)) continue;
    int left = px, right = px;
    while (left > g.clip.left && open(left - 1, py)) --left;
    while (right < g.clip.right && open(right + 1, py)) ++right;
    std::memset(visited + py * kWidth + left, 1, size_t(right - left + 1));
    gfx::FillSpan(py, left, right);
    for (int ny : {py - 1, py + 1}) {
      if (ny < g.clip.top || ny > g.clip.bottom) continue;
      bool inRun = false;
      for (int nx = left; nx <= right; ++nx) {
        const bool o = open(nx, ny);
        // Queues one seed per open run: with columns 3 to 5 and 8 to 9 open, 3 and 8 are pushed.
        // Looking no further than left..right keeps the fill from slipping through diagonal gaps.
        if (o && !inRun) pending.push_back(ny * kWidth + nx);
        inRun = o;
      }
    }
  }
}

}  // namespace platform
