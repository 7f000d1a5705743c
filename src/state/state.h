// The simulation's global state: one record, one instance, alive for the whole run.
// Units: length 10^6 km, mass 10^24 kg, time step 100 hours (one day = 0.24),
// velocity in length units per step. Positions heliocentric, ecliptic of date.
#pragma once

#include <array>
#include <cstdint>

constexpr int kPlanetCount = 9;      // planets 1..9
constexpr int kSatelliteMax = 20;    // satellites 1..20, 0 = the Moon in the sky views
constexpr int kMinorMax = 20;        // comets and asteroids 1..20

constexpr double kUnitsPerAu = 149.59787;  // 10^6 km per astronomical unit

// Planets used by name (planet indices 1..9).
constexpr int kMercury = 1, kVenus = 2, kEarth = 3, kMars = 4, kJupiter = 5, kSaturn = 6;

// The view modes of viewMode.
constexpr uint8_t kSpaceView = 1;      // the solar system from outside
constexpr uint8_t kEarthView = 2;      // the sky from the Earth
constexpr uint8_t kSpaceTracking = 3;  // tracking an object in space
constexpr uint8_t kEarthTracking = 4;  // tracking an object from the Earth
constexpr uint8_t kGlobeView = 5;      // the globe

// Codes of trackedObject beyond the planets 1..9.
constexpr uint8_t kTrackedMoon = 10, kTrackedSun = 11;

// Orbit of a comet or asteroid as loaded: 32 bytes of little-endian singles.
struct MinorElementRecord {
  float qOrA;          // comet: perihelion distance q; asteroid: semi-major axis a (au)
  float e;             // eccentricity
  float i;             // inclination, degrees
  float node;          // longitude of the ascending node, degrees
  float peri;          // argument of perihelion, degrees
  float perihelionA;   // time of perihelion: first part
  float perihelionB;   // second part; the sum is a date number or a Julian day
  float magnitudeH;    // asteroid: absolute magnitude (G = 0.25); comet: unused
};
static_assert(sizeof(MinorElementRecord) == 32);

// The same orbit in double as an element line gives it, with the Julian day (TT) the elements
// osculate at (0 = none: taken as osculating at the date of use).
struct MinorOrbit {
  double qOrA = 0.0, e = 0.0, i = 0.0, node = 0.0, peri = 0.0;
  double perihelion = 0.0;  // time of perihelion, a Julian day (TT)
  double epoch = 0.0;
};

// A length-prefixed string of capacity N, stored in full.
template <int N>
struct PString {
  uint8_t length = 0;
  std::array<char, N> chars{};
};

struct SimulationState {
  // Positions in 10^6 km. Velocities in 10^6 km per step of previousStepSize, staggered for the
  // kick-drift step (sim/integration.h): those of planets and minor bodies lag their positions
  // by a quarter step for the Sun's pull and half a step for pulls kicked once a step, those of
  // satellites by half a step. A resume file keeps them as they are, with previousStepSize.
  // Planet state, index 1..9 (0 unused).
  double planetX[10]{}, planetY[10]{}, planetZ[10]{};
  double planetVX[10]{}, planetVY[10]{}, planetVZ[10]{};
  bool planetOn[10]{};

  // Satellites of the selected planet relative to it; 0 = the Moon in the sky views.
  double satX[21]{}, satY[21]{}, satZ[21]{};
  double satVX[21]{}, satVY[21]{}, satVZ[21]{};
  bool satOn[21]{};
  float satMass[21]{};  // 10^24 kg; 0 exerts no pull on the other satellites

  // Comets and asteroids, index 1..20.
  double minorX[21]{}, minorY[21]{}, minorZ[21]{};
  double minorVX[21]{}, minorVY[21]{}, minorVZ[21]{};
  bool minorOn[21]{};
  uint8_t minorCount = 0;
  float minorLastR2[21]{};  // squared Sun distance at the last step in which it changed
  float minorPrevR2[21]{};  // the value minorLastR2 had before that
  uint8_t sunGrazer = 0;    // minor body closer than 1.2 to the Sun at the last step
  MinorElementRecord minorElements[21]{};
  bool isComet[21]{};
  PString<12> minorName[21]{};
  PString<12> minorAltName[21]{};
  // The elements as read, in double, with their epoch: a body with an epoch is carried from it
  // to the date it is taken in at. Not in resume files, which hold states.
  MinorOrbit minorOrbit[21]{};
  // When and where a body struck a planet: the instant (Julian day, UT) and the planet; 0 = none.
  double minorCollisionJd[21]{};
  uint8_t minorCollisionPlanet[21]{};

