/*
 * Turns a demo script into pages and carries out the page that is chosen. ReadScriptLines stores
 * the lines and where each page begins. RunScriptPage hands a page's command line to
 * ExecuteScriptLine, which resets the view, splits the line into fields at '>' and writes them
 * into the shared state. Field mistakes do not stop a page: the first one is kept in scriptPlayer,
 * while a resume file that fails to load ends the page early. Pages without a view are shown as
 * text, the others get a panel of notes that NoteScriptView draws over the graphics.
 */
#include "files/script_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/site_zone.h"
#include "astro/sidereal.h"
#include "files/resume_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/text_output.h"
#include "skyview/sky_view.h"
#include "state/angles.h"
#include "state/state.h"
#include "textscreens/object_status.h"
#include "textscreens/text_screen.h"
#include "views/planet_view.h"

ScriptPlayer scriptPlayer;

namespace {

constexpr double kRadPerDeg = 0.017453292519943295;
// Three letters for each object: the position divided by 3, plus 1, is its code. MER at 0 is 1,
// MOO at 27 is 10, SUN at 30 is 11 and TEX at 33 is 12, so the order must agree with the constants
// below and with the planet numbers.
constexpr const char* kObjectCodes = "MERVENEARMARJUPSATURANEPPLUMOOSUNTEX";
constexpr int kCodeText = 12, kCodeMoon = 10, kCodeSun = 11;
// The same scale that ParseZoomField gives for MIN, so MIN passes the upper limit of ClampToLadder
// unchanged.
constexpr float kWidestField = 96.0f;

// Only a to z change; every other byte, such as the degree sign F8, keeps its value and place.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string Trim(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r')) --b;
  return std::string(text.substr(a, b - a));
}

// The name a header line gives: its first word.
std::string HeaderResumeName(const std::string& line) {
  const std::string t = Trim(line);
  return t.substr(0, t.find(' '));
}

// Loads a resume file named by the script; the error for the panel, empty when loaded.
std::string LoadScriptResume(const std::string& name) {
  // A name that is not a bare file name never reaches the loader and is reported as not found.
  const ResumeResult result = platform::IsBareFileName(name) ? LoadResumeFile(name) : ResumeResult::kNotFound;
  if (result == ResumeResult::kNotFound) return "Error: File " + Upper(name) + " not found.";
  if (result == ResumeResult::kRefused) return "Error: File " + Upper(name) + ": " + resumeFile.resumeError;
  const std::string base = Upper(name);
  // Kept in capitals without the extension. With no dot rfind gives npos and the whole name stays.
  textScreens.lastFileName = base.substr(0, base.rfind('.'));
  return "";
}

// Keeps only the first mistake of a page; ExecuteScriptLine empties the text before the next
// page's fields are read.
void NoteFieldError(const std::string& text) {
  if (scriptPlayer.pageFieldError.empty()) scriptPlayer.pageFieldError = "Page " + std::to_string(scriptPlayer.currentPage) + ": " + text;
}

// Fields 9 and 10: planets, satellites or minor bodies switched on and off.
void ApplyFlagField(const std::string& field) {
  // The form of the field selects its meaning, and the length is tested first: exactly
  // kPlanetCount characters are planet flags, a leading S means satellites, anything else is minor
  // bodies. An empty field leaves all switches as they are.
  SimulationState& s = state;
  if (field.empty()) return;
  if (field.size() == kPlanetCount) {
    for (int k = 1; k <= kPlanetCount; ++k) s.planetOn[k] = field[k - 1] == '1';
    return;
  }
  if (field[0] == 'S') {
    // A field holds at most 20 characters: 19 satellite flags, 20 minor-body flags.
    const std::string flags = field.substr(1);
    // Flags count from 1, so satOn[0] is not touched here and stays on from the reset in
    // ExecuteScriptLine. A satellite field also drops the minor bodies by setting their count to
    // 0.
    for (size_t k = 0; k < flags.size(); ++k) s.satOn[k + 1] = flags[k] == '1';
    s.minorCount = 0;
    return;
  }
  // With 3 bodies loaded, "11011" has a 1 at position 3, beyond the loaded ones, so the mistake is
  // noted and the count stays 3. "11" would lower the count to 2 without a note.
  for (size_t k = 0; k < field.size(); ++k) s.minorOn[k + 1] = field[k] == '1';
  // A script cannot load bodies: it keeps at most those loaded now, and says so when it asks
  // for one that is not.
  if (field.find('1', s.minorCount) != std::string::npos)
    NoteFieldError("flags for " + std::to_string(field.size()) + " bodies, " + std::to_string(s.minorCount) + " loaded");
  s.minorCount = static_cast<uint8_t>(std::min<size_t>(field.size(), s.minorCount));
}

