/*
 * Evaluates trigonometric series for the four moons of Jupiter and turns the results into
 * rectangular coordinates. The terms stand in tables as a coefficient and a short text argument;
 * the texts are parsed once, on first use, into multipliers over a vector of angles, and later
 * calls only multiply and add. For a given day GalileanMoonPositions fills that vector in a fixed
 * order: mean angles first, then the longitude sums, then the true longitudes that the latitude
 * tables need. Latitude, radius and longitude then pass through four rotations, from Jupiter's
 * equator to the ecliptic of date. The parsed tables are the one thing shared between calls, and
 * they are constant once built.
 */
#include "astro/galilean_moons.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// The arguments the terms are formed of: the mean longitudes l, the true longitudes L (l plus
// the sum of its terms), the perijoves p (pi), the nodes w (omega), the sums S (Sigma) of the
// longitude terms, the node of Jupiter's equator psi, Jupiter's perihelion PI, the mean
// anomalies G of Jupiter and G' of Saturn, and phi (Phi lambda), the great libration.
enum Symbol { kL1, kTrue1 = 4, kP1 = 8, kW1 = 12, kS1 = 16, kPsi = 20, kBigPi, kG, kGp, kPhi, kSymbols };

// A term's argument in a short written form: "2l1-2l2", "l2-2l3+p3", "5G'-2G+52.225",
// "3L1-4l2-1.9927S1+w2" (a bare number is a constant in degrees).
struct Argument {
  // Indexed by Symbol; a symbol the text does not mention keeps 0 and drops out of the angle.
  double multiplier[kSymbols] = {};
  double constant = 0.0;
  bool readable = true;
};

// Matches one name at s and moves s past it, so Parse can go on from there. Returns the Symbol
// index, or -1 when no name fits or the moon's digit is not 1..4.
int SymbolAt(const char*& s) {
  struct Name {
    const char* text;
    int symbol;
  };
  // Longest names first, so that "psi" is not read as "p" and "G'" not as "G".
  static const Name names[] = {{"psi", kPsi}, {"phi", kPhi}, {"PI", kBigPi}, {"G'", kGp}, {"G", kG},
                               {"l", kL1},    {"L", kTrue1}, {"p", kP1},     {"w", kW1},  {"S", kS1}};
  for (const Name& n : names) {
    const size_t len = std::strlen(n.text);
    if (std::strncmp(s, n.text, len) != 0) continue;
    s += len;
    // Symbols below kPsi come in blocks of four, one slot per moon, so the digit is an offset:
    // "p3" gives kP1 + 2 = 10. The enum has to keep these blocks contiguous and ahead of kPsi.
    if (n.symbol < kPsi) {
      const int moon = *s - '1';  // the moon's digit 1..4
      if (moon < 0 || moon > 3) return -1;
      ++s;
      return n.symbol + moon;
    }
    return n.symbol;
  }
  return -1;
}

// Reads sign, number and name in turn until the text ends. "2l1-2l2" gives multiplier 2 for l1 and
// -2 for l2; "5G'-2G+52.225" gives 5 for G', -2 for G and the constant 52.225. No spaces are
// accepted, and an empty text gives an angle of zero.
Argument Parse(const char* s) {
  Argument a;
  while (*s != '\0') {
    double sign = 1.0;
    // The sign is consumed here, so strtod sees the bare magnitude and a name without a number, as
    // in "-p4", still gets its minus.
    if (*s == '+' || *s == '-') sign = *s++ == '-' ? -1.0 : 1.0;
    char* end = nullptr;
    const double number = std::strtod(s, &end);
    // strtod leaves end at s when there are no digits and returns 0, so this flag is what
    // separates "p4", multiplier 1, from a written zero.
    const bool hasNumber = end != s;
    s = end;
    if (*s == '\0' || *s == '+' || *s == '-') {
      a.constant += sign * number;  // a bare number
      continue;
    }
    const int symbol = SymbolAt(s);
    if (symbol < 0 || symbol >= kSymbols) {
      a.readable = false;  // a term written wrongly in the tables below
      return a;
    }
    // Added rather than assigned, so a symbol written twice in one argument accumulates.
    a.multiplier[symbol] += sign * (hasNumber ? number : 1.0);
  }
  return a;
}

