#include "core/state_dump.h"

#include <cinttypes>
#include <type_traits>

#include "state/state.h"
#include "platform/replay.h"
#include "platform/sound.h"

namespace {

void Put(std::FILE* out, const char* name, bool v) { std::fprintf(out, "%s=%d\n", name, v ? 1 : 0); }
void Put(std::FILE* out, const char* name, int v) { std::fprintf(out, "%s=%d\n", name, v); }
void Put(std::FILE* out, const char* name, float v) { std::fprintf(out, "%s=%.9g\n", name, static_cast<double>(v)); }
void Put(std::FILE* out, const char* name, double v) { std::fprintf(out, "%s=%.17g\n", name, v); }

template <typename T>
void PutAt(std::FILE* out, const char* name, int i, T v) {
  char indexed[48];
  std::snprintf(indexed, sizeof indexed, "%s[%d]", name, i);
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
    Put(out, indexed, v);
  } else {
    Put(out, indexed, static_cast<int>(v));
  }
}

template <int N>
void PutText(std::FILE* out, const char* name, int i, const PString<N>& text) {
  const int length = text.length <= N ? text.length : N;
  std::fprintf(out, "%s[%d]=%.*s\n", name, i, length, text.chars.data());
}

}  // namespace

void WriteStateDump(std::FILE* out) {
  const SimulationState& s = state;
#define SCALAR(field) Put(out, #field, s.field)
#define SCALAR_INT(field) Put(out, #field, static_cast<int>(s.field))
  // Clock and pace.
  SCALAR_INT(intervalIndex);
  SCALAR(stepSize);
  SCALAR(previousStepSize);
  SCALAR(gravityFactor);
  SCALAR(sunPull);
  SCALAR_INT(timeTicks);
  SCALAR_INT(ticksPerDay);
  SCALAR_INT(dayOfYear);
  SCALAR(dayFraction);
  SCALAR_INT(timeTicInterval);
  SCALAR_INT(ticPhase);
  SCALAR(ticDue);
  SCALAR_INT(maxSubSteps);
  SCALAR_INT(hourlyPaceLimit);
  // Calendar.
  SCALAR_INT(baseYear);
  SCALAR_INT(yearOffset);
  SCALAR_INT(month);
  SCALAR_INT(day);
  SCALAR_INT(siteLatitude);
  SCALAR_INT(siteLongitude);
  SCALAR_INT(daylightSaving);
  SCALAR_INT(applyDeltaT);
  // View and run flags.
  SCALAR_INT(viewMode);
  SCALAR(skyMode);
  SCALAR(planetMode);
  SCALAR(globeMode);
  SCALAR_INT(selectedPlanet);
  SCALAR_INT(attachedBody);
  SCALAR(keepEclipticFrame);
  SCALAR_INT(trackedObject);
  SCALAR_INT(homePlanet);
  SCALAR(fieldScale);
  SCALAR(viewLat);
  SCALAR(viewLon);
  SCALAR(centreLat);
  SCALAR(centreLon);
  SCALAR_INT(magnification);
  SCALAR_INT(firstOrbitPlanet);
  SCALAR(threeDOrbits);
  SCALAR(simulationHeld);
  SCALAR(paused);
  SCALAR(bodiesStale);
  SCALAR(scriptLoaded);
  SCALAR(scriptStepRunning);
  SCALAR_INT(commandKey);
  SCALAR_INT(minorCount);
  SCALAR_INT(sunGrazer);
#undef SCALAR
#undef SCALAR_INT

  for (int m = 1; m <= 13; ++m) PutAt(out, "monthStart", m, s.monthStart[m]);

#define ARRAY(field, first, last) \
  for (int i = first; i <= last; ++i) PutAt(out, #field, i, s.field[i])
  ARRAY(planetX, 1, kPlanetCount);
  ARRAY(planetY, 1, kPlanetCount);
  ARRAY(planetZ, 1, kPlanetCount);
  ARRAY(planetVX, 1, kPlanetCount);
  ARRAY(planetVY, 1, kPlanetCount);
  ARRAY(planetVZ, 1, kPlanetCount);
  ARRAY(planetOn, 1, kPlanetCount);
  ARRAY(satX, 0, kSatelliteMax);
  ARRAY(satY, 0, kSatelliteMax);
  ARRAY(satZ, 0, kSatelliteMax);
  ARRAY(satVX, 0, kSatelliteMax);
  ARRAY(satVY, 0, kSatelliteMax);
  ARRAY(satVZ, 0, kSatelliteMax);
  ARRAY(satOn, 1, kSatelliteMax);
  ARRAY(satMass, 1, kSatelliteMax);
  ARRAY(minorX, 1, kMinorMax);
  ARRAY(minorY, 1, kMinorMax);
  ARRAY(minorZ, 1, kMinorMax);
  ARRAY(minorVX, 1, kMinorMax);
  ARRAY(minorVY, 1, kMinorMax);
  ARRAY(minorVZ, 1, kMinorMax);
  ARRAY(minorOn, 1, kMinorMax);
  ARRAY(minorLastR2, 1, kMinorMax);
  ARRAY(minorPrevR2, 1, kMinorMax);
  ARRAY(isComet, 1, kMinorMax);
  ARRAY(minorCollisionJd, 1, kMinorMax);
  ARRAY(minorCollisionPlanet, 1, kMinorMax);
#undef ARRAY
  for (int i = 1; i <= kMinorMax; ++i) {
    const MinorElementRecord& e = s.minorElements[i];
    std::fprintf(out, "minorElements[%d]=%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", i, e.qOrA, e.e, e.i,
                 e.node, e.peri, e.perihelionA, e.perihelionB, e.magnitudeH);
  }
  for (int i = 1; i <= kMinorMax; ++i) PutAt(out, "minorEpoch", i, s.minorOrbit[i].epoch);
  for (int i = 1; i <= kMinorMax; ++i) PutText(out, "minorName", i, s.minorName[i]);
  for (int i = 1; i <= kMinorMax; ++i) PutText(out, "minorAltName", i, s.minorAltName[i]);
  // The speaker, for replays that check a warning tone.
  Put(out, "lastToneHz", platform::LastToneFrequency());
  Put(out, "toneCount", platform::ToneCount());
}

void RegisterStateDump() {
  platform::SetStateWriter(WriteStateDump);
}
