#include "core/ephemeris_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "state/state.h"

#ifdef LUMEN_HAVE_ERFA
#include <erfa.h>
#endif

namespace {

struct ToolResult {
  int status;
  std::string out, err;
};

// The tool leaves the stream at its end, so it is rewound before reading. The stream is closed
// here and must not be used afterwards.
std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// The arguments are taken by value because argv points into their own writable characters, which
// must live until the call returns. There is no program name in front: args[0] is the first real
// argument, and an empty list gives a count of 0.
ToolResult RunTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunEphemerisTool(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, ReadAll(out), ReadAll(err)};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "Name lon L lat B r R" -> {L, B, R}
std::map<std::string, std::vector<double>> Bodies(const std::string& text) {
  std::map<std::string, std::vector<double>> bodies;
  for (const std::string& line : Lines(text)) {
    std::istringstream in(line);
    std::string name, k1, k2, k3;
    double a, b, c;
    // The labels are read but not compared, so the Moon's "dist" line fits as well as a planet's
    // "r" line. The jd, obliquity and gmst lines have too few fields and drop out.
    if (in >> name >> k1 >> a >> k2 >> b >> k3 >> c) bodies[name] = {a, b, c};
  }
  return bodies;
}

// The key is matched with the space after it, so a longer word with the same beginning is not
// taken. A missing key records a failure and returns NAN, which makes a following EXPECT_NEAR fail
// too.
double Value(const std::string& text, const std::string& key) {
  for (const std::string& line : Lines(text))
    if (line.rfind(key + " ", 0) == 0) return std::stod(line.substr(key.size() + 1));
  ADD_FAILURE() << "no line " << key;
  return NAN;
}

// Thirteen lines are three for time and obliquity, nine planets and the Moon. regex_match must
// cover the whole line, so a trailing blank or an extra decimal fails.
TEST(EphemerisTool, LinesOfAnInstantInTheirExactForm) {
  const ToolResult r = RunTool({"1991.0101"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 13u) << r.out;
  const std::string angle = "-?\\d+\\.\\d{6}", au = "\\d+\\.\\d{7}";
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("jd \\d+\\.\\d{6}"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("obliquity " + angle))) << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex("gmst " + angle))) << lines[2];
  const char* names[] = {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(std::regex_match(lines[3 + i], std::regex(std::string(names[i]) + " lon " + angle + " lat " + angle +
                                                              " r " + au)))
        << lines[3 + i];
  EXPECT_TRUE(std::regex_match(lines[12], std::regex("Moon lon " + angle + " lat " + angle + " dist \\d+\\.\\d")))
      << lines[12];
}

TEST(EphemerisTool, DateNumbersAreUniversalTimeJulianDaysDynamical) {
  // 1991 January 1.5 UT: JD 2448258.0 plus Delta-T of the year (1.9 minutes by the system's polynomial).
  const double t = (1991 - 1900) / 100.0;
  // The polynomial gives minutes and 1440 turns them into days. For 1991 t is 0.91, so the sum is
  // 0.41 + 1.0968 + 0.4134 = 1.9202 minutes, or about 0.001333 day.
  const double deltaT = (0.41 + 1.2053 * t + 0.4992 * t * t) / 1440;
  EXPECT_NEAR(Value(RunTool({"1991.01015"}).out, "jd"), 2448258.0 + deltaT, 2e-6);
  EXPECT_NEAR(Value(RunTool({"2448258.25"}).out, "jd"), 2448258.25, 2e-6);
  // A Julian day and the date that names the same instant give the same planets.
  char jd[32];
  // Nine decimals keep the rounding of the day far below the tolerances that follow.
  std::snprintf(jd, sizeof jd, "%.9f", 2448258.0 + deltaT);
  const auto a = Bodies(RunTool({jd}).out);
  const auto b = Bodies(RunTool({"1991.01015"}).out);
  EXPECT_NEAR(a.at("Earth")[0], b.at("Earth")[0], 2e-6);
  // The Moon moves about 13 degrees a day against the Earth's one, so the same small difference in
  // time needs a wider tolerance.
  EXPECT_NEAR(a.at("Moon")[0], b.at("Moon")[0], 2e-5);
}

#ifdef LUMEN_HAVE_ERFA
// ERFA's planetary and lunar theories, carried to the ecliptic of date, as the reference.
struct Place {
  double lon, lat, r;
};
// p is an equatorial vector and must not be zero, since its length divides the latitude term. The
// rotation leaves that length unchanged, so r keeps the unit of p. ERFA takes the day in two parts
// to preserve precision.
Place EclipticOfDate(double jd, double p[3]) {
  double rm[3][3], e[3];
  eraEcm06(2400000.5, jd - 2400000.5, rm);
  eraRxp(rm, p, e);
  const double r = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  double lon = std::atan2(e[1], e[0]) * 180 / M_PI;
  if (lon < 0) lon += 360;
  return {lon, std::asin(e[2] / r) * 180 / M_PI, r};
}