// The unit of the coefficient depends on the table: degrees for the longitudes, a plain ratio for
// the latitude tangents and the radii.
struct Term {
  double coefficient;
  const char* argument;
};

// Periodic terms of the longitudes, degrees.
constexpr Term kSigma1[] = {
    {0.47259, "2l1-2l2"},  {-0.03478, "p3-p4"},        {0.01081, "l2-2l3+p3"},      {0.00738, "phi"},
    {0.00713, "l2-2l3+p2"}, {-0.00674, "p1+p3-2PI-2G"}, {0.00666, "l2-2l3+p4"},      {0.00445, "l1-p3"},
    {-0.00354, "l1-l2"},   {-0.00317, "2psi-2PI"},     {0.00265, "l1-p4"},          {-0.00186, "G"},
    {0.00162, "p2-p3"},    {0.00158, "4l1-4l2"},       {-0.00155, "l1-l3"},         {-0.00138, "psi+w3-2PI-2G"},
    {-0.00115, "2l1-4l2+2w2"}, {0.00089, "p2-p4"},     {0.00085, "l1+p3-2PI-2G"},   {0.00083, "w2-w3"},
    {0.00053, "psi-w2"}};
constexpr Term kSigma2[] = {
    {1.06476, "2l2-2l3"},   {0.04256, "l1-2l2+p3"},      {0.03581, "l2-p3"},          {0.02395, "l1-2l2+p4"},
    {0.01984, "l2-p4"},     {-0.01778, "phi"},           {0.01654, "l2-p2"},          {0.01334, "l2-2l3+p2"},
    {0.01294, "p3-p4"},     {-0.01142, "l2-l3"},         {-0.01057, "G"},             {-0.00775, "2psi-2PI"},
    {0.00524, "2l1-2l2"},   {-0.00460, "l1-l3"},         {0.00316, "psi-2G+w3-2PI"},  {-0.00203, "p1+p3-2PI-2G"},
    {0.00146, "psi-w3"},    {-0.00145, "2G"},            {0.00125, "psi-w4"},         {-0.00115, "l1-2l3+p3"},
    {-0.00094, "2l2-2w2"},  {0.00086, "2l1-4l2+2w2"},    {-0.00086, "5G'-2G+52.225"}, {-0.00078, "l2-l4"},
    {-0.00064, "3l3-7l4+4p4"}, {0.00064, "p1-p4"},       {-0.00063, "l1-2l3+p4"},     {0.00058, "w3-w4"},
    {0.00056, "2psi-2PI-2G"}, {0.00056, "2l2-2l4"},      {0.00055, "2l1-2l3"},        {0.00052, "3l3-7l4+p3+3p4"},
    {-0.00043, "l1-p3"},    {0.00041, "5l2-5l3"},        {0.00041, "p4-PI"},          {0.00032, "w2-w3"},
    {0.00032, "2l3-2G-2PI"}};
constexpr Term kSigma3[] = {
    {0.16490, "l3-p3"},     {0.09081, "l3-p4"},          {-0.06907, "l2-l3"},         {0.03784, "p3-p4"},
    {0.01846, "2l3-2l4"},   {-0.01340, "G"},             {-0.01014, "2psi-2PI"},      {0.00704, "l2-2l3+p3"},
    {-0.00620, "l2-2l3+p2"}, {-0.00541, "l3-l4"},        {0.00381, "l2-2l3+p4"},      {0.00235, "psi-w3"},
    {0.00198, "psi-w4"},    {0.00176, "phi"},            {0.00130, "3l3-3l4"},        {0.00125, "l1-l3"},
    {-0.00119, "5G'-2G+52.225"}, {0.00109, "l1-l2"},     {-0.00100, "3l3-7l4+4p4"},   {0.00091, "w3-w4"},
    {0.00080, "3l3-7l4+p3+3p4"}, {-0.00075, "2l2-3l3+p3"}, {0.00072, "p1+p3-2PI-2G"}, {0.00069, "p4-PI"},
    {-0.00058, "2l3-3l4+p4"}, {-0.00057, "l3-2l4+p4"},   {0.00056, "l3+p3-2PI-2G"},   {-0.00052, "l2-2l3+p1"},
    {-0.00050, "p2-p3"},    {0.00048, "l3-2l4+p3"},      {-0.00045, "2l2-3l3+p4"},    {-0.00041, "p2-p4"},
    {-0.00038, "2G"},       {-0.00037, "p3-p4+w3-w4"},   {-0.00032, "3l3-7l4+2p3+2p4"}, {0.00030, "4l3-4l4"},
    {0.00029, "l3+p4-2PI-2G"}, {-0.00028, "w3+psi-2PI-2G"}, {0.00026, "l3-PI-G"},     {0.00024, "l2-3l3+2l4"},
    {0.00021, "2l3-2PI-2G"}, {-0.00021, "l3-p2"},        {0.00017, "2l3-2p3"}};
