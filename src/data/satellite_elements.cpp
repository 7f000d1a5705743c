/*
 * Supplies the satellites' constant data through two lookups that share one numbering of planets
 * and satellites. SatellitesOf returns a planet's whole table, while MeanElementsOf returns a
 * single record from a second set of tables kept in the same order. Where that record is not
 * published it carries just an epoch and two angles, so the size and shape of the orbit have to
 * come from the SatelliteRecord with the same number. Entry 0 of each table is empty.
 */
#include "data/satellite_elements.h"

namespace {

// Also the unit for the masses of Phobos, Deimos and Charon, which are written as fractions of it.
constexpr float kMoonMass = 0.073483f;  // 10^24 kg

// clang-format off
constexpr SatelliteRecord kEarth[] = {
  {}, {"Moon", "     ", 0.3844f, 0.0549f, 5.13f, kMoonMass, 1738, 4},
};
// Phobos, at 1.3e-7 of the Moon's mass, comes to about 9.6e-9 in the table's unit of 10^24 kg.
constexpr SatelliteRecord kMars[] = {
  {},
  {"Phobos", "     ", 0.0094f, 0.015f, 1.0f, 1.3e-7f * kMoonMass, 11, 3},
  {"Deimos", "     ", 0.023f, 0.0005f, 1.8f, 2.6e-8f * kMoonMass, 6, 3},
};
constexpr SatelliteRecord kJupiter[] = {
  {},
  {"Metis",    " XVI ", 0.128f, 0.0f, 0.0f, 1e-07f, 20, 2},
  {"Adrastea", " XV  ", 0.129f, 0.0f, 0.0f, 1.9e-08f, 10, 2},
  {"Amalthea", " V   ", 0.181f, 0.003f, 0.4f, 7.2e-06f, 90, 2},
  {"Thebe",    " XIV ", 0.222f, 0.015f, 0.8f, 7.6e-07f, 50, 2},
  {"Io",       "\xAFI   ", 0.422f, 0.004f, 0.04f, 0.0888f, 1815, 8},
  {"Europa",   "\xAFII  ", 0.671f, 0.009f, 0.47f, 0.0478f, 1569, 8},
  {"Ganymede", "\xAFIII ", 1.07f, 0.002f, 0.21f, 0.1481f, 2631, 8},
  {"Callisto", "\xAFIV  ", 1.883f, 0.007f, 0.51f, 0.1075f, 2400, 8},
  {"Leda",     " XIII", 11.094f, 0.14762f, 26.07f, 1e-08f, 8, 2},
  {"Himalia",  " VI  ", 11.48f, 0.15798f, 27.63f, 9.5e-06f, 93, 2},
  {"Lysithea", " X   ", 11.72f, 0.107f, 29.02f, 8e-08f, 18, 2},
  {"Elara",    " VII ", 11.737f, 0.20719f, 24.77f, 7.6e-07f, 38, 2},
  {"Ananke",   " XII ", 21.2f, 0.1687f, 147.0f, 4e-08f, 15, 2},
  {"Carme",    " XI  ", 22.6f, 0.20678f, 164.0f, 1e-07f, 20, 2},
  {"Pasiphae", " VIII", 23.5f, 0.378f, 145.0f, 1.9e-07f, 25, 2},
  {"Sinope",   " IX  ", 23.7f, 0.275f, 153.0f, 8e-08f, 18, 2},
};
// Tethys, Telesto and Calypso share one semi-major axis, as do Dione and Helene, so the axis
// cannot identify a satellite. Telesto, Calypso and Helene have mass 0, which rules out dividing
// by the mass without a test.
constexpr SatelliteRecord kSaturn[] = {
  {},
  {"Pan",        "     ", 0.1339f, 0.0f, 0.0f, 1e-10f, 5, 2},
  {"Atlas",      " XV  ", 0.13767f, 0.0f, 0.3f, 1.5e-08f, 15, 2},
  {"Prometheus", " XVI ", 0.14056f, 0.0f, 0.0f, 2e-07f, 55, 2},
  {"Pandora",    " XVII", 0.1406f, 0.0f, 0.0f, 1.5e-07f, 45, 2},
  {"Epimetheus", " XI  ", 0.151422f, 0.009f, 0.34f, 6e-07f, 46, 2},
  {"Janus",      " X   ", 0.151472f, 0.007f, 0.14f, 2.5e-06f, 77, 2},
  {"Mimas",      "\xAFI   ", 0.18552f, 0.0202f, 1.53f, 4.55e-05f, 196, 3},
  {"Enceladus",  "\xAFII  ", 0.23802f, 0.00452f, 0.0f, 7.39e-05f, 250, 3},
  {"Tethys",     "\xAFIII ", 0.29466f, 0.0f, 1.86f, 0.000739f, 530, 3},
  {"Telesto",    " XIII", 0.29466f, 0.0f, 0.0f, 0.0f, 15, 2},
  {"Calypso",    " XIV ", 0.29466f, 0.0f, 0.0f, 0.0f, 12, 2},
  {"Dione",      "\xAFIV  ", 0.3774f, 0.0022f, 0.02f, 0.00105f, 560, 3},
  {"Helene",     " XII ", 0.3774f, 0.005f, 0.0f, 0.0f, 16, 2},
  {"Rhea",       "\xAFV   ", 0.527f, 0.001f, 0.35f, 0.0025f, 765, 3},
  {"Titan",      "\xAFVI  ", 1.22183f, 0.02919f, 0.33f, 0.1353f, 2575, 8},
  {"Hyperion",   "\xAFVII ", 1.4811f, 0.104f, 0.43f, 1.7e-05f, 140, 3},
  {"Iapetus",    "\xAFVIII", 3.5613f, 0.02828f, 14.72f, 0.00188f, 730, 3},
  {"Phoebe",     " IX  ", 12.952f, 0.16326f, 177.0f, 7e-06f, 110, 2},
};
// The rows run outwards from the planet, not by designation: Miranda (V) is number 11, before
// Ariel (I) at 12. A row added or moved here needs the same change in kUranusElements.
constexpr SatelliteRecord kUranus[] = {
  {},
  {"Cordelia",  "     ", 0.0498f, 0.0f, 0.0f, 1.4e-08f, 13, 2},
  {"Ophelia",   "     ", 0.0538f, 0.01f, 0.0f, 2.5e-08f, 16, 2},
  {"Bianca",    "     ", 0.0592f, 0.0f, 0.0f, 6.5e-08f, 22, 2},
  {"Cressida",  "     ", 0.0618f, 0.0f, 0.0f, 2.2e-07f, 33, 2},
  {"Desdemona", "     ", 0.0627f, 0.0f, 0.0f, 1.5e-07f, 29, 2},
  {"Juliet",    "     ", 0.0644f, 0.0f, 0.0f, 4.5e-07f, 42, 2},
  {"Portia",    "     ", 0.0661f, 0.0f, 0.0f, 1e-06f, 55, 2},
  {"Rosalind",  "     ", 0.0699f, 0.0f, 0.0f, 1.5e-07f, 29, 2},
  {"Belinda",   "     ", 0.0753f, 0.0f, 0.0f, 2.4e-07f, 34, 2},
  {"Puck",      "\xAF    ", 0.086f, 0.0f, 0.0f, 2.79e-06f, 77, 2},
  {"Miranda",   "\xAFV   ", 0.1294f, 0.0f, 4.2f, 0.000173f, 240, 3},
  {"Ariel",     "\xAFI   ", 0.191f, 0.0034f, 0.3f, 0.00156f, 587, 3},
  {"Umbriel",   "\xAFII  ", 0.2663f, 0.005f, 0.36f, 0.00104f, 596, 3},
  {"Titania",   "\xAFIII ", 0.4359f, 0.0022f, 0.14f, 0.00589f, 797, 3},
  {"Oberon",    "\xAFIV  ", 0.5835f, 0.0008f, 0.1f, 0.00598f, 773, 3},
};
// An inclination above 90 degrees, such as Triton's 159, means a retrograde orbit. Nereid's
// eccentricity of 0.756 takes it from about 1.34 to 9.68 million km from the planet.
constexpr SatelliteRecord kNeptune[] = {
  {},
  {"Naiad",    "     ", 0.0482f, 0.0f, 4.5f, 1.1e-07f, 27, 2},
  {"Thalassa", "     ", 0.05f, 0.0f, 0.0f, 3.6e-07f, 40, 2},
  {"Despoina", "     ", 0.0525f, 0.0f, 0.0f, 2.4e-06f, 75, 2},
  {"1989N4",   "     ", 0.062f, 0.0f, 0.0f, 4.1e-06f, 90, 2},
  {"1989N2",   "     ", 0.0736f, 0.01f, 0.0f, 4.8e-06f, 95, 2},
  {"Proteus",  "     ", 0.1176f, 0.01f, 0.0f, 4.46e-05f, 207, 3},
  {"Triton",   "\xAFI   ", 0.354f, 0.01f, 159.0f, 0.0214f, 1352, 8},
  {"Nereid",   "\xAFII  ", 5.511f, 0.756f, 27.553f, 6e-06f, 170, 2},
};
// Charon's factor gives a mass of about 0.0030 in units of 10^24 kg.
constexpr SatelliteRecord kPluto[] = {
  {}, {"Charon", "     ", 0.0196f, 0.0f, 94.3f, 0.0408258f * kMoonMass, 593, 4},
};

// JPL Solar System Dynamics, "Planetary Satellite Mean Orbital Parameters" (mean elements
// referred to the local Laplace planes): Mars, solution MAR080, epoch 1950 Jan 1.0 TT;
// Jupiter, epoch 1997 Jan 16.0 TT.
constexpr double kMarsEpoch = 2433282.5, kJupiterEpoch = 2450464.5, kJ2000 = 2451545.0;
// The axis is in km here, against 10^6 km in the satellites table: 9376.0 for Phobos beside
// 0.0094. The angles follow in the order w, M, i, node. A mean motion of 1128.84 degrees per day
// is about 3.14 revolutions a day.
constexpr SatelliteMeanElements kMarsElements[] = {
  {},
  {kMarsEpoch, 9376.0, 0.0151, 150.057, 91.059, 1.075, 207.784, 1128.8447569, 1.1316, 2.2617, 317.671, 52.893, true},
  {kMarsEpoch, 23458.0, 0.0002, 260.729, 325.329, 1.788, 24.525, 285.1618790, 27.3703, 54.5367, 316.657, 53.529, true},
};
// Our phases (published = false): the argument of periapsis 37 k and the mean anomaly by
// the golden angle, so that the members of a system stand apart.
constexpr SatelliteMeanElements Ours(int k) {
  // For k = 2 the argument of periapsis is 74 and the mean anomaly 275.016 degrees. The angles are
  // not reduced to one turn: k = 15 gives a mean anomaly of 2062.62. The zeros for the axis,
  // eccentricity, inclination and mean motion are not data.
  return {kJ2000, 0.0, 0.0, 37.0 * k, 137.508 * k, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, false};
}
// Entries 3 to 8, Amalthea to Callisto, are published. The others pass their own index to Ours, so
// that each gets a different phase and still lines up with kJupiter.
constexpr SatelliteMeanElements kJupiterElements[] = {
  {},
  Ours(1),
  Ours(2),
  {kJupiterEpoch, 181400.0, 0.0032, 155.873, 185.194, 0.380, 108.946, 722.6317143, 0.196, 0.393, 268.057, 64.495, true},
  {kJupiterEpoch, 221900.0, 0.0176, 234.269, 135.956, 1.080, 235.694, 533.7002568, 0.398, 0.797, 268.057, 64.495, true},
  {kJupiterEpoch, 421800.0, 0.0041, 84.129, 342.021, 0.036, 43.977, 203.4889583, 1.625, 7.420, 268.057, 64.495, true},
  {kJupiterEpoch, 671100.0, 0.0094, 88.970, 171.016, 0.466, 219.106, 101.3747242, 1.394, 30.184, 268.084, 64.506, true},
  {kJupiterEpoch, 1070400.0, 0.0013, 192.417, 317.540, 0.177, 63.552, 50.3176072, 63.549, 132.654, 268.168, 64.543, true},
  {kJupiterEpoch, 1882700.0, 0.0074, 52.643, 181.408, 0.192, 298.848, 21.5710728, 205.75, 338.82, 268.639, 64.749, true},
  Ours(9), Ours(10), Ours(11), Ours(12), Ours(13), Ours(14), Ours(15), Ours(16),
};
// None of these is published, so only the epoch, w and M carry information.
constexpr SatelliteMeanElements kUranusElements[] = {
  {}, Ours(1), Ours(2), Ours(3), Ours(4), Ours(5), Ours(6), Ours(7), Ours(8),
  Ours(9), Ours(10), Ours(11), Ours(12), Ours(13), Ours(14), Ours(15),
};
constexpr SatelliteMeanElements kNeptuneElements[] = {
  {}, Ours(1), Ours(2), Ours(3), Ours(4), Ours(5), Ours(6), Ours(7), Ours(8),
};
constexpr SatelliteMeanElements kPlutoElements[] = {{}, Ours(1)};
// clang-format on

}  // namespace