// Longitudes wrap at 360: 359.99 and 0.01 differ by 359.98, which becomes 0.02. Both angles must
// lie within one turn of each other.
double AngleApart(double a, double b) {
  const double d = std::fabs(a - b);
  return d > 180 ? 360 - d : d;
}

TEST(EphemerisTool, PlacesAgreeWithErfaInsideTheOuterPlanetFits) {
  const char* names[] = {"", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
  for (const char* when : {"1991.0101", "2000.0101", "1997.081518"}) {
    const ToolResult r = RunTool({when});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto bodies = Bodies(r.out);
    const double jd = Value(r.out, "jd");
    EXPECT_NEAR(Value(r.out, "obliquity"), eraObl06(2400000.5, jd - 2400000.5) * 180 / M_PI, 1e-4) << when;
    // Sidereal time for universal time, the system's own Delta-T taken off the dynamical day;
    // its day fraction runs in dynamical time, which leaves up to about a second (5e-4 h).
    const double year = 1900 + (jd - 2415020.0) / 365.25;
    const double t = (year - 1900) / 100;
    const double ut = jd - (0.41 + 1.2053 * t + 0.4992 * t * t) / 1440;
    // ERFA returns radians, and 12 / pi turns them into hours. It takes universal time for the
    // Earth's rotation and dynamical time for the precession, hence the two days.
    EXPECT_NEAR(Value(r.out, "gmst"), eraGmst06(2400000.5, ut - 2400000.5, 2400000.5, jd - 2400000.5) * 12 / M_PI,
                5e-4)
        << when;
    // Mean elements with the 1980-2004 fits of the outer planets: within 0.02 degree of
    // longitude; the distance of the outer planets keeps their great inequalities (0.1 au).
    for (int np = 1; np <= 8; ++np) {
      double pv[2][3];
      // pv[0] is the position and pv[1] the velocity. For planet 3 ERFA gives the Earth-Moon
      // barycentre, which lies about 3e-5 au from the Earth's centre, well inside the tolerances
      // below.
      eraPlan94(2400000.5, jd - 2400000.5, np, pv);
      const Place ref = EclipticOfDate(jd, pv[0]);
      const std::vector<double>& ours = bodies.at(names[np]);
      EXPECT_LT(AngleApart(ours[0], ref.lon), 0.02) << when << " " << names[np];
      EXPECT_NEAR(ours[1], ref.lat, 0.005) << when << " " << names[np];
      EXPECT_NEAR(ours[2], ref.r, np <= 4 ? 2e-4 : 0.1) << when << " " << names[np];
    }
    double pv[2][3];
    eraMoon98(2400000.5, jd - 2400000.5, pv);
    const Place moon = EclipticOfDate(jd, pv[0]);
    const std::vector<double>& ours = bodies.at("Moon");
    EXPECT_LT(AngleApart(ours[0], moon.lon), 0.01) << when;
    EXPECT_NEAR(ours[1], moon.lat, 0.005) << when;
    // ERFA gives the Moon's distance in au and the tool prints kilometres, so the reference is
    // converted before the 50 km comparison.
    EXPECT_NEAR(ours[2], moon.r * 149597870.7, 50.0) << when;
  }
}
#endif

TEST(EphemerisTool, IntegrationEndsWhereTheElementsPutThePlanets) {
  // Zero days gives the starting day as the tool prints it, with Delta-T already added, so the end
  // can be compared with exactly 100 days more.
  const ToolResult start = RunTool({"1991.0101", "--integrate", "0"});
  ASSERT_EQ(start.status, 0) << start.err;
  const ToolResult run = RunTool({"1991.0101", "--integrate", "100"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The integrated output is the jd line and nine planets; it has no Moon, obliquity or sidereal
  // time.
  ASSERT_EQ(Lines(run.out).size(), 10u) << run.out;
  EXPECT_NEAR(Value(run.out, "jd"), Value(start.out, "jd") + 100, 1e-6);
  const auto integrated = Bodies(run.out);
  // January, February and March 1991 have 90 days, so 100 days after January 1 is day 101 of the
  // year, April 11.
  const auto elements = Bodies(RunTool({"1991.0411"}).out);
  // After 100 days under the Sun alone (Jupiter and Saturn also under each other) the planets
  // stay near the mean elements' places for the end date: Mercury, whose started orbit runs
  // furthest from the mean motion, within 0.3 degree, the others within 0.1.
  for (const char* name : {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"}) {
    double d = std::fabs(integrated.at(name)[0] - elements.at(name)[0]);
    if (d > 180) d = 360 - d;
    EXPECT_LT(d, std::string(name) == "Mercury" ? 0.3 : 0.1) << name;
  }
}

// The calendar runs from -4680 January 1 to 9999 December 31, and 2000 and 1600 are leap years as
// multiples of 400. Going back 2 days from January 5 of -4680 ends on January 3, still inside; the
// refused cases further down go back 5 days from January 2.
TEST(EphemerisTool, LeapDaysAndEndsJustInsideTheCalendarAreTaken) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"2000.0229"}, {"1600.0229"}, {"9999.1231"}, {"-4680.0101"}, {"11700"},
           {"-4680.0105", "--integrate", "2", "--pace", "-18"},
           {"9999.1220", "--integrate", "2", "--pace", "18"}}) {
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
  }
}