constexpr Term kSigma4[] = {
    {0.84287, "l4-p4"},     {0.03431, "p4-p3"},          {-0.03305, "2psi-2PI"},      {-0.03211, "G"},
    {-0.01862, "l4-p3"},    {0.01186, "psi-w4"},         {0.00623, "l4+p4-2G-2PI"},   {0.00387, "2l4-2p4"},
    {-0.00284, "5G'-2G+52.225"}, {-0.00234, "2psi-2p4"}, {-0.00223, "l3-l4"},         {-0.00208, "l4-PI"},
    {0.00178, "psi+w4-2p4"}, {0.00134, "p4-PI"},         {0.00125, "2l4-2G-2PI"},     {-0.00117, "2G"},
    {-0.00112, "2l3-2l4"},  {0.00107, "3l3-7l4+4p4"},    {0.00102, "l4-G-PI"},        {0.00096, "2l4-psi-w4"},
    {0.00087, "2psi-2w4"},  {-0.00085, "3l3-7l4+p3+3p4"}, {0.00085, "l3-2l4+p4"},     {-0.00081, "2l4-2psi"},
    {0.00071, "l4+p4-2PI-3G"}, {0.00061, "l1-l4"},       {-0.00056, "psi-w3"},        {-0.00054, "l3-2l4+p3"},
    {0.00051, "l2-l4"},     {0.00042, "2psi-2G-2PI"},    {0.00039, "2p4-2w4"},        {0.00036, "psi+PI-p4-w4"},
    {0.00035, "2G'-G+188.37"}, {-0.00035, "l4-p4+2PI-2psi"}, {-0.00032, "l4+p4-2PI-G"}, {0.00030, "2G'-2G+149.15"},
    {0.00029, "3l3-7l4+2p3+2p4"}, {0.00028, "l4-p4+2psi-2PI"}, {-0.00028, "2l4-2w4"}, {-0.00027, "p3-p4+w3-w4"},
    {-0.00026, "5G'-3G+188.37"}, {0.00025, "w4-w3"},     {-0.00025, "l2-3l3+2l4"},    {-0.00023, "3l3-3l4"},
    {0.00021, "2l4-2PI-3G"}, {-0.00021, "2l3-3l4+p4"},   {0.00019, "l4-p4-G"},        {-0.00019, "2l4-p3-p4"},
    {-0.00018, "l4-p4+G"},  {-0.00016, "l4+p3-2PI-2G"}};

// Terms of the tangents of the latitudes above Jupiter's equator.
constexpr Term kLatitude1[] = {
    {0.0006393, "L1-w1"}, {0.0001825, "L1-w2"}, {0.0000329, "L1-w3"}, {-0.0000311, "L1-psi"},
    {0.0000093, "L1-w4"}, {0.0000075, "3L1-4l2-1.9927S1+w2"}, {0.0000046, "L1+psi-2PI-2G"}};
// L is the true longitude, l the mean one. Multipliers need not be whole: "1.0146S2" takes that
// multiple of the second moon's summed longitude terms, which is why the sums keep slots of their
// own in the vector.
constexpr Term kLatitude2[] = {
    {0.0081004, "L2-w2"}, {0.0004512, "L2-w3"}, {-0.0003284, "L2-psi"}, {0.0001160, "L2-w4"},
    {0.0000272, "l1-2l3+1.0146S2+w2"}, {-0.0000144, "L2-w1"}, {0.0000143, "L2+psi-2PI-2G"},
    {0.0000035, "L2-psi+G"}, {-0.0000028, "l1-2l3+1.0146S2+w3"}};
