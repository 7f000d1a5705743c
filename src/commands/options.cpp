#include "commands/options.h"

#include <cmath>
#include <cstdlib>

#include "commands/dispatch.h"
#include "commands/view_modes.h"
#include "views/recompose.h"
#include "files/resume_file.h"
#include "overlays/earth_globe.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/prompt.h"
#include "screen/screen_layer.h"
#include "screen/text_output.h"
#include "skyview/sky_view.h"
#include "spaceview/space_view.h"
#include "astro/civil_calendar.h"
#include "astro/site_zone.h"
#include "files/gazetteer.h"
#include "state/state.h"
#include "textscreens/object_status.h"
#include "textscreens/text_screen.h"

namespace {

// The resume file carries two fields of this layer.
const bool hooksInstalled = [] {
  resumeFile.resumeHooks.entryScale = &planetView.planetEntryScale;
  resumeFile.resumeHooks.setViewState = &commands.scriptSetState;
  return true;
}();

constexpr int kBoxRight = 620;
constexpr int kPlaceChars = 40;  // "Sydney, New South Wales, Australia"

// The top of a prompt box beside item n of the open sub-menu.
int PromptTop(int n) { return ScreenBottom() - (screenLayer.itemHeight * n + 32); }

int SubMenuItems() {
  const uint8_t menu = popupMenus.currentMenu >= 6 && popupMenus.currentMenu <= 10 ? popupMenus.currentMenu : static_cast<uint8_t>(state.viewMode + 5);
  return popupMenus.menuTable[menu][0];
}

bool Prompt(int left, int n, int showMs, std::string_view text, std::string& field, int maxChars = 0) {
  const int top = PromptTop(n);
  return PromptBox(left, top, kBoxRight, top + 20, 0, 4, showMs, text, field, maxChars);
}

// A message is a prompt with a throwaway field and a non-zero showMs.
void Message(int left, int n, int showMs, const std::string& text) {
  std::string none;
  Prompt(left, n, showMs, text, none);
}

void ResumeOption() {
  const int n = SubMenuItems();
  std::string text = "RESUME";
  state.commandKey = 0;
  Prompt(464, n, 0, "Filename:", text, 12);   // an 8.3 name, shown whole
  if (state.commandKey == kInputEsc) return;
  text = TrimSpaces(text);
  if (text.empty()) return;
  textScreens.resumeName = ForceRsmExtension(text);
  const ResumeResult result = LoadResumeFile(textScreens.resumeName);
  textScreens.fileFound = result != ResumeResult::kNotFound;
  if (result == ResumeResult::kLoaded) {
    ClearSiteZone();  // the file's site and date are in the longitude's hours
    RestartView();
    return;
  }
  // A file that is there but damaged says why; the state is as it was.
  Message(432, n, 5000, result == ResumeResult::kNotFound ? text + " NOT FOUND" : text + ": " + resumeFile.resumeError);
  state.commandKey = kInputEsc;
}

// The name prompt of Save Status: the file to save as, after the question whether to replace
// an existing one; empty after Esc or an empty entry.
std::string AskSaveName(int n) {
  std::string name = textScreens.resumeName.empty() ? std::string("RESUME") : textScreens.resumeName.substr(0, textScreens.resumeName.find('.'));
  for (;;) {
    state.commandKey = 0;
    Prompt(464, n, 0, "Filename:", name, 8);
    if (state.commandKey == kInputEsc || TrimSpaces(name).empty()) return {};
    const std::string file = ResumeNameOf(name);
    if (file.empty()) {
      Beep();
      ShowStatus(kResumeNameRule);
      continue;
    }
    if (!platform::DataFileExists(file)) return file;
    std::string ask = "ask";
    if (Prompt(400, n, 0, "Replace " + file + "(y/n)?", ask)) return file;
    // Declined: what was typed on goes to the name prompt, or is dropped; never to the bar.
    DropTypedAhead();
  }
}

void SaveOption() {
  const int n = SubMenuItems() - 1;
  const std::string file = AskSaveName(n);
  ShowStatus("");
  if (file.empty()) return;
  std::string description = OfferedDescription(file);
  state.commandKey = 0;
  Prompt(194, n, 0, "Description:", description, kResumeDescriptionMax);
  if (state.commandKey == kInputEsc) return;
  if (SaveResumeFile(file, description)) {
    textScreens.resumeName = file;
    Message(464, n, 2000, "Saved " + file);
  } else {
    Message(300, n, 5000, file + " NOT SAVED: " + resumeFile.resumeError);
  }
}

void TimeTicsOption() {
  std::string text = std::to_string(state.timeTicInterval);
  state.commandKey = 0;
  Prompt(448, 6, 0, "Interval(days):", text);
  if (state.commandKey != kInputEsc) state.timeTicInterval = TicIntervalOf(text);
  CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
}

// Of several places of one name, the one the user picks: each is offered in turn in the
// prompt ("Place 1/3:"); Enter takes the one shown, an emptied entry shows the next, another
// name is looked up instead. nullptr after Esc.
const City* ChoosePlace(std::vector<const City*> found, int n) {
  size_t k = 0;
  for (;;) {
    const std::string label = CityLabel(*found[k]);
    std::string text = label;
    state.commandKey = 0;
    Prompt(440, n, 0, "Place " + std::to_string(k + 1) + "/" + std::to_string(found.size()) + ":", text, kPlaceChars);
    if (state.commandKey == kInputEsc) return nullptr;
    text = TrimSpaces(text);
    if (text == label) return found[k];
    if (text.empty()) {
      k = (k + 1) % found.size();
      continue;
    }
    std::vector<const City*> again = FindCities(text);
    if (again.size() == 1) return again[0];
    if (again.empty()) {
      Message(440, n, 2000, "No place named " + text);
      continue;
    }
    found = std::move(again);
    k = 0;
  }
}

// A place's name typed in the site prompt: its coordinates and its zone become the site's;
// the date line keeps its numbers, now read in the place's civil time. False when nothing
// was chosen.
bool SitePlace(const std::string& name, int n) {
  const std::vector<const City*> found = FindCities(name);
  if (found.empty()) {
    Message(440, n, 2000, "No place named " + name);
    return false;
  }
  const City* city = PreferredCity(found);
  if (city == nullptr) city = ChoosePlace(found, n);
  if (city == nullptr) return false;
  std::string error;
  if (!SetSiteZone(city->zone, error)) {
    Message(440, n, 3000, city->zone + ": " + error);
    ClearSiteZone();
  }
  state.siteLatitude = static_cast<int16_t>(std::nearbyint(10 * city->latitude));
  state.siteLongitude = static_cast<int16_t>(std::nearbyint(10 * city->longitude));
  if (state.ticksPerDay > 0)
    FixSiteZoneOffset(static_cast<int32_t>(int64_t{state.timeTicks % state.ticksPerDay} * kSecondsPerDay / state.ticksPerDay));
  Message(464, n, 2000, SiteText(state.siteLatitude, state.siteLongitude) + " " + city->name);
  return true;
}

void SiteOption() {
  SimulationState& s = state;
  const int n = SubMenuItems() - 3;
  std::string text = RemoveSpaces(FormatReal(s.siteLatitude / 10.0, 5, 1) + "," + FormatReal(s.siteLongitude / 10.0, 6, 1));
  double latitude = 0, longitude = 0;
  SiteEntry entry = SiteEntry::kEmpty;
  bool escaped = false;
  for (;;) {
    state.commandKey = 0;
    Prompt(440, n, 0, "Lat,Long:", text, kPlaceChars);
    escaped = state.commandKey == kInputEsc;
    // Not numbers: a place's name.
    if (!escaped && !LooksLikeCoordinates(text) && !TrimSpaces(text).empty()) {
      if (!SitePlace(TrimSpaces(text), n)) continue;
      CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
      Recompose();
      return;
    }
    text = RemoveSpaces(text);
    entry = ParseSiteEntry(text, latitude, longitude);
    if (entry != SiteEntry::kOutOfRange) break;
    if (escaped) return;  // an out-of-range text left with Esc changes nothing
  }
  if (entry == SiteEntry::kEmpty) {
    s.siteLatitude = globe.defaultSiteLatitude;
    s.siteLongitude = globe.defaultSiteLongitude;
  } else {
    s.siteLatitude = static_cast<int16_t>(std::nearbyint(10 * latitude));
    s.siteLongitude = static_cast<int16_t>(std::nearbyint(10 * longitude));
  }
  // Coordinates: the longitude's whole hours again, not a place's zone.
  ClearSiteZone();
  if (escaped) return;
  Message(464, n, 2000, SiteText(s.siteLatitude, s.siteLongitude));
  CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  Recompose();
}

void DrawOrbitsOption() {
  if (!viewSwitches.drawOrbitsOn) screenLayer.skyColourSelector = static_cast<uint8_t>(1 + (screenLayer.rgbColours ? 1 : 0));
  viewSwitches.drawOrbitsOn = !viewSwitches.drawOrbitsOn;
  Recompose();
}

void MoveCentreOption() {
  SimulationState& s = state;
  input.cursorStyle = 2;
  MoveCursor();
  if (s.commandKey == kInputEsc) return;
  if (s.commandKey == 'C') {
    input.cursorX = screenLayer.screenCentreX;
    input.cursorY = screenLayer.screenCentreY;
  }
  if (s.skyMode) {
    const double k = s.fieldScale < 65.0f ? (60.0 / 639.0) * s.fieldScale / 64.0 : 90.0 / 639.0;
    skyView.panLon = static_cast<float>((input.cursorX - screenLayer.screenCentreX) * k);
    skyView.panLat = static_cast<float>((input.cursorY - screenLayer.screenCentreY) * k);
  } else {
    projection.projCentreX = input.cursorX;
    projection.projCentreY = input.cursorY;
  }
  Recompose();
}

void PrintLabelsOption() {
  CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  input.cursorStyle = 3;
  for (;;) {
    std::string text;
    state.commandKey = 0;
    PromptBox(10, 10, 424, 30, 0, 4, 0, "", text);
    if (state.commandKey == kInputEsc) {
      state.commandKey = 0;
      return;
    }
    input.cursorX = 20;
    input.cursorY = 40;
    do {
      state.commandKey = 0;
      MoveCursor();
    } while (state.commandKey != kInputEnter && state.commandKey != kInputEsc && state.commandKey != 0);
    if (state.commandKey == kInputEsc) continue;
    SetFullScreen();
    platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4);
    platform::SetTextJustify(platform::kLeftText, platform::kBottomText);
    platform::OutTextXY(input.cursorX - 3, input.cursorY + 3, text);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  }
}