  // Clock and pace.
  int16_t intervalIndex = 7;         // -18..18; sign = direction of time, 0 = real time
  float stepSize = 1.0f;             // signed step, 100 hours
  float previousStepSize = 1.0f;     // step to which all velocities are scaled
  double gravityFactor = 0.0;        // 0.06672 * (0.36 * stepSize)^2
  double sunPull = 0.0;              // gravityFactor * mass of the Sun / r^3 at the satellites' planet
  int32_t timeTicks = 0;
  int32_t ticksPerDay = 0;
  int32_t dayOfYear = 0;
  double dayFraction = 0.0;
  int16_t timeTicInterval = 0;       // days between time tics, 0 = off
  int32_t ticPhase = 0;
  bool ticDue = false;
  int16_t maxSubSteps = 50;
  uint8_t hourlyPaceLimit = 13;

  // Calendar.
  int32_t baseYear = 1991;           // the year the user last entered
  int16_t yearOffset = 0;            // whole years stepped since
  uint16_t month = 1;
  uint16_t day = 1;
  int16_t siteLatitude = 510;        // tenths of a degree, north positive
  int16_t siteLongitude = 0;         // tenths of a degree, east positive
  int8_t daylightSaving = 0;         // hours
  uint8_t applyDeltaT = 1;
  int16_t monthStart[14]{};          // 1..13: days before each month; 13 = length of the year

  // View and run flags.
  uint8_t viewMode = 1;              // 1 Space, 2 Earth, 3 tracking in space, 4 tracking from Earth, 5 globe
  bool skyMode = false;
  bool planetMode = false;
  bool globeMode = false;
  uint8_t selectedPlanet = 0;
  uint8_t attachedBody = 0;
  bool keepEclipticFrame = false;
  uint8_t trackedObject = 0;         // 1..9 planet, 10 Moon, 11 Sun
  uint8_t homePlanet = kEarth;
  float fieldScale = 64.0f;
  // Degrees. Outside the sky modes the view pair equals the centre pair: the space view's
  // elevation of the viewer (10) and rotation about the ecliptic pole (270).
  float viewLat = 10.0f, viewLon = 270.0f;
  float centreLat = 10.0f, centreLon = 270.0f;
  double sinCentreLon = 0, cosCentreLon = 0, sinCentreLat = 0, cosCentreLat = 0;
  int32_t magnification = 2;
  uint8_t firstOrbitPlanet = 1;
  bool threeDOrbits = false;
  bool simulationHeld = false;
  bool paused = false;
  bool bodiesStale = false;
  bool scriptLoaded = false;
  bool scriptStepRunning = false;
  uint8_t commandKey = 0;            // the current command letter
};

extern SimulationState state;

// Constant tables, index as the system numbers its bodies.
constexpr float bodyMass[10] = {1989095.0f, 0.330217f, 4.86899f, 6.04771f, 0.641911f,
                                1899.17f,   568.639f,  86.6331f, 102.475f, 0.01347f};
constexpr float bodyRadius[10] = {0.0f,   0.002439f, 0.006052f, 0.006378f, 0.003393f,
                                  0.071398f, 0.061f, 0.0254f,   0.0243f,   0.00151f};
constexpr uint8_t satelliteCount[10] = {0, 0, 0, 1, 2, 16, 18, 15, 8, 1};
constexpr uint8_t paceLimitOfPlanet[10] = {0, 12, 13, 12, 9, 14, 14, 12, 12, 11};
constexpr float siderealDayHours[10] = {0.0f,   1407.51f, -5832.24f, 23.9345f, 24.623f,
                                        9.928f, 10.66f,   -17.3f,    16.11f,   -153.29f};

// The defaults of a fresh run.
void ResetSimulationState();

// What a view mode implies for the renderers: the sky seen from a planet, a view centred on a
// planet (tracking the Moon or the Sun centres none), the globe.
struct ViewModeFlags {
  bool sky = false, planet = false, globe = false;
};
ViewModeFlags ModeFlagsOf(uint8_t viewMode, uint8_t trackedObject);
// The three flags of s set for entering viewMode with its tracked object.
void SetModeFlags(uint8_t viewMode, SimulationState& s = state);