// The sky's brightness is held in a different field for each of the two colour modes, so
// ExecuteScriptLine asks here instead of reading either one.
bool SkyLit() { return screenLayer.rgbColours ? screenLayer.skyLevel > 0 : screenLayer.skyColourSelector > 0; }

// A date that cannot be parsed or does not exist changes nothing. A bad hour only costs the time
// of day: the date is still set, at 0 hours.
void ApplyDateField(const std::string& field) {
  SimulationState& s = state;
  int32_t month = 0, day = 0, year = 0, hour = 0, minute = 0;
  if (!ParseDateField(field, month, day, year, hour, minute) || !DateValid(month, day, year)) {
    NoteFieldError("date " + field + " is not a valid date");
    return;
  }
  if (hour < 0 || hour > 23) {
    NoteFieldError("hour " + std::to_string(hour) + " is not 0..23");
    hour = 0;
    minute = 0;
  }
  s.month = static_cast<uint16_t>(month);
  s.day = static_cast<uint16_t>(day);
  s.baseYear = year;
  CommitDate();
  BuildDateText();
  s.bodiesStale = true;
  // The time is kept apart from the date as a fraction of a day: 18H30 gives (18 + 0.5) / 24 =
  // 0.7708.
  scriptPlayer.pageDayFraction = (hour + minute / 60.0) / 24.0;
  scriptPlayer.pageDateSet = true;
}

// The text is parsed into locals first, so a bad field leaves both the scale and the inversion of
// the view alone. ClampToLadder limits the scale once the whole page is read.
void ApplyZoomField(const std::string& field) {
  float scale = 0.0f;
  bool inverted = false;
  if (!ParseZoomField(field, scale, inverted)) {
    NoteFieldError("zoom " + field + " is not a number");
    return;
  }
  projection.invertView = inverted;
  state.fieldScale = scale;
  planetView.planetEntryScale = scale;
}

// Field 7: the site's latitude while a body is tracked, else the centre's latitude.
void ApplyLatitudeField(const std::string& field, double& declination) {
  SimulationState& s = state;
  double v = 0.0;
  if (field.empty()) return;
  if (!FieldNumber(field, v) || std::fabs(v) > 90.0) {
    NoteFieldError("latitude " + field + " is not -90..90");
    return;
  }
  if (s.trackedObject > 0) {
    // The site is held in whole tenths of a degree: 51.48 becomes 515.
    s.siteLatitude = static_cast<int16_t>(std::nearbyint(10.0 * v));
    return;
  }
  // The centre's latitude is stored with its sign reversed: 30 gives -30. In the sky this value
  // does not last, because the field means declination there and SetSkyCentre computes centreLat
  // anew from it.
  s.centreLat = static_cast<float>(-v);
  if (s.skyMode)
    declination = v;
  else
    s.viewLat = static_cast<float>(-v);
}

// The field has three meanings: the site's longitude while a body is tracked, the centre's
// longitude in space, and right ascension in hours in an untracked sky. trackedObject and skyMode
// must therefore be set before it is read.
void ApplyLongitudeField(const std::string& field, double& rightAscension) {
  SimulationState& s = state;
  if (field.empty()) return;
  double v = 0.0;
  if (s.trackedObject > 0 || !s.skyMode) {
    // The comparison adds 180 when no body is tracked: a site may lie within -180..180, a centre
    // within -360..360.
    if (!FieldNumber(field, v) || std::fabs(v) > 180.0 + 180.0 * (s.trackedObject == 0)) {
      NoteFieldError("longitude " + field + " out of range");
      return;
    }
    if (s.trackedObject > 0) {
      s.siteLongitude = static_cast<int16_t>(std::nearbyint(10.0 * v));
      ClearSiteZone();  // a page's site keeps the longitude's hours, not a town's zone
    } else {
      // The centre is stored 180 degrees on, in whole degrees 0..359. The remainder is taken twice
      // because % keeps the sign in C++: -200 gives -20, then 340, and 270 gives 450, then 90.
      const int lon = static_cast<int>(std::nearbyint(v + 180.0));
      s.centreLon = s.viewLon = static_cast<float>(((lon % 360) + 360) % 360);
    }
    return;
  }
  double hours = 0.0;
  if (!ParseHoursField(field, hours) || hours < 0.0 || hours >= 24.0) {
    NoteFieldError("right ascension " + field + " is not 0..24 hours");
    return;
  }
  // An hour is 15 degrees: 6H30 is 6.5 hours and gives 97.5.
  rightAscension = hours * 15.0;
}