// Text rather than numbers, so each value keeps its own count of decimals: 0 and 118 beside 23.45.
const char* const planetInclinationText[10] = {"", "0", "177.3", "23.45", "25.19", "3.12",
                                               "26.73", "97.86", "29.56", "118"};

// The tables are static, so the pointer stays valid for the whole run. It does not tell the
// length, and the caller needs the count from elsewhere to stay within the table.
const SatelliteRecord* SatellitesOf(int p) {
  switch (p) {
    case 3: return kEarth;
    case 4: return kMars;
    case 5: return kJupiter;
    case 6: return kSaturn;
    case 7: return kUranus;
    case 8: return kNeptune;
    case 9: return kPluto;
    // Numbers outside 1 to 9 end here as well as Mercury and Venus, so test the result before
    // indexing it.
    default: return nullptr;
  }
}

const SatelliteMeanElements* MeanElementsOf(int p, int k) {
  const SatelliteMeanElements* table = nullptr;
  int count = 0;
  switch (p) {
    // The counts are written by hand and must follow the tables: one too high lets k reach past
    // the end, one too low hides the last satellite.
    case 4: table = kMarsElements, count = 2; break;
    case 5: table = kJupiterElements, count = 16; break;
    case 7: table = kUranusElements, count = 15; break;
    case 8: table = kNeptuneElements, count = 8; break;
    case 9: table = kPlutoElements, count = 1; break;
    // Earth and Saturn land here although SatellitesOf knows their satellites, so null does not
    // mean that the planet has none.
    default: return nullptr;
  }
  // k = 0 is refused because that entry is the empty placeholder. For Mars, k = 2 gives Deimos and
  // k = 3 gives null.
  return k >= 1 && k <= count ? &table[k] : nullptr;
}