void ThreeDOrbitsOption() {
  SimulationState& s = state;
  if (s.skyMode || s.scriptLoaded) return;
  CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  s.threeDOrbits = !s.threeDOrbits;
  s.simulationHeld = s.threeDOrbits;
  ApplyPaletteScheme(0);
  if (screenLayer.composeMode == 1 && platform::GraphicsActive()) {
    SetViewArea(false);
    platform::ClearViewPort();
    SetFullScreen();
  }
  screenLayer.highlightColour = static_cast<uint8_t>(14 - 5 * (s.threeDOrbits ? 1 : 0));
  if (s.threeDOrbits) {
    MenuDeleteItem(1, 5);
    MenuDeleteItem(3, 4);
  } else {
    MenuInsertItem(1, 5, 22, 'E');
    MenuInsertItem(3, 4, 3, 'E');
    screenLayer.paletteScheme = 1;
  }
  platform::SetPaletteEntry(screenLayer.highlightColour, 35);
  Recompose();
  SetFullScreen();
  DrawMenuBar();
  ShowStatus("");
}

void EyeDistanceOption() {
  std::string text = std::to_string(spaceView.eyeDistance);
  state.commandKey = 0;
  Prompt(432, 1, 0, "Enter (30-200 cm):", text);
  if (state.commandKey == kInputEsc) return;
  // The range is a hint, but a distance of zero or less would divide by zero in the
  // two-eye projection: such an entry keeps the old distance.
  const double v = std::strtod(text.c_str(), nullptr);
  if (v >= 1.0 && v <= 100000.0) spaceView.eyeDistance = static_cast<int32_t>(v);
  CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  Recompose();
}

}  // namespace