// After the fields of a sky page: the centre in the ecliptic, the view fields rounded.
void SetSkyCentre(double rightAscension, double declination) {
  SimulationState& s = state;
  // Only a free view takes its centre from the fields. With a tracked body the stored centre
  // stays, and just the view fields below are derived from it.
  if (s.trackedObject == 0) {
    float lambda = 0.0f, beta = 0.0f;
    EquatorialToEcliptic(static_cast<float>(rightAscension * kRadPerDeg), static_cast<float>(declination * kRadPerDeg), lambda, beta);
    const double l = lambda / kRadPerDeg;
    // Adds the 180 degree offset and drops whole turns: a longitude of 200 gives 380 / 360 =
    // 1.0556, of which 0.0556 is kept, so the centre is 20.
    const double f = (l + 180.0) / 360.0;
    s.centreLon = static_cast<float>((f - std::trunc(f)) * 360.0);
    s.centreLat = static_cast<float>(-beta / kRadPerDeg);
  }
  // Undoes the offset and the reversed sign before converting back, so that viewLon and viewLat
  // hold right ascension and declination in whole degrees. The next sky page starts from these
  // when it leaves its own fields empty.
  const RaDec d = EclipticToEquatorial(static_cast<float>((s.centreLon - 180.0) * kRadPerDeg), static_cast<float>(-s.centreLat * kRadPerDeg));
  s.viewLon = std::nearbyint(d.ra);
  s.viewLat = std::nearbyint(d.dec);
}

// The field scale within the zoom ladder of the view the page sets up.
void ClampToLadder(bool zoomGiven) {
  // The lower limit is asked for only now because it belongs to the view just set up. A scale
  // carried over from an earlier page is clamped without a note; only a zoom written on this page
  // is reported.
  const float low = MinimumFieldScale();
  const float scale = std::clamp(state.fieldScale, low, kWidestField);
  if (scale != state.fieldScale && zoomGiven) NoteFieldError("zoom beyond the view's range");
  state.fieldScale = scale;
  planetView.planetEntryScale = scale;
}

// A page ends on the line before the next page's start, the last page on the last stored line.
int PageEnd(int page) { return page < scriptPlayer.pageCount ? scriptPlayer.pageStart[page + 1] - 1 : static_cast<int>(scriptPlayer.scriptLines.size()) - 1; }

void PutDigits(int column, const std::string& digits) {
  // Two cells for the two digits: the text after them stays.
  PutTextAt(static_cast<uint8_t>(column), 1, (digits + "  ").substr(0, 2));
  platform::TextGotoXY(column + static_cast<int>(digits.size()), 1);
}

}  // namespace

// ---- Reading ----

void ReadScriptLines(const std::vector<std::string>& fileLines) {
  SimulationState& s = state;
  // Element 0 is an empty filler, so script lines count from 1 and the size is always one more
  // than the number of lines stored.
  scriptPlayer.scriptLines.assign(1, std::string());
  scriptPlayer.pageCount = 0;
  scriptPlayer.scriptLoadMessage.clear();
  for (size_t n = 0; n < fileLines.size(); ++n) {
    const std::string line = fileLines[n].substr(0, kScriptLineChars);
    if (n < 2) {
      // The first two lines are a header and never become page lines. An error from the resume
      // file is not kept here: the script is read either way.
      if (Upper(line).find(".RSM") != std::string::npos) LoadScriptResume(HeaderResumeName(line));
      continue;
    }
    // The mark counts anywhere in the line. Lines before the first one are stored but belong to no
    // page.
    const bool starts = line.find(">>") != std::string::npos;
    if (starts && scriptPlayer.pageCount == kScriptMaxPages) {
      scriptPlayer.scriptLoadMessage = "The script has more than 40 pages: the first 40 are shown.";
      break;
    }
    // The size includes the filler, so this is true once kScriptMaxLines lines are stored and one
    // more has arrived. Both limits are tested before the line is added, so the line that breaks a
    // limit is not kept.
    if (static_cast<int>(scriptPlayer.scriptLines.size()) > kScriptMaxLines) {
      scriptPlayer.scriptLoadMessage = "The script has more than 800 lines: the pages in them are shown.";
      break;
    }
    scriptPlayer.scriptLines.push_back(line);
    // Taken after the push, so the start is the index of the line holding the mark.
    if (starts) scriptPlayer.pageStart[++scriptPlayer.pageCount] = static_cast<int>(scriptPlayer.scriptLines.size()) - 1;
  }
  // One past the last line, so that the last page keeps its last line.
  scriptPlayer.pageStart[scriptPlayer.pageCount + 1] = static_cast<int>(scriptPlayer.scriptLines.size());
  scriptPlayer.currentPage = 0;
  scriptPlayer.lastRunPage = 0;
  scriptPlayer.scriptPageMode = false;
  scriptPlayer.pageTextOnly = false;
  s.scriptLoaded = scriptPlayer.pageCount > 0;
}