constexpr Term kLatitude3[] = {
    {0.0032402, "L3-w3"}, {-0.0016911, "L3-psi"}, {0.0006847, "L3-w4"}, {-0.0002797, "L3-w2"},
    {0.0000321, "L3+psi-2PI-2G"}, {0.0000051, "L3-psi+G"}, {-0.0000045, "L3-psi-G"},
    {-0.0000045, "L3+psi-2PI"}, {0.0000037, "L3+psi-2PI-3G"}, {0.0000030, "2l2-3L3+4.03S3+w2"},
    {-0.0000021, "2l2-3L3+4.03S3+w3"}};
constexpr Term kLatitude4[] = {
    {-0.0076579, "L4-psi"}, {0.0044134, "L4-w4"}, {-0.0005112, "L4-w3"}, {0.0000773, "L4+psi-2PI-2G"},
    {0.0000104, "L4-psi+G"}, {-0.0000102, "L4-psi-G"}, {0.0000088, "L4+psi-2PI-3G"}, {-0.0000038, "L4+psi-2PI-G"}};

// Terms of the radii, relative to the mean distance (in Jupiter radii).
constexpr double kMeanDistance[4] = {5.90569, 9.39657, 14.98832, 26.36273};
// These are summed with cosines, unlike the other two sets. A negative coefficient on "l1-p3"
// makes the radius smallest when the two angles coincide.
constexpr Term kRadius1[] = {
    {-0.0041339, "2l1-2l2"}, {-0.0000387, "l1-p3"}, {-0.0000214, "l1-p4"}, {0.0000170, "l1-l2"},
    {-0.0000131, "4l1-4l2"}, {0.0000106, "l1-l3"}, {-0.0000066, "l1+p3-2PI-2G"}};
constexpr Term kRadius2[] = {
    {0.0093848, "l1-l2"}, {-0.0003116, "l2-p3"}, {-0.0001744, "l2-p4"}, {-0.0001442, "l2-p2"},
    {0.0000553, "l2-l3"}, {0.0000523, "l1-l3"}, {-0.0000290, "2l1-2l2"}, {0.0000164, "2l2-2w2"},
    {0.0000107, "l1-2l3+p3"}, {-0.0000102, "l2-p1"}, {-0.0000091, "2l1-2l3"}};
constexpr Term kRadius3[] = {
    {-0.0014388, "l3-p3"}, {-0.0007917, "l3-p4"}, {0.0006342, "l2-l3"}, {-0.0001761, "2l3-2l4"},
    {0.0000294, "l3-l4"}, {-0.0000156, "3l3-3l4"}, {0.0000156, "l1-l3"}, {-0.0000153, "l1-l2"},
    {0.0000070, "2l2-3l3+p3"}, {-0.0000051, "l3+p3-2PI-2G"}};
constexpr Term kRadius4[] = {
    {-0.0073546, "l4-p4"}, {0.0001621, "l4-p3"}, {0.0000974, "l3-l4"}, {-0.0000543, "l4+p4-2PI-2G"},
    {-0.0000271, "2l4-2p4"}, {0.0000182, "l4-PI"}, {0.0000177, "2l3-2l4"}, {-0.0000167, "2l4-psi-w4"},
    {0.0000167, "psi-w4"}, {-0.0000155, "2l4-2PI-2G"}, {0.0000142, "2l4-2psi"}, {0.0000105, "l1-l4"},
    {0.0000092, "l2-l4"}, {-0.0000089, "l4-PI-G"}, {-0.0000062, "l4+p4-2PI-3G"}, {0.0000048, "2l4-2w4"}};

// A table with its length, so that tables of different sizes can sit in one array indexed by moon.
struct Series {
  const Term* terms;
  int count;
};
template <int N>
constexpr Series Of(const Term (&t)[N]) {
  // N is deduced from the array, so adding a term to a table updates its count by itself.
  return {t, N};
}
constexpr Series kSigma[4] = {Of(kSigma1), Of(kSigma2), Of(kSigma3), Of(kSigma4)};
constexpr Series kLatitude[4] = {Of(kLatitude1), Of(kLatitude2), Of(kLatitude3), Of(kLatitude4)};
constexpr Series kRadius[4] = {Of(kRadius1), Of(kRadius2), Of(kRadius3), Of(kRadius4)};

