// The fixed texts of the menu bar and the pop-up menus.
#pragma once

#include <cstdint>

struct BarLabel {
  const char* text;
  int16_t x;
};
constexpr int kBarLabelCount = 9;
// Drawn at y = bar top + 2; the first letter is the hot letter.
constexpr BarLabel kBarLabels[kBarLabelCount] = {
    {"Renew", 95}, {"Skylns", 145}, {"Pace", 202}, {"Zoom", 243}, {"Access", 399},
    {"Find", 471}, {"Label", 508},  {"Menu", 562}, {"Bar", 608}};

// The four value cells: centre x and half width.
struct ValueCell {
  int16_t x;
  uint8_t halfWidth;
};
constexpr ValueCell kZoomCell = {258, 19};       // A: magnification
constexpr ValueCell kLatitudeCell = {314, 23};   // B: first direction text
constexpr ValueCell kLongitudeCell = {359, 21};  // C: second direction text
constexpr ValueCell kPaceCell = {217, 20};       // D: pace

// Click x to bar command: a click within 16 pixels of a centre; the last match wins.
struct BarHit {
  char letter;
  int16_t centreX;
};
constexpr int kBarHitCount = 13;
constexpr BarHit kBarHits[kBarHitCount] = {
    {'D', 60},  {'R', 112}, {'S', 165}, {'P', 215}, {'Z', 259}, {'G', 287}, {'V', 335},
    {'H', 386}, {'A', 420}, {'F', 476}, {'L', 528}, {'M', 576}, {'B', 618}};

// Menu item labels 1..43; a trailing chr 4 (diamond) marks a switch. hot: 1-based column
// of the hot letter.
struct MenuLabel {
  const char* text;
  uint8_t hot;
};
constexpr int kMenuLabelCount = 43;
extern const MenuLabel kMenuLabels[kMenuLabelCount + 1];

constexpr int kMenuCount = 12;
constexpr int kMenuCapacity = 10;
struct MenuDefinition {
  uint8_t count;
  uint8_t labels[kMenuCapacity];
  const char* hotkeys;
};
extern const MenuDefinition kMenuDefinitions[kMenuCount + 1];  // 1..12

// Planet names padded to seven characters, 1..9.
extern const char* const kPlanetNames[10];