void LoadScript() {
  if (scriptPlayer.scriptName.empty()) return;
  std::FILE* f = platform::OpenDataFile(scriptPlayer.scriptName, "rb");
  if (f == nullptr) return;
  // Beyond the limits nothing more is read or kept: 1 MiB of the file, 80 characters of a
  // line, 800 lines.
  std::string text(static_cast<std::size_t>(kScriptMaxBytes) + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  const bool cut = text.size() > static_cast<std::size_t>(kScriptMaxBytes);
  if (cut) text.resize(static_cast<std::size_t>(kScriptMaxBytes));
  std::vector<std::string> lines;
  std::string line;
  // The buffer is opened as a stream because ReadTextLine reads from one. Three lines beyond the
  // limit are allowed: two for the header and one surplus line by which ReadScriptLines notices
  // that the script is too long. If the stream cannot be opened, ReadScriptLines gets no lines and
  // leaves an empty script.
  if (std::FILE* in = ::fmemopen(text.data(), text.size(), "rb")) {
    while (lines.size() < kScriptMaxLines + 3 && platform::ReadTextLine(in, line, kScriptLineChars)) lines.push_back(line);
    std::fclose(in);
  }
  ReadScriptLines(lines);
  // A message about too many pages or lines has precedence over the one about size.
  if (cut && scriptPlayer.scriptLoadMessage.empty())
    scriptPlayer.scriptLoadMessage = "The script is larger than 1 MiB: its first MiB is read.";
}

std::string PageLine(int page, int k) {
  if (page < 1 || page > scriptPlayer.pageCount) return "";
  const int n = scriptPlayer.pageStart[page] + k;
  return n <= PageEnd(page) ? scriptPlayer.scriptLines[n] : std::string();
}

std::string PageTitle(int page) {
  const std::string line = PageLine(page, 0);
  // Leaves out the first two characters, where the page mark normally stands. With the 6
  // characters of number and dot, 32 more fill 38 of the 40 columns that ShowScriptContents gives
  // an entry.
  return line.size() > 2 ? line.substr(2, 32) : std::string();
}

bool PanelShown() {
  return state.scriptLoaded && scriptPlayer.scriptPageMode && !scriptPlayer.pageTextOnly && scriptPlayer.currentPage >= 1 && scriptPlayer.currentPage <= scriptPlayer.pageCount;
}

// ---- The command line ----

bool SplitCommandLine(std::string_view line, std::vector<std::string>& fields) {
  // A field is the text before a '>', so whatever follows the last one is dropped: " ev > sun > 1
  // > note" gives EV, SUN, 1. Blanks go before the cut to kScriptFieldChars, so they do not use up
  // its length. False means that the line has no '>' and is no command line.
  fields.clear();
  const std::string upper = Upper(line);
  size_t from = 0;
  for (size_t at = upper.find('>'); at != std::string::npos; at = upper.find('>', from)) {
    fields.push_back(Trim(upper.substr(from, at - from)).substr(0, kScriptFieldChars));
    from = at + 1;
  }
  return !fields.empty();
}

// A K stands for three zeros and ends the number: 2K is read as 2000. The whole text must be a
// finite number. The value may be overwritten even when the result is false, so callers should
// pass a local.
bool FieldNumber(const std::string& field, double& value) {
  std::string text = field;
  const size_t k = text.find('K');
  if (k != std::string::npos) text = text.substr(0, k) + "000";
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

bool ParsePaceField(const std::string& field, int16_t& index) {
  double v = 0.0;
  if (!FieldNumber(field, v)) return false;
  // Small values are the index itself, rounded; larger ones go by powers of two, with the sign
  // kept. 5 gives log2(8) = 3, 60 gives log2(63) = 5.98, so 6, and -60 gives -6.
  const double n = std::fabs(v) < 2.0 ? std::nearbyint(v) : SignOf(static_cast<float>(v)) * std::nearbyint(std::log2(std::fabs(v) + 3.0));
  if (n < -18.0 || n > 18.0) return false;
  index = static_cast<int16_t>(n);
  return true;
}

bool ParseZoomField(const std::string& field, float& scale, bool& inverted) {
  // The minus is a sign for an inverted view, not a negative zoom, and is removed before the
  // number is read. A second minus therefore fails the test for v below 0.
  inverted = !field.empty() && field[0] == '-';
  const std::string rest = inverted ? field.substr(1) : field;
  if (rest == "MIN") {
    scale = 96.0f;
    return true;
  }
  double v = 0.0;
  if (!FieldNumber(rest, v) || v < 0.0) return false;
  // Rounds the zoom up to a power of two, from 0.5 on: 3 gives z = 4 and scale 8, 1 gives 32, and
  // 0 stays at 0.5 and gives 64.
  double z = 0.5;
  // Beyond 2^20 no view is that narrow: the ladder's clamp takes over.
  while (z < v && z < 1048576.0) z *= 2.0;
  scale = static_cast<float>(32.0 / z);
  return true;
}

bool ParseDateField(const std::string& field, int32_t& month, int32_t& day, int32_t& year, int32_t& hour,
                    int32_t& minute) {
  // Month, day and year are required; the hour is optional and stays 0. Text after a fourth slash
  // is not looked at.
  double v[4] = {0, 0, 0, 0};
  size_t from = 0;
  int n = 0;
  minute = 0;
  while (n < 4) {
    const size_t at = field.find('/', from);
    std::string piece = Trim(field.substr(from, at == std::string::npos ? std::string::npos : at - from));
    const size_t h = n == 3 ? piece.find('H') : std::string::npos;
    if (h != std::string::npos) {
      char* end = nullptr;
      const std::string minutes = piece.substr(h + 1);
      const double mm = std::strtod(minutes.c_str(), &end);
      // The limit is 59.5 because the minutes are rounded next: 59.4 becomes 59, while 59.5 would
      // become 60. Written as a negated test, it refuses NaN too.
      if (minutes.empty() || *end != '\0' || !(mm >= 0.0 && mm < 59.5)) return false;
      minute = static_cast<int32_t>(std::nearbyint(mm));
      piece.resize(h);
    }
    char* end = nullptr;
    v[n] = std::strtod(piece.c_str(), &end);
    // The bound of a million keeps the conversions to int32_t below within range. Whether the date
    // exists is left to DateValid in the caller.
    if (piece.empty() || *end != '\0' || !std::isfinite(v[n]) || std::fabs(v[n]) > 1e6) return false;
    ++n;
    if (at == std::string::npos) break;
    from = at + 1;
  }
  if (n < 3) return false;
  month = static_cast<int32_t>(std::nearbyint(v[0]));
  day = static_cast<int32_t>(std::nearbyint(v[1]));
  year = static_cast<int32_t>(std::nearbyint(v[2]));
  hour = static_cast<int32_t>(std::nearbyint(v[3]));
  return true;
}

// Takes decimal hours or hours and minutes: 6.5 and 6H30 both give 6.5, and 6H gives 6. The range
// of the hours is checked by the caller.
bool ParseHoursField(const std::string& field, double& hours) {
  const size_t h = field.find('H');
  if (h == std::string::npos) return FieldNumber(field, hours);
  double hh = 0.0, mm = 0.0;
  if (!FieldNumber(field.substr(0, h), hh)) return false;
  const std::string minutes = field.substr(h + 1, 10);
  if (!minutes.empty() && (!FieldNumber(minutes, mm) || mm < 0.0 || mm >= 60.0)) return false;
  hours = hh + mm / 60.0;
  return true;
}

// Reads the selected and tracked body from the state, so both must be set first. Free space is 1,
// free sky 2, a planet in space 3, a tracked body in the sky 4 and a planet's globe 5.
uint8_t PageViewMode(bool sky, bool globe) {
  const bool centred = state.selectedPlanet > 0 || state.trackedObject > 0;
  return static_cast<uint8_t>(1 + (sky ? 1 : 0) + (centred ? 2 : 0) + (globe ? 2 : 0));
}

int ObjectCode(const std::string& field) {
  if (field.size() < 3) return 0;
  const std::string codes = kObjectCodes;
  const size_t at = codes.find(field.substr(0, 3));
  // Only a match at a multiple of 3 is a code: ERV is found at 1, across two codes, and gives 0.
  // Longer names work by their first three letters, so SATURN is found at 15 and gives 6.
  return at != std::string::npos && at % 3 == 0 ? static_cast<int>(at / 3) + 1 : 0;
}

void ExecuteScriptLine(const std::string& line) {
  SimulationState& s = state;
  // Clears what the last page left: its errors, its body and its switches. Date, pace, zoom and
  // centre are not reset, so a page that leaves those fields empty continues from the page before.
  scriptPlayer.pageFieldError.clear();
  scriptPlayer.pageFileError.clear();
  scriptPlayer.pageResumeLoaded = false;
  scriptPlayer.pageDayFraction = 0.0;
  scriptPlayer.colourRequest = false;
  scriptPlayer.pageTextOnly = false;
  s.scriptStepRunning = false;
  s.selectedPlanet = 0;
  s.trackedObject = 0;
  SetModeFlags(s.skyMode ? kEarthView : kSpaceView);
  for (int k = 1; k <= kPlanetCount; ++k) s.planetOn[k] = true;
  for (int k = 0; k <= kSatelliteMax; ++k) s.satOn[k] = true;
  for (int k = 1; k <= kMinorMax; ++k) s.minorOn[k] = true;

  std::vector<std::string> f;
  if (!SplitCommandLine(line, f)) {
    scriptPlayer.pageTextOnly = true;
    ShowPageText(1);
    return;
  }
  // Makes all ten fields exist; those not written are empty.
  f.resize(10);
  if (f[0].find(".RSM") != std::string::npos) {
    scriptPlayer.pageFileError = LoadScriptResume(f[0]);
    // The page ends here with the defaults set above, and DrawPageNotes shows the error in place
    // of the notes.
    if (!scriptPlayer.pageFileError.empty()) return;
    scriptPlayer.pageResumeLoaded = true;
  }
  // The page's view: from the Earth or in space, centred on the body its code names.
  const bool sky = scriptPlayer.pageResumeLoaded ? s.skyMode : f[0] == "EV";
  const int code = ObjectCode(f[1]);
  if (code == kCodeText) {
    SetModeFlags(sky ? kEarthView : kSpaceView);
    scriptPlayer.pageTextOnly = true;
    ShowPageText(2);
    return;
  }
  // A resume file decides the view by itself: its sky and globe modes are used, and EV is not
  // looked for.
  bool globe = scriptPlayer.pageResumeLoaded && s.globeMode;
  if (code >= 1 && code <= kPlanetCount) {
    s.selectedPlanet = static_cast<uint8_t>(code);
    // The Earth cannot be tracked from the Earth: EV with EAR turns into the globe view. Moon and
    // Sun can only be tracked in the sky; in space their codes select nothing.
    if (sky && code == kEarth) globe = true;
    else if (sky) s.trackedObject = static_cast<uint8_t>(code);
  } else if ((code == kCodeMoon || code == kCodeSun) && sky) {
    s.trackedObject = static_cast<uint8_t>(code);
  }
  // Must come before the fields, since latitude and longitude are read according to the mode. A
  // globe is passed as not sky, which keeps the mode at 5 instead of 6.
  SetModeFlags(PageViewMode(sky && !globe, globe));
  // Asks for a change, not for a state: true only when the wanted sky differs from the present
  // one. An empty field counts as an unlit sky.
  scriptPlayer.colourRequest = (f[2] == "1") != SkyLit();
  // Six characters or fewer, an empty field included, leave the date as it is, without a note.
  if (f[3].size() > 6) ApplyDateField(f[3]);
  int16_t index = 0;
  if (!f[4].empty()) {
    if (ParsePaceField(f[4], index))
      s.intervalIndex = index;
    else
      NoteFieldError("pace " + f[4] + " is not -18..18");
  }
  if (!f[5].empty()) ApplyZoomField(f[5]);
  // In the sky the centre starts where the view looks now.
  double rightAscension = s.viewLon, declination = s.viewLat;
  ApplyLatitudeField(f[6], declination);
  ApplyLongitudeField(f[7], rightAscension);
  ApplyFlagField(f[8]);
  ApplyFlagField(f[9]);
  // Waits for both fields, because the change to the ecliptic needs right ascension and
  // declination together.
  if (s.skyMode) SetSkyCentre(rightAscension, declination);
  ClampToLadder(!f[5].empty());
}

// ---- Screens ----

void ShowScriptContents() {
  EnterTextMode();
  NameTextScreen("Script Contents");
  ShowTextCursor();
  const std::string name = Upper(scriptPlayer.scriptName.size() > 4 ? scriptPlayer.scriptName.substr(0, scriptPlayer.scriptName.size() - 4) : scriptPlayer.scriptName);
  PutTextAt(2, 1, name + " script contents. Enter page#:  or press [PgDn].");
  PutTextAt(59, 1, "[Esc] to erase script");
  if (!scriptPlayer.scriptLoadMessage.empty()) WriteColoured(scriptPlayer.scriptLoadMessage, 2, 2, 12);
  PutTextAt(36, 23, "** Note **");
  PutTextAt(1, 24, " Random page access is OK, but order dependency may produce unexpected results.");
  PutTextAt(1, 25, " ESC to ERASE script for normal user operation- 3D views, manual examples, etc.");
  // Half the pages, rounded up. The 0.1 decides the ties, which nearbyint would round to even: 5
  // pages give 2.6 and so 3 rows, where 2.5 would give 2 and a third column off the screen.
  const int rows = static_cast<int>(std::nearbyint(scriptPlayer.pageCount / 2.0 + 0.1));
  for (int p = 1; p <= scriptPlayer.pageCount && rows > 0; ++p) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", p);
    PutTextAt(static_cast<uint8_t>(40 * ((p - 1) / rows) + 1), static_cast<uint8_t>((p - 1) % rows + 3), std::string(number) + ". " + PageTitle(p));
  }
  platform::TextColour(6);
  platform::TextBackground(0);
  // Puts the cursor on the first of the two blanks after "page#:". ScriptPageMenu computes the
  // same column, so a change of the prompt's wording must be made in both.
  platform::TextGotoXY(static_cast<int>(name.size()) + 32, 1);
}

// Returns with currentPage set to the chosen page, or still 0 when the script was erased. A number
// above the last page selects the last: 57 in a script of 12 pages gives 12.
void ScriptPageMenu() {
  scriptPlayer.currentPage = 0;
  const int column = static_cast<int>(Upper(scriptPlayer.scriptName).size()) - 4 + 32;
  std::string digits;
  for (;;) {
    const uint8_t key = ReadScreenKey();
    if (key >= '0' && key <= '9' && digits.size() < 2) {
      digits += static_cast<char>(key);
      PutDigits(column, digits);
    } else if (key == 8 && !digits.empty()) {
      digits.pop_back();
      PutDigits(column, digits);
    } else if (key == kInputEnter) {
      // Page 0 is no page: Enter waits for a number.
      const int page = digits.empty() ? 0 : std::min(std::atoi(digits.c_str()), scriptPlayer.pageCount);
      if (page >= 1) {
        scriptPlayer.currentPage = page;
        return;
      }
      Beep();
    } else if (key == kInputExtended && input.scanCode == kScanPgDn) {
      scriptPlayer.currentPage = 1;
      return;
    } else if (key == kInputEsc) {
      // When the user declines, the question has already cleared the screen, so the contents are
      // drawn again and the digits typed so far are dropped with them.
      if (EraseScript()) return;
      ShowScriptContents();
      digits.clear();
    }
  }
}

bool EraseScript() {
  SimulationState& s = state;
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextClearScreen();
  platform::TextWriteLine("You may return to Lumen with or without the demo script.");
  platform::TextWriteLine("Erase it for normal operation- doing the examples in parts 1 & 2 of the manual,");
  platform::TextWriteLine("3D viewing, etc. Exit and re-run Lumen to restore the demo script.");
  platform::TextWriteLine("");
  if (!AskYesNo("Erase the demo script?")) return false;
  // Only the copy in memory goes; the script file is not touched. With the name cleared too,
  // LoadScript returns without reading anything.
  scriptPlayer.scriptLines.assign(1, std::string());
  scriptPlayer.pageCount = 0;
  scriptPlayer.currentPage = 0;
  scriptPlayer.lastRunPage = 0;
  scriptPlayer.scriptPageMode = false;
  scriptPlayer.pageTextOnly = false;
  s.scriptLoaded = false;
  s.scriptStepRunning = false;
  scriptPlayer.scriptName.clear();
  const ResumeResult result = LoadResumeFile(kEraseResumeName);
  // The script is gone by now, so a failed load is only reported, held for two seconds, and the
  // result is still true.
  if (result != ResumeResult::kLoaded) {
    platform::TextWriteLine("");
    platform::TextWriteLine(result == ResumeResult::kNotFound ? "Resume file not found." : "Resume file refused: " + resumeFile.resumeError);
    Tone(220, 300);
    platform::Delay(2000);
  }
  return true;
}

// Starts graphics if they are off, even when no valid page is chosen. A page equal to lastRunPage
// is not executed again, so its fields do not overwrite the state a second time.
void RunScriptPage() {
  if (!platform::GraphicsActive()) {
    platform::InitGraphics(screenLayer.graphDriver, screenLayer.graphMode);
    screenLayer.fullScreenClip = true;
    SetFullScreen();
    for (int i = 12; i <= 15; ++i) platform::SetPaletteEntry(i, 0);
  }
  if (scriptPlayer.currentPage < 1 || scriptPlayer.currentPage > scriptPlayer.pageCount) return;
  // A text-only page is shown again when it is chosen again.
  if (scriptPlayer.currentPage != scriptPlayer.lastRunPage || scriptPlayer.pageTextOnly) ExecuteScriptLine(PageLine(scriptPlayer.currentPage, 1));
}

void ShowPageText(int first) {
  state.scriptStepRunning = true;
  EnterTextMode();
  NameTextScreen("Script Page");
  const int end = PageEnd(scriptPlayer.currentPage);
  int row = 1;
  // Stops at row 24 because row 25 holds the key line; further lines of the page are not shown.
  for (int n = scriptPlayer.pageStart[scriptPlayer.currentPage] + first; n <= end && row <= 24; ++n, ++row) PutTextAt(1, static_cast<uint8_t>(row), scriptPlayer.scriptLines[n]);
  platform::TextColour(14);
  WriteAt(std::to_string(scriptPlayer.currentPage) + "/" + std::to_string(scriptPlayer.pageCount), 74, 1, 6);
  // The last literal is split because a hex escape takes every hex digit that follows: \x1A joined
  // to "contents" would swallow the c.
  WriteAt("PgUp\x1Aprev     PgDn\x1Anext     Home\x1A" "contents", 21, 25, 6);
  platform::TextColour(7);
  platform::TextBackground(0);
}

void DrawPagePanel() {
  const int b = ScreenBottom();
  SetFullScreen();
  platform::SetFillStyle(platform::kSolidFill, 14);
  platform::Bar(0, b - 79, 500, b - 28);
  platform::SetColour(13);
  platform::Line(0, b - 79, 500, b - 79);
  platform::Line(500, b - 79, 500, b - 28);
  platform::Line(468, b - 79, 468, b - 28);
  platform::SetColour(screenLayer.displayMode <= 1 ? 3 : 2);
  platform::Line(469, b - 78, 469, b - 28);
  platform::Line(469, b - 28, 499, b - 28);
  platform::Line(0, b - 28, 467, b - 28);
  platform::SetColour(0);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::OutTextXY(481, b - 77, "\x1E");
  platform::OutTextXY(481, b - 35, "\x1F");
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4);
  platform::SetTextJustify(platform::kCentreText, platform::kTopText);
  platform::OutTextXY(484, b - 71, "PgUp");
  platform::OutTextXY(484, b - 47, "PgDn");
  platform::OutTextXY(484, b - 59, std::to_string(scriptPlayer.currentPage) + "/" + std::to_string(scriptPlayer.pageCount));
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  // Leaves the viewport on the notes area, left of the page keys, with clipping on. DrawPageNotes
  // relies on this: its coordinates count from that corner.
  platform::SetViewPort(0, b - 79, 467, b - 28, true);
  screenLayer.fullScreenClip = false;
}

