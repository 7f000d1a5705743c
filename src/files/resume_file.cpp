/*
 * Saves the running simulation as a byte image and brings it back. EncodeResume writes the fields
 * in a fixed order and Decode reads them in the same order, so a change to one needs the same
 * change in the other and in ResumeFileLength. Decode fills a staging copy, checks it, and changes
 * the live state, projection, date line and trails only when asked to apply. Saving and converting
 * pass their image through the same checks before a file is written. Reading or editing a
 * description touches the header alone.
 */
#include "files/resume_file.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "astro/calendar.h"
#include "astro/civil_calendar.h"
#include "platform/files.h"
#include "screen/date_line.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/text_output.h"
#include "sim/integration.h"
#include "sim/pace.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"
#include "state/state.h"

ResumeFile resumeFile;

namespace {

constexpr float kStoredAspect = 1.366f;  // files hold the 480-line screen's coordinate

// Little-endian writer and reader of the file image.
struct Writer {
  std::vector<uint8_t> bytes;
  void Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  template <typename T>
  void Put(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));  // the machine is little-endian, like the file
    Raw(b, sizeof(T));
  }
  // Takes capacity + 1 bytes whatever the text: "abc" with capacity 6 becomes 3, a, b, c, 0, 0, 0.
  // Longer text is cut. The fixed size is what lets later fields sit at known offsets.
  void Text(std::string_view s, int capacity) {
    const std::size_t n = s.size() < static_cast<std::size_t>(capacity) ? s.size() : capacity;
    Put<uint8_t>(static_cast<uint8_t>(n));
    Raw(s.data(), n);
    for (std::size_t i = n; i < static_cast<std::size_t>(capacity); ++i) Put<uint8_t>(0);
  }
};

struct Reader {
  const uint8_t* data;
  std::size_t size, at = 0;
  template <typename T>
  T Get() {
    T v{};
    // A read past the end gives zero and still moves on. Decode compares the exact length first,
    // so its reads stay inside the data.
    if (at + sizeof(T) <= size) std::memcpy(&v, data + at, sizeof(T));
    at += sizeof(T);
    return v;
  }
  // A length-prefixed string of the capacity; false when its length byte exceeds it.
  bool Text(int capacity, std::string& out) {
    const uint8_t n = Get<uint8_t>();
    out.clear();
    // Reads the full capacity even for a short string, so that the next field starts at the right
    // byte.
    for (int i = 0; i < capacity; ++i) {
      const char c = static_cast<char>(Get<uint8_t>());
      if (i < n) out.push_back(c);
    }
    return n <= capacity;
  }
};

template <int N>
void PutName(Writer& w, const PString<N>& s) {
  w.Text(std::string_view(s.chars.data(), s.length <= N ? s.length : N), N);
}

template <int N>
void SetName(PString<N>& s, const std::string& text) {
  // Clearing first removes the rest of a longer old name. The copy below has no length test of its
  // own: the text must fit in N characters, and Decode passes at most 12.
  s = PString<N>{};
  s.length = static_cast<uint8_t>(text.size());
  std::memcpy(s.chars.data(), text.data(), text.size());
}

bool Finite(double v) { return std::isfinite(v); }

// Each group of six arrays: x, y, z, vx, vy, vz of bodies first..first+count-1.
void PutVectors(Writer& w, const double* const arrays[6], int first, int count) {
  // Array by array, not body by body: the x of each body, then each y, and so on. GetVectors
  // relies on the same order.
  for (int a = 0; a < 6; ++a)
    for (int k = first; k < first + count; ++k) w.Put<double>(arrays[a][k]);
}

bool GetVectors(Reader& r, double* const arrays[6], int first, int count) {
  bool ok = true;
  for (int a = 0; a < 6; ++a)
    for (int k = first; k < first + count; ++k) {
      const double v = r.Get<double>();
      // A bad number does not end the loop, so the reader still stands behind the whole group
      // afterwards.
      ok = ok && Finite(v);
      if (arrays) arrays[a][k] = v;
    }
  return ok;
}

bool Flag(uint8_t b) { return b <= 1; }

