/*
 * Keeps the comets and asteroids in one dense table: body n owns entry n, from 1 to minorCount, in
 * the parallel arrays of state, elements and spaceView, and number 0 stands for no body. Adding
 * appends at the end; removal slides the survivors down and clears the entries left over. A body's
 * number can therefore change at a removal and should not be held across one. A new per-body array
 * has to join both the move and the clearing.
 */
#include "spaceview/minor_list.h"

#include <cctype>
#include <cstring>

#include "astro/elements.h"
#include "sim/pace.h"
#include "spaceview/space_view.h"

namespace {

// Text longer than N is cut. With N = 12, a name of 15 characters keeps its first 12, and
// FindMinorBody then matches those 12, not the full text.
template <int N>
void SetName(PString<N>& s, std::string_view text) {
  s = PString<N>{};
  const std::size_t n = text.size() < static_cast<std::size_t>(N) ? text.size() : N;
  s.length = static_cast<uint8_t>(n);
  std::memcpy(s.chars.data(), text.data(), n);
}

}  // namespace

int AddMinorBody(const MinorElementRecord& record, std::string_view name, std::string_view altName, bool comet,
                 const MinorOrbit& orbit) {
  SimulationState& s = state;
  // Tested before any write, so a full table stays as it was.
  if (s.minorCount >= kMinorMax) return 0;
  const int n = s.minorCount + 1;
  s.minorElements[n] = record;
  s.isComet[n] = comet;
  s.minorOn[n] = true;
  SetName(s.minorName[n], name);
  SetName(s.minorAltName[n], altName.empty() ? name : altName);
  s.minorOrbit[n] = orbit;
  s.minorCollisionJd[n] = 0.0;
  s.minorCollisionPlanet[n] = 0;
  s.minorCount = static_cast<uint8_t>(n);
  // Runs after the elements, the orbit and the raised count are in place.
  PlaceMinorBodyAtDate(n);
  spaceView.minorScreenX[n] = spaceView.minorScreenY[n] = spaceView.minorPrevScreenX[n] = spaceView.minorPrevScreenY[n] = 0;
  spaceView.dotUnderColour[n] = 0;
  return n;
}

// With duplicate names the lowest number wins.
int FindMinorBody(std::string_view name) {
  for (int i = 1; i <= state.minorCount && i <= kMinorMax; ++i) {
    const PString<12>& p = state.minorName[i];
    if (p.length != name.size()) continue;
    bool same = true;
    // The casts matter: toupper is undefined for negative char values.
    for (std::size_t k = 0; k < name.size() && same; ++k)
      same = std::toupper(static_cast<unsigned char>(p.chars[k])) == std::toupper(static_cast<unsigned char>(name[k]));
    if (same) return i;
  }
  return 0;
}

void RemoveMinorBodies(const bool keep[kMinorMax + 1]) {
  SimulationState& s = state;
  const int n = s.minorCount <= kMinorMax ? s.minorCount : kMinorMax;
  int to = 0;
  uint8_t attached = 0, grazer = 0;
  // Compacts in place: to never passes from, so no entry is overwritten before it is read. Keeping
  // 1, 3 and 4 of four moves 3 to 2 and 4 to 3, then clears 4.
  for (int from = 1; from <= n; ++from) {
    if (!keep[from]) continue;
    ++to;
    // The two references follow their bodies to the new numbers, and become 0 if the body is
    // removed.
    if (s.attachedBody == from) attached = static_cast<uint8_t>(to);
    if (s.sunGrazer == from) grazer = static_cast<uint8_t>(to);
    if (to == from) continue;
    s.minorX[to] = s.minorX[from];
    s.minorY[to] = s.minorY[from];
    s.minorZ[to] = s.minorZ[from];
    s.minorVX[to] = s.minorVX[from];
    s.minorVY[to] = s.minorVY[from];
    s.minorVZ[to] = s.minorVZ[from];
    s.minorOn[to] = s.minorOn[from];
    s.minorLastR2[to] = s.minorLastR2[from];
    s.minorPrevR2[to] = s.minorPrevR2[from];
    s.minorElements[to] = s.minorElements[from];
    s.isComet[to] = s.isComet[from];
    s.minorName[to] = s.minorName[from];
    s.minorAltName[to] = s.minorAltName[from];
    s.minorOrbit[to] = s.minorOrbit[from];
    s.minorCollisionJd[to] = s.minorCollisionJd[from];
    s.minorCollisionPlanet[to] = s.minorCollisionPlanet[from];
    elements.minorTrueAnomaly[to] = elements.minorTrueAnomaly[from];
    spaceView.minorScreenX[to] = spaceView.minorScreenX[from];
    spaceView.minorScreenY[to] = spaceView.minorScreenY[from];
    spaceView.minorPrevScreenX[to] = spaceView.minorPrevScreenX[from];
    spaceView.minorPrevScreenY[to] = spaceView.minorPrevScreenY[from];
    spaceView.dotUnderColour[to] = spaceView.dotUnderColour[from];
  }
  // The freed places are emptied so that nothing stale can come back.
  for (int i = to + 1; i <= n; ++i) {
    s.minorX[i] = s.minorY[i] = s.minorZ[i] = s.minorVX[i] = s.minorVY[i] = s.minorVZ[i] = 0.0;
    s.minorOn[i] = false;
    s.minorLastR2[i] = s.minorPrevR2[i] = 0.0f;
    s.minorElements[i] = MinorElementRecord{};
    s.isComet[i] = false;
    s.minorName[i] = PString<12>{};
    s.minorAltName[i] = PString<12>{};
    s.minorOrbit[i] = MinorOrbit{};
    s.minorCollisionJd[i] = 0.0;
    s.minorCollisionPlanet[i] = 0;
    elements.minorTrueAnomaly[i] = 0.0f;
    spaceView.minorScreenX[i] = spaceView.minorScreenY[i] = spaceView.minorPrevScreenX[i] = spaceView.minorPrevScreenY[i] = 0;
    spaceView.dotUnderColour[i] = 0;
  }
  s.minorCount = static_cast<uint8_t>(to);
  s.attachedBody = attached;
  s.sunGrazer = grazer;
}