// Only the longest table of each kind is checked against the array sizes in ParsedSeries. If
// another table outgrows it, that one needs the check instead.
static_assert(sizeof(kSigma3) / sizeof(Term) <= 64 && sizeof(kSigma4) / sizeof(Term) <= 64, "room for the terms");
// kRadius4 has exactly 16 terms and fills its row, so one more term there needs larger arrays.
static_assert(sizeof(kLatitude3) / sizeof(Term) <= 16 && sizeof(kRadius4) / sizeof(Term) <= 16, "room for the terms");

// The written arguments, read once.
struct ParsedSeries {
  // Entry n of a row belongs to term n of the same moon's table. Entries past the table's count
  // stay default and are not visited by the sums.
  Argument sigma[4][64], latitude[4][16], radius[4][16];
  int unreadable = 0;
  ParsedSeries() {
    for (int m = 0; m < 4; ++m) {
      for (int n = 0; n < kSigma[m].count; ++n) Read(sigma[m][n], kSigma[m].terms[n]);
      for (int n = 0; n < kLatitude[m].count; ++n) Read(latitude[m][n], kLatitude[m].terms[n]);
      for (int n = 0; n < kRadius[m].count; ++n) Read(radius[m][n], kRadius[m].terms[n]);
    }
  }
  void Read(Argument& a, const Term& t) {
    a = Parse(t.argument);
    // A term that fails to parse is counted but keeps its slot, holding whatever was read before
    // the failure, so indices stay in step with the table.
    unreadable += a.readable ? 0 : 1;
  }
};

// The local static is built on the first call, and the language makes that initialization happen
// once even with several threads.
const ParsedSeries& Parsed() {
  static const ParsedSeries parsed;
  return parsed;
}

// Forms the argument in degrees and returns radians. Nothing is reduced to one turn, since sine
// and cosine are periodic.
double Angle(const Argument& a, const double (&v)[kSymbols]) {
  double degrees = a.constant;
  for (int j = 0; j < kSymbols; ++j)
    if (a.multiplier[j] != 0.0) degrees += a.multiplier[j] * v[j];
  return degrees * kRad;
}

// args must be the row parsed from the same table as s. The tables run roughly from large to
// small, so going backwards adds small terms first and loses less to rounding. At t = 0 the first
// term of kSigma1 has the angle 2(106.07719 - 175.73161) = -139.309 degrees and adds 0.47259 times
// its sine, about -0.308 degrees.
double SumOfSines(const Series& s, const Argument* args, const double (&v)[kSymbols]) {
  double sum = 0.0;
  for (int n = s.count - 1; n >= 0; --n) sum += s.terms[n].coefficient * std::sin(Angle(args[n], v));
  return sum;
}

double SumOfCosines(const Series& s, const Argument* args, const double (&v)[kSymbols]) {
  double sum = 0.0;
  for (int n = s.count - 1; n >= 0; --n) sum += s.terms[n].coefficient * std::cos(Angle(args[n], v));
  return sum;
}

}  // namespace

// Parses the tables if nothing has done so yet, so it can be called before any position is asked
// for.
int UnreadableGalileanTerms() { return Parsed().unreadable; }