TEST(EphemerisTool, AnUnknownArgumentIsQuotedShortAndEscaped) {
  // The escape bytes at the end would clear a terminal if they were printed raw.
  const ToolResult r = RunTool({"1991.0101", std::string(5000, 'x') + "\x1b[2J"});
  EXPECT_EQ(r.status, 2);
  EXPECT_LT(r.err.size(), 200u);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

// The day count stays positive and the sign of the pace sets the direction: 2448258.5 - 10 =
// 2448248.5, with one hour allowed either way.
TEST(EphemerisTool, BackwardsPaceEndsEarlier) {
  const ToolResult run = RunTool({"2448258.5", "--integrate", "10", "--pace", "-13"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(Value(run.out, "jd"), 2448248.5, 1.0 / 24);
}

// A decade at a day a step and at an hour a step: the exact orbits agree to a fraction of an
// arcsecond, where the kick-drift step leaves Mercury degrees apart.
TEST(EphemerisTool, ExactOrbitsKeepMercuryAtADayAStep) {
  const ToolResult day = RunTool({"1991.0101", "--integrate", "3653", "--pace", "18", "--exact-orbits"});
  const ToolResult hour = RunTool({"1991.0101", "--integrate", "3653", "--pace", "13", "--exact-orbits"});
  const ToolResult plainDay = RunTool({"1991.0101", "--integrate", "3653", "--pace", "18"});
  ASSERT_EQ(day.status, 0) << day.err;
  ASSERT_EQ(hour.status, 0) << hour.err;
  const auto a = Bodies(day.out), b = Bodies(hour.out), c = Bodies(plainDay.out);
  for (const char* name : {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn"})
    EXPECT_LT(std::fabs(a.at(name)[0] - b.at(name)[0]) * 3600.0, 1.0) << name;
  EXPECT_GT(std::fabs(c.at("Mercury")[0] - b.at("Mercury")[0]), 1.0);
}

TEST(EphemerisTool, BadArgumentsGiveOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"soon"},
      {"1991.0101", "--integrate"},
      {"1991.0101", "--integrate", "-5"},
      {"1991.0101", "--integrate", "ten"},
      {"1991.0101", "--pace", "19"},
      {"1991.0101", "--pace", "7.5"},
      {"1991.0101", "--pace"},
      {"1991.0101", "--speed", "3"},
      {"1991.1301"},
      {"11600"},   // a Julian day in -4681
      {"9000000"},
      {"1991.0101", "--integrate", "1e9"},
      {"nan"},
      // A day the month does not have, as the Date dialog refuses it.
      {"2000.0230"},
      {"1900.0229"},
      {"1991.0431"},
      // Days beyond what any step count can hold, and ends outside the calendar.
      {"1991.0101", "--integrate", "1e18"},
      {"1991.0101", "--integrate", "3000000", "--pace", "18"},
      {"2448258.5", "--integrate", "5000000", "--pace", "-18"},
      {"-4680.0102", "--integrate", "5", "--pace", "-18"},
      {"1991.0101", "--frob\x1b[2J"},
      // The apparent places need the precise mode, an instant, and a site on the globe.
      {"1991.0711", "--apparent"},
      {"1991.0711", "--precise", "--apparent", "--integrate", "5"},
      {"1991.0711", "--precise", "--site", "19.82,-155.47"},
      {"1991.0711", "--precise", "--apparent", "--site"},
      {"1991.0711", "--precise", "--apparent", "--site", "19.82"},
      {"1991.0711", "--precise", "--apparent", "--site", "19.82,"},
      {"1991.0711", "--precise", "--apparent", "--site", "91,0"},
      {"1991.0711", "--precise", "--apparent", "--site", "0,180.5"},
      {"1991.0711", "--precise", "--apparent", "--site", "0,west"},
      {"1991.0711", "--precise", "--apparent", "--site", "1,2,3"},
  };
  for (const auto& args : cases) {
    const ToolResult r = RunTool(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(r.status, 2) << joined;
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_EQ(Lines(r.err).size(), 1u) << joined << r.err;
  }
}

// The apparent lines follow the precise mode's own lines unchanged, one per body in a fixed
// order and form; from a site the Moon moves by its parallax (up to a degree), the Sun by
// less than 9".
TEST(EphemerisTool, ApparentPlacesFollowThePreciseLines) {
  const std::string preciseLines = RunTool({"1991.0711", "--precise"}).out;
  const ToolResult geo = RunTool({"1991.0711", "--precise", "--apparent"});
  const ToolResult topo = RunTool({"1991.0711", "--precise", "--apparent", "--site", "19.82,-155.47"});
  ASSERT_EQ(geo.status, 0) << geo.err;
  ASSERT_EQ(topo.status, 0) << topo.err;
  EXPECT_EQ(geo.out.substr(0, preciseLines.size()), preciseLines);
  EXPECT_EQ(topo.out.substr(0, preciseLines.size()), preciseLines);
  const std::vector<std::string> g = Lines(geo.out), t = Lines(topo.out);
  ASSERT_EQ(g.size(), Lines(preciseLines).size() + 10);
  ASSERT_EQ(t.size(), g.size());
  const char* names[] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  const std::regex form(R"(apparent (\w+) ra (\d+\.\d{7}) dec (-?\d+\.\d{6}) dist (\d+\.\d{9}))");
  for (int n = 0; n < 10; ++n) {
    std::smatch a, b;
    const std::string& gl = g[g.size() - 10 + n];
    const std::string& tl = t[t.size() - 10 + n];
    ASSERT_TRUE(std::regex_match(gl, a, form)) << gl;
    ASSERT_TRUE(std::regex_match(tl, b, form)) << tl;
    EXPECT_EQ(a[1], names[n]);
    EXPECT_EQ(b[1], names[n]);
    const double ra = std::stod(a[2]), dec = std::stod(a[3]);
    EXPECT_GE(ra, 0.0);
    EXPECT_LT(ra, 24.0);
    const double shift = std::hypot((std::stod(b[2]) - ra) * 15.0 * std::cos(dec / 57.29578), std::stod(b[3]) - dec) * 3600.0;
    if (n == 1) {
      EXPECT_GT(shift, 1000.0) << tl;
      EXPECT_LT(shift, 3700.0) << tl;
    } else {
      EXPECT_LT(shift, 9.0) << names[n];
    }
  }
  // On 11 July 1991 at 0h UT the Sun stands at 7h 19m (PyEphem: 7.3161 h).
  EXPECT_NEAR(std::stod(g[g.size() - 10].substr(std::string("apparent Sun ra ").size())), 7.316, 0.001);
}

}  // namespace

namespace {

// Through the program's command line.
TEST(EphemerisCommandLine, LinesOnStandardOutputAndStatusTwoForBadArguments) {
  const std::string dir = std::string(LUMEN_TEST_OUTPUT_DIR) + "/ephemeris";
  std::filesystem::create_directories(dir);
  // Each run overwrites the same two files, so they are read before the next one starts. The
  // quotes let the paths contain spaces, while args stays unquoted for the shell to split into
  // words.
  auto run = [&](const std::string& args, std::string& out, std::string& err) {
    const std::string command = std::string("'") + LUMEN_BINARY + "' --ephemeris " + args + " > '" + dir +
                                "/out.txt' 2> '" + dir + "/err.txt'";
    const int status = std::system(command.c_str());
    std::ifstream o(dir + "/out.txt"), e(dir + "/err.txt");
    out.assign(std::istreambuf_iterator<char>(o), {});
    err.assign(std::istreambuf_iterator<char>(e), {});
    // std::system returns a wait status and not the exit code. A program ended by a signal gives
    // -1, which matches none of the expected values.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out, err;
  EXPECT_EQ(run("1991.0101", out, err), 0) << err;
  EXPECT_EQ(Lines(out).size(), 13u) << out;
  // Equality with the direct call also shows that the program adds nothing of its own to standard
  // output.
  EXPECT_EQ(out, RunTool({"1991.0101"}).out);
  EXPECT_EQ(run("2448258.5 --integrate 2 --pace 10", out, err), 0) << err;
  EXPECT_EQ(Lines(out).size(), 10u) << out;
  EXPECT_EQ(run("1991.0101 --pace 40", out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(Lines(err).size(), 1u) << err;
  EXPECT_EQ(run("", out, err), 2);
  EXPECT_EQ(Lines(err).size(), 1u) << err;
}

}  // namespace