void DrawPageNotes() {
  if (!PanelShown()) return;
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  if (!scriptPlayer.pageFileError.empty()) {
    platform::SetColour(4);
    platform::OutTextXY(8, 4, scriptPlayer.pageFileError);
    return;
  }
  platform::SetColour(0);
  for (int k = 2; k <= 6; ++k) {
    const std::string line = PageLine(scriptPlayer.currentPage, k);
    const int y = 3 + 12 * (k - 2);
    int x = 5;
    size_t from = 0;
    for (;;) {
      // Cuts the line at each degree sign and moves x on by the measured width of the piece, then
      // by 4 for the circle. An empty line gives one empty piece and ends the loop.
      const size_t at = line.find('\xF8', from);
      const std::string piece = line.substr(from, at == std::string::npos ? std::string::npos : at - from);
      platform::OutTextXY(x, y, piece);
      x += platform::TextWidth(piece);
      if (at == std::string::npos) break;
      // The stroked font has no degree sign: a small circle stands for it.
      platform::Circle(x + 2, y + 3, 1);
      x += 4;
      from = at + 1;
    }
  }
}

void NoteScriptView() {
  // Set before the test for graphics, so the flag is right in text mode as well.
  projection.infoPanelShown = PanelShown();
  if (!projection.infoPanelShown || !platform::GraphicsActive()) return;
  // The panel changes font and justification; they are saved here and put back afterwards, so the
  // caller's later text is not affected. SetFullScreen then undoes the panel's viewport.
  const platform::TextSettings text = platform::GetTextSettings();
  DrawPagePanel();
  DrawPageNotes();
  platform::SetTextStyle(text.font, text.direction, text.size);
  platform::SetTextJustify(text.horizontal, text.vertical);
  SetFullScreen();
}
