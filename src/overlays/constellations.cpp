/*
 * Projects constellation names and figures, stored as packed ecliptic coordinates, onto the sky
 * sphere of the current view. DrawConstellations works out the precession, pan and field limits
 * once, then tests each record by latitude and by direction. A survivor goes to DrawName and, in
 * mode 0, to DrawFigure; both rely on positions from FigurePoint, so names and lines stay in
 * register. The grid tables shared with other overlays are cleared here at start-up.
 */
#include "overlays/constellations.h"

#include <cmath>
#include <cstring>

#include "astro/sidereal.h"
#include "state/state.h"
#include "data/constellations.h"
#include "overlays/celestial_grid.h"
#include "overlays/sky_labels.h"
#include "platform/graphics.h"
#include "state/angles.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"

namespace {

constexpr double kSkySphere = 39552.0;
constexpr double kTwoPi = 6.283185307179586;

long Nint(double x) { return std::lrint(x); }

// The % operator keeps the sign of v, so -30 % 360 is -30; adding m gives 330, a valid index into
// the trigonometric tables.
int PositiveMod(long v, int m) {
  const long r = v % m;
  return static_cast<int>(r < 0 ? r + m : r);
}

int Clip16(long v) { return v > 30000 ? 30000 : (v < -30000 ? -30000 : static_cast<int>(v)); }

struct FigureFrame {
  double thetaR;  // precession minus the centre longitude, radians
  double s;       // -1 while the view is inverted
};

// Screen point of a direction at ecliptic longitude/latitude (radians, J2000).
void FigurePoint(const FigureFrame& f, double lambda, double beta, long& x, long& y) {
  const double rho = std::cos(beta) * kSkySphere;
  const double a = lambda + f.thetaR;
  x = Nint(projection.projCentreX + f.s * rho / state.fieldScale * std::sin(a));
  y = Nint(projection.projCentreY + f.s * (rho / projection.verticalScale * state.sinCentreLat * std::cos(a) -
                                kSkySphere / projection.verticalScale * std::sin(beta) * state.cosCentreLat));
}

void DrawName(int k, long x, long y) {
  const char* name = constellationNames[k];
  const char* space = std::strchr(name, ' ');
  // The test uses the lowest row the name needs: y + 5 for one line, y + 10 for two. A name that
  // fails is left out whole.
  if (!AboveBar(Clip16(x), Clip16(y + 5 + (space ? 5 : 0)))) return;
  if (!space) {
    platform::OutTextXY(Clip16(x), Clip16(y), name);
    return;
  }
  char first[20];
  // Only the first space splits the name. The first part is cut to 19 characters to leave room for
  // the terminator; later spaces stay in the second line.
  const size_t n = std::min<size_t>(space - name, sizeof first - 1);
  std::memcpy(first, name, n);
  first[n] = '\0';
  platform::OutTextXY(Clip16(x), Clip16(y - 6), first);
  platform::OutTextXY(Clip16(x + 8), Clip16(y + 6), space + 1);
}

void DrawFigure(const FigureFrame& f, int k) {
  // The next record's firstPoint ends the range, so the table needs an entry 89 to close figure
  // 88.
  for (int n = constellationTable[k].firstPoint; n < constellationTable[k + 1].firstPoint; ++n) {
    const FigurePointRecord& p = figurePoints[n];
    long x, y;
    // Longitude maps 65535 to a full turn and latitude maps 65536 to half a turn, so a latitude of
    // 16384 is 45 degrees.
    FigurePoint(f, p.lon * kTwoPi / 65535.0, p.lat * 3.141592653589793 / 65536.0, x, y);
    switch (p.pen & 3) {
      case 0:
        platform::MoveTo(Clip16(x), Clip16(y));
        break;
      case 2:
        platform::SetLineStyle(platform::kDashedLine, 0, platform::kNormalWidth);
        platform::LineTo(Clip16(x), Clip16(y));
        platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
        break;
      default:
        platform::LineTo(Clip16(x), Clip16(y));
        break;
    }
  }
}

}  // namespace

