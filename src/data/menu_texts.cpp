/*
 * Holds the menus as constant tables that refer to each other by number. A definition lists
 * indices into kMenuLabels, and its hotkeys string has one letter for each index in the same
 * order. Moving or inserting a label therefore changes what the definitions show. Entry 0 of each
 * table is a placeholder, since numbering starts at 1.
 */
#include "data/menu_texts.h"

// The second value counts from 1: "eXit Lumen" has 2 for the X, "Print Labels" 7 for the L.
const MenuLabel kMenuLabels[kMenuLabelCount + 1] = {
    {"", 0},
    {"ConstelDraw\x04", 1}, {"Celest Grid", 8},  {"Earth View", 1},   {"Target&Lock", 1},
    {"Planets", 1},         {"AsteroidPlot", 1}, {"Space View", 1},   {"Planet Grid", 8},
    {"Tracking Off", 1},    {"DeepSky Objs", 1}, {"Help", 1},         {"Resume", 1},
    {"Save Status", 1},     {"Time Tics", 1},    {"Draw Orbits\x04", 1}, {"Move Center", 1},
    {"Print Labels", 7},    {"Move FindPos", 1}, {"Appar 3-Dist", 1}, {"More Options", 1},
    {"eXit Lumen", 2},      {"Earth's Sky", 1},  {"Cloud Cover\x04", 1}, {"3-D Orbits \x04", 1},
    {"Site Coords", 6},     {"1 Mercury", 1},    {"2 Venus", 1},      {"3 Earth", 1},
    {"4 Mars", 1},          {"5 Jupiter", 1},    {"6 Saturn", 1},     {"7 Uranus", 1},
    {"8 Neptune", 1},       {"9 Pluto", 1},      {"Messier Objs", 1}, {"Brt Galaxies", 1},
    {"Variables", 1},       {"Glob Cluster", 1}, {"Open Cluster", 1}, {"Pulsars", 1},
    {"Quasars", 1},         {"Radio Source", 1}, {"Xray Sources", 1},
};

// In menu 1, label 4 (Target&Lock) answers to T, label 1 (ConstelDraw) to C and label 2 (Celest
// Grid) to G.
const MenuDefinition kMenuDefinitions[kMenuCount + 1] = {
    {0, {}, ""},
    {10, {4, 1, 2, 5, 22, 6, 10, 20, 11, 21}, "TCGPEADMHX"},
    {10, {4, 1, 2, 5, 7, 6, 10, 20, 11, 21}, "TCGPSADMHX"},
    {7, {9, 8, 5, 3, 20, 11, 21}, "TGPEMHX"},
    {7, {9, 8, 5, 7, 20, 11, 21}, "TGPSMHX"},
    {8, {9, 1, 8, 5, 22, 20, 11, 21}, "TCGPEMHX"},
    {8, {12, 13, 14, 15, 16, 17, 24, 19}, "RSTDML3A"},
    {6, {12, 13, 14, 18, 17, 25}, "RSTMLC"},
    {8, {12, 13, 14, 15, 16, 17, 24, 19}, "RSTDML3A"},
    {6, {12, 13, 14, 15, 17, 25}, "RSTDLC"},
    {5, {12, 13, 23, 16, 17}, "RSCML"},
    {9, {26, 27, 28, 29, 30, 31, 32, 33, 34}, "123456789"},
    {9, {35, 36, 37, 38, 39, 40, 41, 42, 43}, "MBVGOPQRX"},
};

const char* const kPlanetNames[10] = {"",        "Mercury", "Venus  ", "Earth  ", "Mars   ",
                                      "Jupiter", "Saturn ", "Uranus ", "Neptune", "Pluto  "};
