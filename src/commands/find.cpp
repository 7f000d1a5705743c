/*
 * Finds an object by typed text and turns the view to it. FindObject splits the text into a
 * keyword and a name, then tries the possible meanings in a fixed order and stops at the first
 * that fits. Codes are looked up by their position in packed strings, where a hit counts only at
 * the start of a code. A hit becomes a view direction in state, usually followed by SetViewMode,
 * which must come after the direction, selection and tracking are set. A text that fits nothing
 * ends in a message kept in commands.findMessage.
 */
#include "commands/find.h"

#include <cmath>
#include <cstdlib>

#include "astro/apparent.h"
#include "astro/sidereal.h"
#include "commands/dispatch.h"
#include "commands/view_modes.h"
#include "data/constellations.h"
#include "overlays/celestial_grid.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/date_line.h"
#include "screen/menu_bar.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/prompt.h"
#include "screen/text_output.h"
#include "skyview/catalogs.h"
#include "skyview/sky_view.h"
#include "spaceview/sky_closeups.h"
#include "state/angles.h"
#include "state/state.h"

namespace {

// The keyword number is the index plus 1. THE has no constant: it is only cut off, so THE MOON is
// searched as MOON.
constexpr const char* kKeywords[5] = {"FIX", "STOP", "TEST", "HOR", "THE"};
constexpr int kFix = 1, kStop = 2, kTest = 3, kHorizon = 4;
// The spaces matter: N HOR leaves the name as N with a space after it, which is found here at
// position 1.
constexpr std::string_view kCompassLetters = "N   E   S   W ";
constexpr std::string_view kCompassPairs = "NONEEASESOSWWENW";
constexpr std::string_view kPlanetCodes = "MERVENEARMARJUPSATURANEPPLUMOOSUN";
constexpr std::string_view kDeepSkyCodes = "BGVSGCOCPSQSRSXS";
constexpr int kMoon = kTrackedMoon, kSun = kTrackedSun;

// Position of sub in s counted from 1, 0 when absent (or sub empty).
int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  const size_t at = s.find(sub);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string RemoveAllSpaces(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A whole number, spaces around it allowed.
bool ReadNumber(std::string_view text, long& value) {
  // Nine characters at most keep the value within a 32-bit long. The end pointer must reach the
  // text's end, so 12A is refused.
  const std::string t = TrimSpaces(text);
  if (t.empty() || t.size() > 9) return false;
  char* end = nullptr;
  value = std::strtol(t.c_str(), &end, 10);
  return *end == 0;
}

std::string UpperName(const PString<12>& name) {
  const int n = name.length <= 12 ? name.length : 12;
  return UpperText(std::string_view(name.chars.data(), n));
}

// The constellation codes as one upper-case string of 252 + 12 characters.
const std::string& ConstellationCodeText() {
  static const std::string text = [] {
    std::string t;
    for (int k = 1; k <= kConstellationCount; ++k) t += UpperText(constellationCodes[k]);
    return t;
  }();
  return text;
}

void WaitForKey() { platform::ReadKey(); }

void ShowFindMessage(const std::string& message) {
  commands.findMessage = message;
  std::string field;
  const int top = ScreenBottom() - (2 * screenLayer.itemHeight + 22);
  PromptBox(470, top, 620, top + 20, 0, 4, 10000, message, field);
}

// The ecliptic direction of a catalogue object made the view: Find's common ending.
void AimAtCatalogue(double lonDeg, double latDeg, bool viaTable) {
  SimulationState& s = state;
  const double t = std::nearbyint(PrecessionSinceJ2000());
  if (viaTable) {
    // The view direction is opposite to the object, hence the 180 degrees and the negated
    // latitude. Adding 720 keeps fmod's argument positive: longitude 10 with no precession gives
    // 910, so 190.
    s.viewLon = static_cast<float>(std::fmod(std::nearbyint(lonDeg) + t + 180.0 + 720.0, 360.0));
    s.viewLat = static_cast<float>(-std::nearbyint(latDeg));
  } else {
    s.viewLon = static_cast<float>(Normalize360(t + 180.0 + lonDeg));
    s.viewLat = static_cast<float>(-latDeg);
  }
  if (s.skyMode) AimAtEcliptic();
  RefreshBarFields();
  // Tested before the tracking is cleared, because the mode drops by 2, as from 4 to 2, only when
  // the Sun or Moon was tracked.
  const bool sunOrMoon = s.trackedObject == kMoon || s.trackedObject == kSun;
  if (sunOrMoon) s.trackedObject = 0;
  SetViewMode(static_cast<uint8_t>(sunOrMoon ? s.viewMode - 2 : s.viewMode));
}

void Horizon(const std::string& s) {
  SimulationState& st = state;
  st.trackedObject = 0;
  st.viewMode = kEarthView;
  const int azimuth = FindCompassAzimuth(s);
  AimAtHorizontal(HorizontalToEquatorial(static_cast<float>(azimuth), 0.0f));
  ShowStatus(s + "Horizon");
  SetViewArea(false);
  platform::SetColour(15);
  for (int i = 0; i <= 5; ++i) {
    // The six lines lie at altitudes 0, -1, -3, -7, -15 and -31 degrees, each 140 degrees wide
    // around the azimuth, so they spread out downwards.
    const float altitude = static_cast<float>(1 - (1 << i));
    const ScreenXY from = ProjectRaDecOnSphere(HorizontalToEquatorial(static_cast<float>(azimuth - 70), altitude));
    const ScreenXY to = ProjectRaDecOnSphere(HorizontalToEquatorial(static_cast<float>(azimuth + 70), altitude));
    platform::MoveTo(from.x, from.y);
    platform::LineTo(to.x, to.y);
  }
  for (;;) {
    const platform::BiosKey key = platform::ReadKey();
    const char c = static_cast<char>(key.ch >= 'a' && key.ch <= 'z' ? key.ch - 32 : key.ch);
    if (c == 'S') {
      StepSkyLuminance();
      continue;
    }
    if (c == 'F' || c == 'L') ExecuteBarCommand(static_cast<uint8_t>(c));
    break;
  }
  SetViewMode(2);
}

bool FindPlanet(const FindWords& w) {
  SimulationState& s = state;
  const int k = FindPlanetCode(w.code);
  if (k == 0 || (s.viewMode != kEarthView && s.viewMode != kEarthTracking)) return false;
  s.trackedObject = 0;
  s.selectedPlanet = 0;
  if (k != kEarth) AimAtBody(k);
  if (k == kSun) skyCloseUps.sunTracked = false;
  if (k < kMoon) s.selectedPlanet = static_cast<uint8_t>(k);
  if (w.keyword == kFix && s.selectedPlanet != kEarth) s.trackedObject = static_cast<uint8_t>(k);
  const bool planet = s.trackedObject >= 1 && s.trackedObject <= 9;
  s.bodiesStale = planet;
  planetView.satellitesReset = planet;
  // Without FIX the mode is 2, with a tracked body 2 + 2 = 4. Earth is selected but not tracked,
  // which gives 2 + 3 = 5.
  SetViewMode(static_cast<uint8_t>(2 + (s.trackedObject > 0 ? 2 : 0) + (s.selectedPlanet == kEarth ? 3 : 0)));
  return true;
}

void AimAtMinorBody(int i) {
  SimulationState& s = state;
  // In the precise mode the view is aimed where the body is seen.
  const SeenPosition seen = SeenMinorPosition(i);
  const double dx = seen.x - s.planetX[kEarth], dy = seen.y - s.planetY[kEarth], dz = seen.z;
  const double lambda = ArcTan2(dy, dx);
  const double beta = ArcTan2(dz, std::sqrt(dx * dx + dy * dy));
  if (!s.skyMode) ApplyViewMode(2);
  const RaDec d = EclipticToEquatorial(static_cast<float>(lambda + skyView.panLon / kDegPerRad), static_cast<float>(beta + skyView.panLat / kDegPerRad));
  s.viewLat = d.dec;
  s.viewLon = d.ra;
  SetViewMode(2);
}

bool FindStar(const std::string& s) {
  int j = 0;
  // Runs from the last name down, so when several names begin with the text the highest number
  // wins.
  for (int k = kStarNameCount; k >= 1 && j == 0; --k)
    if (StartsWith(UpperText(StarName(k)), s)) j = k;
  if (j == 0) return false;
  for (int r = 1; r <= catalogs.starCount; ++r) {
    const uint8_t* rec = StarRecordAt(r);
    if (StarLabel(rec) != j + 175) continue;
    AimAtCatalogue(StarLongitude(rec, false), StarLatitude(rec, false), true);
    return true;
  }
  return false;  // a name that no record carries
}

bool FindConstellation(const std::string& code) {
  const int k = FindConstellationCode(code);
  if (k == 0) return false;
  const ConstellationRecord& c = constellationTable[k];
  AimAtCatalogue(c.lon * 360.0 / 65535.0, c.lat * 180.0 / 65536.0, true);
  return true;
}

bool FindDeepSky(const std::string& s) {
  int deepClass = 0, number = 0;
  if (!FindDeepSkyCode(s, deepClass, number)) return false;
  for (int r = 1; r <= catalogs.deepSkyCount; ++r) {
    const uint8_t* rec = DeepSkyRecordAt(r);
    if (DeepSkyClass(rec) != deepClass || DeepSkyNumber(rec) != number - 1) continue;
    double lat = DeepSkyLatitude(rec);
    if (lat > 180.0) lat -= 360.0;
    AimAtCatalogue(DeepSkyLongitude(rec), lat, false);
    return true;
  }
  return false;
}

bool HoldDate(const std::string& s) {
  // Expects the month before the first space, as in 6 1999 STOP. With STOP typed first
  // SplitFindWords removes the spaces and the date is refused.
  const int p2 = Pos(" ", s);
  long month = 0, year = 0;
  const bool ok = p2 > 0 && ReadNumber(s.substr(0, p2 - 1), month) &&
                  ReadNumber(RemoveAllSpaces(s.substr(p2, 9)), year) && month >= 1 && month <= 12 &&
                  SetHoldDate(static_cast<int32_t>(year), static_cast<int32_t>(month));
  return ok;
}

}  // namespace

FindWords SplitFindWords(std::string_view text) {
  FindWords w;
  w.s = UpperText(TrimSpaces(text));
  const int sp = Pos(" ", w.s);
  // A single word has no keyword, so a name that merely contains one stays whole. FIX MARS has the
  // keyword at position 1 and keeps what follows the first space, MARS; MARS FIX keeps what stands
  // before the keyword.
  if (sp > 0) {
    for (int n = 0; n < 5; ++n) {
      const int q = Pos(kKeywords[n], w.s);
      if (q == 0) continue;
      w.keyword = n + 1;
      if (q == 1) {
        const std::string rest = static_cast<size_t>(sp) <= w.s.size() ? w.s.substr(sp - 1, 10) : std::string();
        w.s = RemoveAllSpaces(rest);
      } else {
        w.s = w.s.substr(0, q - 1);
      }
    }
  }
  w.code = w.s.substr(0, 3);
  return w;
}

int FindPlanetCode(const std::string& code) {
  const int p = Pos(code, kPlanetCodes);
  // Three letters per code: MAR is at position 10, and 10 % 3 = 1 marks the start of a code,
  // giving 10 / 3 + 1 = 4. A hit across two codes, such as ARM at 8, is refused.
  if (p == 0 || p % 3 != 1) return 0;
  const int k = p / 3 + 1;
  return k <= kSun ? k : 0;
}

int FindConstellationCode(const std::string& code) {
  const std::string& all = ConstellationCodeText();
  const std::string_view first = std::string_view(all).substr(0, 252);
  const std::string_view last = std::string_view(all).substr(252);
  int p = Pos(code, first);
  // A hit across two codes may hide the real one further on, so the search goes on once from
  // behind its first letter; p2 counts from there and is added to p.
  if (p > 0 && p % 3 != 1) {
    const int p2 = Pos(code, first.substr(p));
    if (p2 > 0) p += p2;
  }
  if (p == 0) {
    // The last four codes are searched apart: a hit at 1 here becomes 253 and then constellation
    // 85.
    const int q = Pos(code, last);
    if (q > 0) p = q + 252;
  }
  if (p == 0 || p % 3 != 1) return 0;
  const int k = p / 3 + 1;
  return k >= 1 && k <= kConstellationCount ? k : 0;
}

int FindCompassAzimuth(const std::string& s) {
  int d = Pos(s, kCompassLetters);
  if (d == 0) d = Pos(s.substr(0, 2), kCompassPairs);
  // W at 13 gives 13 / 2 = 6 and 270 degrees; NE at 3 in the pairs gives 1 and 45. A text that
  // fits neither string counts as north.
  return (d / 2) * 45;
}

bool FindDeepSkyCode(const std::string& s, int& deepClass, int& number) {
  constexpr int kNone = -1, kInvalid = -2;
  deepClass = kNone;
  long n = 0;
  if (!s.empty() && s[0] == 'M') deepClass = ReadNumber(s.substr(1), n) ? 0 : kInvalid;
  const int c = s.size() >= 2 ? Pos(s.substr(0, 2), kDeepSkyCodes) : 0;
  // GC13 is found at 5, which gives class 3 and number 13; an even position lies across two codes.
  // M followed by a number is class 0.
  if (c > 0 && c % 2 == 1) deepClass = ReadNumber(s.substr(2), n) ? (c + 1) / 2 : kInvalid;
  if (deepClass < 0 || n < 1 || n > 256) return false;
  number = static_cast<int>(n);
  return true;
}

int CountMinorMatches(const std::string& s, int& first) {
  const int count = state.minorCount <= kMinorMax ? state.minorCount : kMinorMax;
  int matches = 0;
  first = 0;
  for (int i = 1; i <= count; ++i) {
    if (!StartsWith(UpperName(state.minorName[i]), s)) continue;
    if (matches++ == 0) first = i;
  }
  return matches;
}

void FindObject(std::string_view text) {
  SimulationState& st = state;
  commands.findMessage.clear();
  ClearSunRingErased();
  const FindWords w = SplitFindWords(text);
  if (w.keyword == kStop) {
    if (!HoldDate(w.s)) ShowFindMessage("Give: month year STOP");
    return;
  }
  if (w.keyword == kTest) {
    commands.keepPaletteScheme = !commands.keepPaletteScheme;
    return;
  }
  if (w.code == "ZEN" && st.skyMode) {
    AimAtHorizontal(HorizontalToEquatorial(0.0f, 90.0f));
    ShowStatus("Zenith...");
    WaitForKey();
    return;
  }
  if (w.keyword == kHorizon && st.skyMode) {
    Horizon(w.s);
    return;
  }
  if (FindPlanet(w)) return;
  int first = 0;
  // A single match is taken before the stars are tried. Several are only remembered, as the text
  // may still fit a star, constellation or deep-sky object; the request to be more specific comes
  // after those have failed.
  const int matches = CountMinorMatches(w.s, first);
  if (matches == 1) {
    AimAtMinorBody(first);
    return;
  }
  if (FindStar(w.s) || FindConstellation(w.code) || FindDeepSky(w.s)) return;
  if (matches > 1) ShowFindMessage("Be More Specific.");
  else if (st.viewMode == kSpaceView) ShowFindMessage("Use from Earth.");
  else ShowFindMessage(std::string(text) + " not found.");
}