// Start-up of the sky overlays: empty grid tables until the first PrepareGridTables (the
// constellation data are constant).
void InitSkyOverlays() {
  for (auto& row : grids.gridLonTable)
    for (float& v : row) v = 0.0f;
  for (auto& row : grids.gridLatTable)
    for (float& v : row) v = 0.0f;
}

// Mode 2 erases by writing the names again in colour 0, which works only while the view and the
// blocked areas are the same as when they were drawn.
void DrawConstellations(int mode) {
  screenLayer.fullScreenClip = true;
  SetViewArea(false);
  platform::SetTextJustify(platform::kLeftText, platform::kMiddleText);
  platform::SetUserCharSize(1, 1, 4, 3);
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, platform::kUserCharSize);
  // The matrix is built with the 3-D orbit flag off, and the user's setting is put back at once.
  const bool threeD = state.threeDOrbits;
  state.threeDOrbits = false;
  BuildSpaceMatrix(1.0);
  state.threeDOrbits = threeD;
  platform::SetColour(mode == 0 ? 1 : (mode == 1 ? 3 - screenLayer.hotLetterDrop : 0));

  const double theta = PrecessionSinceJ2000();
  const int m = static_cast<int>(Nint(std::min<double>(8, std::max<int32_t>(1, state.magnification))));
  // The pan becomes degrees at 60 / m per 320 pixels: at m = 2, a shift of 160 pixels gives 15.
  // Precession is added to it.
  const long lonShift =
      Nint(Nint(60.0 / m * (screenLayer.screenCentreX - projection.projCentreX) / 320.0) + theta);
  const FigureFrame frame{(theta - state.centreLon) / kDegPerRad, projection.invertView ? -1.0 : 1.0};

  const long dy = std::abs(Nint(160.0 / m * (screenLayer.screenCentreY - projection.projCentreY) / screenLayer.screenHeight));
  const double widen = 20.0 * std::fabs(state.sinCentreLat);
  // The band is in the records' units, 32767 for 90 degrees. With no pan, no widening and a centre
  // latitude of 0, m = 4 allows 20 degrees, or 7282.
  const long latTop =
      Nint(std::min(90.0, -state.centreLat * 1.0 + Nint((40 - dy + widen) * 2 / m + 0.5)) * 32767 / 90);
  const long latBottom =
      Nint(std::max(-90.0, -state.centreLat * 1.0 - Nint((40 + dy + widen) * 2 / m + 0.5)) * 32767 / 90);
  const double c = std::cos(state.fieldScale / kDegPerRad);
  // Squaring makes the limit zero or negative, and the cap holds it at -4055.04 or above; a
  // fieldScale of 60 gives -1024.
  const double cosLimit = -std::min(0.99, c * c) * 4096.0;

  for (int k = 1; k <= 88; ++k) {
    const ConstellationRecord& rec = constellationTable[k];
    if (!(latBottom < rec.lat && rec.lat < latTop)) continue;
    const double lambda = rec.lon * 360.0 / 65535.0;
    const double beta = rec.lat * 90.0 / 32768.0;
    // Far dates and large pans make the shifted longitude negative.
    const int a = PositiveMod(Nint(360 + lambda + lonShift), 360);
    // Adding 360 turns a southern latitude into a table index: -10 becomes 350.
    const int b = PositiveMod(Nint(360 + beta), 360);
    const double d = projection.cosTable[a] * state.cosCentreLon + projection.sinTable[a] * state.sinCentreLon +
                     projection.sinTable[b] * state.sinCentreLat;
    if (!(d < cosLimit)) continue;
    long x, y;
    // The longitude goes in without lonShift, because the frame already carries the precession and
    // the centre longitude.
    FigurePoint(frame, lambda / kDegPerRad, beta / kDegPerRad, x, y);
    // The Label command's names keep off the globe, as the star labels do.
    if (mode == 0 || !SkyLabelBlocked(Clip16(x), Clip16(y))) DrawName(k, x, y);
    if (mode == 0) DrawFigure(frame, k);
  }

  platform::SetUserCharSize(1, 1, 1, 1);
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4);
}