double Length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// Bounds of the bodies' states, far outside any state a run reaches, so that a damaged file
// cannot start a run that overflows. Positions in 10^6 km; speeds per step, from the Sun's
// escape speed v(r) at the body's distance for the step the file states.
constexpr double kPlanetNearest = 10, kPlanetFarthest = 20000;     // Mercury 46 .. Pluto 7400
constexpr double kMinorNearest = 0.1, kMinorFarthest = 1e8;        // inside the Sun .. 6e5 au
constexpr double kSatelliteFarthest = 1000, kSatelliteNearest = 1e-4;  // 100 km from the centre

// Whether every state vector of the staged file lies within those bounds: a planet or a comet
// or asteroid moves at most 3 v(r) (bound orbits move below v(r)) plus v(1) (a planet's pull
// adds less), a satellite relative to its planet at most v(1); an unused satellite vector is 0.
bool PlausibleVectors(const SimulationState& s, int n, int S) {
  // The gravity factor belongs to the step the file states, so the escape speeds come out in the
  // same unit as the stored velocities.
  const double mu = static_cast<double>(GravityFactorOf(s.previousStepSize)) * bodyMass[0];
  auto escape = [mu](double r) { return std::sqrt(2.0 * mu / r); };
  auto fits = [&](double r, double v, double nearest, double farthest) {
    // The distance is tested first, so escape(r) is not reached with r = 0. At r = 100 the escape
    // speed is a tenth of escape(1.0), which makes the limit 3 * 0.1 + 1 = 1.3 times escape(1.0).
    return r >= nearest && r <= farthest && v <= 3.0 * escape(r) + escape(1.0);
  };
  for (int k = 1; k <= kPlanetCount; ++k)
    if (!fits(Length(s.planetX[k], s.planetY[k], s.planetZ[k]), Length(s.planetVX[k], s.planetVY[k], s.planetVZ[k]),
              kPlanetNearest, kPlanetFarthest))
      return false;
  for (int k = 1; k <= n; ++k)
    if (!fits(Length(s.minorX[k], s.minorY[k], s.minorZ[k]), Length(s.minorVX[k], s.minorVY[k], s.minorVZ[k]),
              kMinorNearest, kMinorFarthest))
      return false;
  // The satellite arrays are stored from index 0, unlike the planets and minor bodies, which start
  // at 1. An all-zero position skips the distance test, but its velocity is still bounded.
  for (int k = 0; k < S; ++k) {
    const double r = Length(s.satX[k], s.satY[k], s.satZ[k]);
    const bool unused = s.satX[k] == 0 && s.satY[k] == 0 && s.satZ[k] == 0;
    if ((!unused && (r < kSatelliteNearest || r > kSatelliteFarthest)) ||
        Length(s.satVX[k], s.satVY[k], s.satVZ[k]) > escape(1.0))
      return false;
  }
  return true;
}

// Whether dayOfYear counts the date's day (month and day valid): the counter holds the next
// day boundary in the present direction, within two days of the day shown (a reversal moves
// it by two, the calendar's end by one more).
bool ConsistentDayOfYear(const SimulationState& s, int64_t year) {
  // SetYearTable fills the live month table. It is saved here and put back below, so that a check
  // alone leaves the running simulation's table as it was.
  int16_t saved[14];
  std::memcpy(saved, state.monthStart, sizeof saved);
  SetYearTable(static_cast<int16_t>(year));
  const int dayIndex = state.monthStart[s.month] + s.day - 1;
  std::memcpy(state.monthStart, saved, sizeof saved);
  // With a dayIndex of 59, the values 57 to 61 pass.
  return s.dayOfYear >= dayIndex - 2 && s.dayOfYear <= dayIndex + 2;
}