// Empty text returns before the outputs are written. Otherwise both are set even when out of
// range, so the result must be checked before they are used.
SiteEntry ParseSiteEntry(const std::string& text, double& latitude, double& longitude) {
  if (text.empty()) return SiteEntry::kEmpty;
  latitude = FieldValue(text, ',', 1);
  longitude = FieldValue(text, ',', 2);
  // NaN compares false and is asked for again.
  if (std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0) return SiteEntry::kValid;
  return SiteEntry::kOutOfRange;
}

bool LooksLikeCoordinates(const std::string& text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.' && c != ',' && c != '-' && c != '+' && c != ' ') return false;
  }
  return digit;
}

std::string SiteText(int16_t latitude, int16_t longitude) {
  // The longitude is printed without its sign because the letter carries it, and zero gets no
  // letter. The latitude keeps its minus.
  std::string text = RemoveSpaces("Site:" + FormatReal(latitude / 10.0, 5, 1) + "," + FormatReal(std::abs(longitude) / 10.0, 5, 1));
  if (longitude < 0) text += "W";
  if (longitude > 0) text += "E";
  return text;
}

int16_t TicIntervalOf(const std::string& text) {
  if (text == "0") return 0;
  // The leading zero makes empty text read as 0 and disarms a minus sign: -5 becomes 0-5, of which
  // strtod reads only the 0.
  const double v = std::strtod(("0" + text).c_str(), nullptr);
  // The field is 16 bits: a larger number is kept at its largest value, not wrapped.
  if (!(v > 0.0)) return 0;
  return static_cast<int16_t>(v > 32767.0 ? 32767.0 : v);
}

void ExecuteOptionCommand(uint8_t key) {
  if ((key == '3' || key == 'D' || key == 'L') && MenuOpen()) CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  switch (key) {
    case 'R': ResumeOption(); break;
    case 'S': SaveOption(); break;
    case 'T': TimeTicsOption(); break;
    case 'C':
      if (state.globeMode) {
        popupMenus.cloudsOn = !popupMenus.cloudsOn;
        CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
        Recompose();
      } else {
        SiteOption();
      }
      break;
    case 'D': DrawOrbitsOption(); break;
    case 'M': MoveCentreOption(); break;
    case 'L': PrintLabelsOption(); break;
    case '3': ThreeDOrbitsOption(); break;
    case 'A': EyeDistanceOption(); break;
    default: break;
  }
}
