// The menu bar along the bottom 23 lines: date and clock, labels with hot letters, the four
// value cells, the View box or the coordinates box, the Ins and Loc indicators, the
// Find/Invert box, the status text area and the Moon dot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bar parts are drawn on the whole screen; the drawing region in force before comes back
// afterwards, so that a bar update in the middle of a view's drawing leaves it clipped.
struct BarDrawingScope {
  BarDrawingScope();
  ~BarDrawingScope();
  BarDrawingScope(const BarDrawingScope&) = delete;
  BarDrawingScope& operator=(const BarDrawingScope&) = delete;

 private:
  int left_, top_, right_, bottom_;
  bool clip_, fullScreen_;
};

// The menu bar's fields, at their start-up values.
struct MenuBar {
  // The three 5-character texts of the direction and magnification cells, written by the sky
  // view.
  std::string magnificationText;
  std::string latitudeText;
  std::string longitudeText;

  int16_t lastClockAngle = 0;  // degrees of the clock hand last drawn
  std::string shownStatus;     // the status text now on the bar
  // The planet view holds the simulation while it shows the whole system ("Lock-idle").
  bool lockIdle = false;
};
extern MenuBar menuBar;

// The status cell's text while the hold key has stopped time.
constexpr const char* kTimeHeldText = "Time held";

void DrawMenuBar();
// Redraws the Ins and Loc indicators when Insert or Scroll Lock changed; stores the code 15
// into `commandKey` when one is switched on. ReadInput calls it at every key test.
void UpdateLockIndicators();
void DrawViewBox();
void DrawFindBox();
void DrawValueCell(int16_t x, uint8_t halfWidth, bool active, std::string_view text);
void ShowStatus(std::string_view text);
void DrawClockHand();
void DrawMoonDot();

// The text ShowStatus shows for `text` in the current state.
std::string StatusText(std::string_view text);
// Degrees 0..360 of the hand within the current hour.
int16_t ClockHandAngle(int32_t timeTicks, int32_t ticksPerDay);
// The planet's name without its padding.
std::string PlanetName(int planet);
// "Moon", "Sun" or the planet's name, for a tracked object 1..11; empty otherwise.
std::string TrackedObjectName(int object);

// The clock hand's slot and table as a fresh run has them.
void ResetClockHand();