// Everything in the file besides the header, decoded into a staging copy. With apply false
// only the checks run.
bool Decode(const uint8_t* data, std::size_t size, bool apply, std::string& error) {
  auto refuse = [&error](const char* why) {
    error = why;
    return false;
  };
  if (size == 0) return refuse("empty file");
  // The three bytes after the header are the counts read below at offsets 48 to 50, so the length
  // must be known to cover them first.
  if (size < static_cast<std::size_t>(kResumeHeaderBytes + 3)) return refuse("file too short");
  // Byte 0 is the length of the signature, bytes 1 to 6 its text, byte 7 the length of the
  // description, and bytes 8 to 47 the description with its padding.
  if (data[0] != 6 || std::memcmp(data + 1, kResumeSignature, 6) != 0) return refuse("not a Lum2.0 resume file");
  if (data[7] > kResumeDescriptionMax) return refuse("bad description");
  const int n = data[48], planet = data[49], attached = data[50];
  if (n > kMinorMax) return refuse("too many comets and asteroids");
  if (planet > kPlanetCount) return refuse("bad planet number");
  // The attached body is the number of one of the n comets and asteroids, 0 for none, and it needs
  // a planet to be attached to.
  if (attached > n || (attached != 0 && planet == 0)) return refuse("bad attached body");
  const int S = ResumeSatelliteVectors(planet, attached != 0);
  // The vectors use indices 0 to S - 1, so the highest index is what must fit the satellite
  // arrays.
  if (S - 1 > kSatelliteMax) return refuse("too many satellites");
  // The three counts fix the length completely. Testing for equality here means that the reads
  // below can neither run short nor leave bytes over.
  const std::size_t expected = ResumeFileLength(n, planet, attached != 0);
  if (size < expected) return refuse("file too short");
  if (size > expected) return refuse("file too long");

  // A staging copy: the live state is touched only once every check has passed.
  static SimulationState staged;
  // Starting from the live state keeps the values of fields that the file does not hold. The copy
  // is static and so shared by all calls: Decode must not run twice at the same time.
  staged = state;
  SimulationState& s = staged;
  Reader r{data, size, 51};
  double* planets[6] = {s.planetX, s.planetY, s.planetZ, s.planetVX, s.planetVY, s.planetVZ};
  double* sats[6] = {s.satX, s.satY, s.satZ, s.satVX, s.satVY, s.satVZ};
  double* minors[6] = {s.minorX, s.minorY, s.minorZ, s.minorVX, s.minorVY, s.minorVZ};
  if (!GetVectors(r, planets, 1, kPlanetCount) || !GetVectors(r, sats, 0, S) || !GetVectors(r, minors, 1, n))
    return refuse("bad number in the state vectors");
  for (int i = 1; i <= n; ++i) {
    MinorElementRecord e{};
    // EncodeResume writes the record as raw memory, so this list must follow the order of its
    // members in MinorElementRecord.
    for (float* f : {&e.qOrA, &e.e, &e.i, &e.node, &e.peri, &e.perihelionA, &e.perihelionB, &e.magnitudeH}) {
      *f = r.Get<float>();
      if (!std::isfinite(*f)) return refuse("bad number in the orbital elements");
    }
    if (!(e.qOrA > 0.0f) || e.e < 0.0f) return refuse("bad orbital elements");
    s.minorElements[i] = e;
  }
  std::string text;
  for (int i = 1; i <= n; ++i) {
    if (!r.Text(12, text)) return refuse("bad name");
    SetName(s.minorName[i], text);
  }
  for (int i = 1; i <= n; ++i) {
    if (!r.Text(12, text)) return refuse("bad name");
    SetName(s.minorAltName[i], text);
  }
  int16_t centreX = r.Get<int16_t>(), centreY = r.Get<int16_t>();
  // Entry 0 is unused, as with the flags further down. The limits on bodies must stay at 20 or
  // below for these arrays to hold them.
  bool isComet[21]{};
  for (int i = 1; i <= kMinorMax; ++i) {
    const uint8_t b = r.Get<uint8_t>();
    if (!Flag(b)) return refuse("bad flag");
    isComet[i] = b != 0;
  }
  std::string date;
  if (!r.Text(13, date)) return refuse("bad date text");
  s.baseYear = r.Get<int32_t>();
  s.month = r.Get<uint16_t>();
  s.day = r.Get<uint16_t>();
  s.timeTicks = r.Get<int32_t>();
  s.dayOfYear = r.Get<int32_t>();
  s.yearOffset = r.Get<int16_t>();
  s.previousStepSize = r.Get<float>();
  const uint8_t planetMode = r.Get<uint8_t>();
  bool onFlags[3][21]{};
  const int counts[3] = {kMinorMax, kSatelliteMax, kPlanetCount};
  for (int g = 0; g < 3; ++g)
    for (int k = 1; k <= counts[g]; ++k) {
      const uint8_t b = r.Get<uint8_t>();
      if (!Flag(b)) return refuse("bad flag");
      onFlags[g][k] = b != 0;
    }
  const uint8_t skyMode = r.Get<uint8_t>();
  s.viewLat = r.Get<float>();
  s.viewLon = r.Get<float>();
  s.fieldScale = r.Get<float>();
  // Kept in a local because it is no part of SimulationState; the commit passes it on through a
  // hook.
  const float entryScale = r.Get<float>();
  s.intervalIndex = r.Get<int16_t>();
  r.Get<int16_t>();  // reserved
  const uint8_t skyColour = r.Get<uint8_t>();
  const uint8_t drawOrbits = r.Get<uint8_t>();
  s.trackedObject = r.Get<uint8_t>();
  s.viewMode = r.Get<uint8_t>();
  const uint8_t globeMode = r.Get<uint8_t>();
  s.siteLatitude = r.Get<int16_t>();
  s.siteLongitude = r.Get<int16_t>();

  // Added in 64 bits, because a damaged baseYear near the 32-bit limit would overflow with the
  // offset. The range test then makes the later casts to 32 and 16 bits lossless.
  const int64_t year = static_cast<int64_t>(s.baseYear) + s.yearOffset;
  if (year < -4000 || year > 10000) return refuse("bad year");
  if (!DateValid(s.month, s.day, static_cast<int32_t>(year))) return refuse("bad date");
  // Must follow DateValid, because the month is used as an index into the month table.
  if (!ConsistentDayOfYear(s, year)) return refuse("bad day of the year");
  // The velocities are scaled to a step of the pace ladder; any other value is no pace.
  bool onLadder = false;
  // An exact comparison works because the float is stored and read back bit for bit. There are 37
  // steps, -18 to 18.
  for (int16_t k = -18; k <= 18 && !onLadder; ++k) onLadder = s.previousStepSize == StepSizeOfIndex(k);
  if (!onLadder) return refuse("bad pace");
  if (s.intervalIndex < -18 || s.intervalIndex > 18) return refuse("bad pace");
  // Comes after the pace test because its speed limits are computed from previousStepSize.
  if (!PlausibleVectors(s, n, S)) return refuse("state vectors out of range");
  if (!Flag(planetMode) || !Flag(skyMode) || !Flag(drawOrbits) || !Flag(globeMode)) return refuse("bad flag");
  for (float v : {s.viewLat, s.viewLon, s.fieldScale, entryScale})
    if (!std::isfinite(v)) return refuse("bad view direction");
  if (!(s.fieldScale > 0.0f) || !(entryScale > 0.0f)) return refuse("bad field scale");
  if (skyColour > 2) return refuse("bad sky colour");
  if (s.trackedObject > 11) return refuse("bad tracked object");
  if (s.viewMode < kSpaceView || s.viewMode > kGlobeView) return refuse("bad view mode");
  if (std::abs(s.siteLatitude) > 900 || std::abs(s.siteLongitude) > 1800) return refuse("bad site");
  // Planet 0 is allowed as long as neither the stored flag nor the view mode with its tracked
  // object calls for a planet. Both arguments have passed their range tests by now.
  if ((planetMode || ModeFlagsOf(s.viewMode, s.trackedObject).planet) && planet == 0) return refuse("bad planet number");
  // The last way out before live data changes. Nothing after this point can refuse the file, so a
  // new check belongs above it.
  if (!apply) return true;

  // Commit.
  s.minorCount = static_cast<uint8_t>(n);
  s.selectedPlanet = static_cast<uint8_t>(planet);
  s.attachedBody = static_cast<uint8_t>(attached);
  for (int i = 1; i <= n; ++i) {
    // These distances are not in the file; fresh values keep those of the previous run from being
    // compared with the loaded bodies.
    s.minorPrevR2[i] = 0.0f;
    s.minorLastR2[i] = 0.01f;
  }
  // Runs over all slots, not just the n loaded ones, so that flags, orbits and collision data of
  // the previous run do not linger in the unused ones.
  for (int i = 1; i <= kMinorMax; ++i) {
    s.isComet[i] = isComet[i];
    s.minorOn[i] = onFlags[0][i];
    // A resume file holds states, not elements with their epoch.
    s.minorOrbit[i] = MinorOrbit{};
    s.minorCollisionJd[i] = 0.0;
    s.minorCollisionPlanet[i] = 0;
  }
  for (int k = 1; k <= kSatelliteMax; ++k) s.satOn[k] = onFlags[1][k];
  for (int k = 1; k <= kPlanetCount; ++k) s.planetOn[k] = onFlags[2][k];
  // The file's three flags are those of its mode: the view switch that follows derives them again.
  SetModeFlags(s.viewMode, s);
  // The file holds the view direction but no separate centre, so the view starts centred on it.
  s.centreLat = s.viewLat;
  s.centreLon = s.viewLon;
  // The loaded velocities are scaled to previousStepSize, so the run has to go on with that step.
  // ticksPerDay is derived from it and must follow.
  s.stepSize = s.previousStepSize;
  s.ticksPerDay = TicksPerDayOf(s.stepSize);
  if (s.planetMode) s.bodiesStale = false;
  state = s;
  // Has to come after the assignment: the staged copy carries the month table of the year shown
  // before loading and has just written it back.
  SetYearTable(static_cast<int16_t>(year));
  dateLine.dateText = date;
  // EncodeResume multiplied the coordinate for this display mode, so it is scaled down again here;
  // x needs no scaling.
  if (screenLayer.displayMode == 1) centreY = static_cast<int16_t>(std::nearbyint(centreY / screenLayer.pixelAspect));
  projection.projCentreX = centreX;
  projection.projCentreY = centreY;
  if (resumeFile.resumeHooks.entryScale) *resumeFile.resumeHooks.entryScale = entryScale;
  // Colour 2 becomes 1 in display mode 1; other values pass unchanged.
  screenLayer.skyColourSelector = skyColour == 2 && screenLayer.displayMode == 1 ? 1 : skyColour;
  viewSwitches.drawOrbitsOn = drawOrbits != 0;
  // The trail restarts, since its old points belong to the run that was just replaced.
  trails.trailCount = 1;
  trails.keepTrail = false;
  if (resumeFile.resumeHooks.setViewState) *resumeFile.resumeHooks.setViewState = true;
  return true;
}

}  // namespace