void GalileanMoonPositions(double jd, double out[4][3]) {
  const ParsedSeries& parsed = Parsed();
  // Days from the epoch of the constants below, whose rates are in degrees per day.
  const double t = jd - 2443000.5;
  double v[kSymbols] = {};
  // Each pair is the value at t = 0 and the daily rate. The first moon's 203.48895579 degrees a
  // day makes a full turn in about 1.769 days, the fourth's 21.571071177 in about 16.69. The rates
  // in w0 are negative because the nodes move backwards.
  const double l0[4][2] = {{106.07719, 203.48895579}, {175.73161, 101.374724735}, {120.55883, 50.317609207}, {84.44459, 21.571071177}};
  const double p0[4][2] = {{97.0881, 0.16138586}, {154.8663, 0.04726307}, {188.1840, 0.00712734}, {335.2868, 0.00184000}};
  const double w0[4][2] = {{312.3346, -0.13279386}, {100.4411, -0.03263064}, {119.1942, -0.00717703}, {322.6186, -0.00175934}};
  for (int m = 0; m < 4; ++m) {
    v[kL1 + m] = l0[m][0] + l0[m][1] * t;
    v[kP1 + m] = p0[m][0] + p0[m][1] * t;
    v[kW1 + m] = w0[m][0] + w0[m][1] * t;
  }
  // A slow periodic correction in degrees, at most about 0.365, applied to G alone.
  const double gamma = 0.33033 * std::sin((163.679 + 0.0010512 * t) * kRad) + 0.03439 * std::sin((34.486 - 0.0161731 * t) * kRad);
  v[kPhi] = 199.6766 + 0.1737919 * t;
  v[kPsi] = 316.5182 - 0.00000208 * t;
  v[kG] = 30.23756 + 0.0830925701 * t + gamma;
  v[kGp] = 31.97853 + 0.0334597339 * t;
  v[kBigPi] = 13.469942;
  // The longitude tables use no S or L, so the order of the moons does not matter here. The
  // latitude tables use both, so this loop must finish before they are summed.
  for (int m = 0; m < 4; ++m) {
    v[kS1 + m] = SumOfSines(kSigma[m], parsed.sigma[m], v);
    v[kTrue1 + m] = v[kL1 + m] + v[kS1 + m];
  }
  // Precession from the theory's fixed equinox (B1950) to that of date, degrees.
  const double T0 = (jd - 2433282.423) / 36525.0;
  const double precession = (1.3966626 + 0.0003088 * T0) * T0;
  // Precession goes into local copies of psi and the longitude, while v stays in the fixed equinox
  // the series expect. It cancels in L - psi and takes effect in psi - node, because node is
  // already measured from the equinox of date.
  const double psi = (v[kPsi] + precession) * kRad;
  // Jupiter's equator on its orbit (I), its orbit on the ecliptic of date (i, node).
  const double T = (jd - 2451545.0) / 36525.0;
  const double I = (3.120262 + 0.0006 * (jd - 2415020.0) / 36525.0) * kRad;
  const double node = (100.464441 + (1.0209550 + (0.00040117 + 0.000000569 * T) * T) * T) * kRad;
  const double incl = (1.303270 + (-0.0054966 + (0.00000465 - 0.000000004 * T) * T) * T) * kRad;
  const double sI = std::sin(I), cI = std::cos(I), si = std::sin(incl), ci = std::cos(incl);
  const double sN = std::sin(node), cN = std::cos(node), sF = std::sin(psi - node), cF = std::cos(psi - node);
  for (int m = 0; m < 4; ++m) {
    // The series gives the tangent of the latitude, hence the arctangent.
    const double B = std::atan(SumOfSines(kLatitude[m], parsed.latitude[m], v));
    // The cosine sum is relative: the leading 0.0041339 of the first moon moves its radius by up
    // to about 0.0244 Jupiter radii.
    const double R = kMeanDistance[m] * (1.0 + SumOfCosines(kRadius[m], parsed.radius[m], v));
    const double L = (v[kTrue1 + m] + precession) * kRad;
    // In Jupiter's equator from the node psi, then to its orbit, to the ecliptic, to the equinox.
    const double x = R * std::cos(L - psi) * std::cos(B), y = R * std::sin(L - psi) * std::cos(B), z = R * std::sin(B);
    // Turns about the x axis, the line of the node psi, by I. The x component is unchanged.
    const double a1 = x, b1 = y * cI - z * sI, c1 = y * sI + z * cI;
    // Turns within the orbit's plane by psi - node, so that x points along the orbit's node on the
    // ecliptic, the axis the next tilt needs.
    const double a2 = a1 * cF - b1 * sF, b2 = a1 * sF + b1 * cF;
    // Tilts by incl about that node line; a2 lies on the axis and carries over unchanged.
    const double b3 = b2 * ci - c1 * si, c3 = b2 * si + c1 * ci;
    // The last turn, by node, brings x to the equinox of date. All four steps are rotations, so
    // the vector keeps the length R.
    out[m][0] = a2 * cN - b3 * sN;
    out[m][1] = a2 * sN + b3 * cN;
    out[m][2] = c3;
  }
}