int ResumeSatelliteVectors(int planet, bool attached) {
  const int count = planet >= 1 && planet <= kPlanetCount ? satelliteCount[planet] : 0;
  // A planet with 2 satellites and an attached body gives 2 + 1 + 1 = 4 vectors, indices 0 to 3.
  // Without a planet or attached body, the result is 1, for index 0.
  return count + (attached ? 1 : 0) + 1;
}

std::size_t ResumeFileLength(int minorCount, int planet, bool attached) {
  // A vector is six doubles, 48 bytes. A comet or asteroid takes 48 for its vector, 32 for eight
  // floats and 13 for each of two names, 106 in all. Two of them without a planet add 48 + 212 =
  // 260 bytes to the fixed part.
  return static_cast<std::size_t>(kResumeFixedBytes + 48 * ResumeSatelliteVectors(planet, attached) + 106 * minorCount);
}

std::string ForceRsmExtension(std::string_view name) {
  // Cuts at the first dot, so "A.B.C" becomes "A.RSM". A name without a dot is kept whole, and one
  // that starts with a dot leaves just ".RSM", which SaveResumeFile refuses.
  const std::size_t dot = name.find('.');
  return std::string(name.substr(0, dot)) + ".RSM";
}

std::string ResumeNameOf(std::string_view typed) {
  const std::string text = TrimSpaces(typed);
  const std::size_t dot = text.find('.');
  const std::string base = text.substr(0, dot);
  // An empty result means the name was refused. "abc" and "abc.rsm" both give "abc.RSM", while
  // "abc." is refused because its extension is a bare dot.
  if (dot != std::string::npos && UpperText(text.substr(dot)) != ".RSM") return {};
  if (base.empty() || base.size() > 8) return {};
  for (char c : base)
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return base + ".RSM";
}

std::string OfferedDescription(const std::string& file) {
  std::string description;
  if (!ReadResumeDescription(file, description) || description.empty()) description = "resume file description";
  return description;
}

std::vector<uint8_t> EncodeResume(std::string_view description) {
  const SimulationState& s = state;
  // The counts are brought into range before anything is written, because they decide both the
  // length of the image and which array entries are read. Without a planet the attached body is
  // dropped as well, as Decode demands.
  const int n = s.minorCount <= kMinorMax ? s.minorCount : kMinorMax;
  const int planet = s.selectedPlanet <= kPlanetCount ? s.selectedPlanet : 0;
  const int attached = s.attachedBody <= n && planet != 0 ? s.attachedBody : 0;
  const int S = ResumeSatelliteVectors(planet, attached != 0);
  Writer w;
  w.Text(kResumeSignature, 6);
  w.Text(description, kResumeDescriptionMax);
  w.Put<uint8_t>(static_cast<uint8_t>(n));
  w.Put<uint8_t>(static_cast<uint8_t>(planet));
  w.Put<uint8_t>(static_cast<uint8_t>(attached));
  const double* planets[6] = {s.planetX, s.planetY, s.planetZ, s.planetVX, s.planetVY, s.planetVZ};
  const double* sats[6] = {s.satX, s.satY, s.satZ, s.satVX, s.satVY, s.satVZ};
  const double* minors[6] = {s.minorX, s.minorY, s.minorZ, s.minorVX, s.minorVY, s.minorVZ};
  PutVectors(w, planets, 1, kPlanetCount);
  PutVectors(w, sats, 0, S);
  PutVectors(w, minors, 1, n);
  // Copied as raw memory: the record must stay eight floats without padding, or the 106 bytes per
  // body in ResumeFileLength no longer hold.
  for (int i = 1; i <= n; ++i) w.Raw(&s.minorElements[i], sizeof(MinorElementRecord));
  for (int i = 1; i <= n; ++i) PutName(w, s.minorName[i]);
  for (int i = 1; i <= n; ++i) PutName(w, s.minorAltName[i]);
  w.Put<int16_t>(projection.projCentreX);
  // In display mode 1 a centre at y = 175 is stored as 175 * 1.366 = 239.05, rounded to 239.
  w.Put<int16_t>(screenLayer.displayMode == 1 ? static_cast<int16_t>(std::nearbyint(projection.projCentreY * kStoredAspect)) : projection.projCentreY);
  for (int i = 1; i <= kMinorMax; ++i) w.Put<uint8_t>(s.isComet[i]);
  w.Text(dateLine.dateText, 13);
  w.Put<int32_t>(s.baseYear);
  w.Put<uint16_t>(s.month);
  w.Put<uint16_t>(s.day);
  w.Put<int32_t>(s.timeTicks);
  w.Put<int32_t>(s.dayOfYear);
  w.Put<int16_t>(s.yearOffset);
  w.Put<float>(s.previousStepSize);
  w.Put<uint8_t>(s.planetMode);
  for (int i = 1; i <= kMinorMax; ++i) w.Put<uint8_t>(s.minorOn[i]);
  for (int k = 1; k <= kSatelliteMax; ++k) w.Put<uint8_t>(s.satOn[k]);
  for (int k = 1; k <= kPlanetCount; ++k) w.Put<uint8_t>(s.planetOn[k]);
  w.Put<uint8_t>(s.skyMode);
  w.Put<float>(s.viewLat);
  w.Put<float>(s.viewLon);
  w.Put<float>(s.fieldScale);
  // Without a hook a positive default is written, since Decode refuses a scale of zero.
  w.Put<float>(resumeFile.resumeHooks.entryScale ? *resumeFile.resumeHooks.entryScale : 64.0f);
  w.Put<int16_t>(s.intervalIndex);
  w.Put<int16_t>(0);  // reserved: written as zero
  w.Put<uint8_t>(screenLayer.skyColourSelector);
  w.Put<uint8_t>(viewSwitches.drawOrbitsOn);
  w.Put<uint8_t>(s.trackedObject);
  w.Put<uint8_t>(s.viewMode);
  w.Put<uint8_t>(s.globeMode);
  w.Put<int16_t>(s.siteLatitude);
  w.Put<int16_t>(s.siteLongitude);
  return w.bytes;
}

// Leaves the live state as it was, but uses Decode's shared staging copy.
bool CheckResumeImage(const uint8_t* data, std::size_t size, std::string& error) {
  return Decode(data, size, false, error);
}

// A refused image changes nothing and its reason is dropped here, so a caller that needs the
// reason runs CheckResumeImage first.
void ApplyResumeImage(const uint8_t* data, std::size_t size) {
  std::string error;
  Decode(data, size, true, error);
}

ResumeResult LoadResumeFile(std::string_view name) {
  resumeFile.resumeError.clear();
  // The error text stays empty for a file that is not found; it is filled in only for one that is
  // refused.
  if (!platform::IsBareFileName(name) || !platform::DataFileExists(name)) return ResumeResult::kNotFound;
  std::vector<uint8_t> bytes;
  if (!platform::ReadDataFile(name, bytes)) {
    resumeFile.resumeError = "cannot be read";
    return ResumeResult::kRefused;
  }
  if (!Decode(bytes.data(), bytes.size(), true, resumeFile.resumeError)) return ResumeResult::kRefused;
  // The attached body joins the planet's satellite list.
  if (state.planetMode && state.attachedBody != 0) {
    // Reads the state that Decode has just committed. The body takes the number after the planet's
    // own satellites: with 2 satellites it is number 3. Decode has made sure that planet mode
    // comes with a planet.
    const int k = satelliteCount[state.selectedPlanet] + 1;
    if (k <= kSatelliteMax) movingDots.satelliteColours[k] = state.isComet[state.attachedBody] ? 10 : 7;
  }
  return ResumeResult::kLoaded;
}

bool SaveResumeFile(std::string_view name, std::string_view description) {
  resumeFile.resumeError.clear();
  const std::string file = ForceRsmExtension(name);
  // Four characters are the extension alone, a name with nothing before the dot.
  if (!platform::IsBareFileName(file) || file.size() <= 4) {
    resumeFile.resumeError = "bad file name";
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeResume(description);
  // A state that could not be resumed (a number out of range) is not saved over the old file.
  std::string why;
  if (!CheckResumeImage(bytes.data(), bytes.size(), why)) {
    resumeFile.resumeError = "state unsound: " + why;
    return false;
  }
  return platform::WriteDataFileAtomic(file, bytes.data(), bytes.size(), &resumeFile.resumeError);
}

bool ReadResumeDescription(std::string_view name, std::string& description) {
  // The size test comes first because the signature and length bytes are read by offset.
  std::vector<uint8_t> bytes;
  if (!platform::ReadDataFile(name, bytes) || bytes.size() < kResumeHeaderBytes) return false;
  if (bytes[0] != 6 || std::memcmp(bytes.data() + 1, kResumeSignature, 6) != 0) return false;
  // Unlike Decode, this accepts a length byte that is too large and cuts it to the maximum, so a
  // description can be shown without checking the rest of the file.
  const int length = bytes[7] <= kResumeDescriptionMax ? bytes[7] : kResumeDescriptionMax;
  description.assign(reinterpret_cast<const char*>(bytes.data()) + 8, length);
  return true;
}

std::string ReadResumeHeader(std::string_view name) {
  std::string description;
  if (ReadResumeDescription(name, description)) return " " + description;
  return " Old Resume. [C]onvert, then add header.";
}

bool EditResumeDescription(std::string_view name, std::string_view description) {
  std::vector<uint8_t> bytes;
  std::string old;
  if (!ReadResumeDescription(name, old) || !platform::ReadDataFile(name, bytes)) {
    resumeFile.resumeError = "not a Lum2.0 resume file";
    return false;
  }
  Writer w;
  w.Text(description, kResumeDescriptionMax);
  // Overwrites the length byte and the padded text, bytes 7 to 47. The field has a fixed size, so
  // the data behind it stay in place, and they are written back unchecked.
  std::memcpy(bytes.data() + 7, w.bytes.data(), w.bytes.size());
  return platform::WriteDataFileAtomic(name, bytes.data(), bytes.size(), &resumeFile.resumeError);
}

bool ConvertOldResumeFile(std::string_view name, std::string_view description) {
  std::vector<uint8_t> old;
  std::string current;
  // A file that already has the signature must not get a second header, which would push its data
  // out of place.
  if (ReadResumeDescription(name, current)) {
    resumeFile.resumeError = "already a Lum2.0 resume file";
    return false;
  }
  if (!platform::ReadDataFile(name, old)) {
    resumeFile.resumeError = "cannot be read";
    return false;
  }
  Writer w;
  w.Text(kResumeSignature, 6);
  w.Text(description, kResumeDescriptionMax);
  // The old content goes in unchanged behind the new header, so it has to begin with the three
  // counts that Decode expects at byte 48.
  w.Raw(old.data(), old.size());
  // Checked before writing, so an old file that does not decode keeps its content, and resumeError
  // says why.
  if (!CheckResumeImage(w.bytes.data(), w.bytes.size(), resumeFile.resumeError)) return false;
  return platform::WriteDataFileAtomic(name, w.bytes.data(), w.bytes.size(), &resumeFile.resumeError);
}
