#include "files/mpc_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "files/element_lists.h"
#include "platform/files.h"
#include "platform/quote.h"
#include "textscreens/text_viewer.h"

namespace {

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// Columns first..last (1-based, inclusive) of the line, trimmed; empty past its end.
std::string Columns(std::string_view line, size_t first, size_t last) {
  // A line may end before or inside a field: the first case gives an empty string here, before
  // substr could throw, and the second gives the part that is there.
  if (line.size() < first) return {};
  return Trim(line.substr(first - 1, last - first + 1));
}

// Accepts the text only if strtod uses all of it, so "12a" fails, as do "inf" and values that
// overflow. A failed call may still have written v, so callers must set it again.
bool Number(const std::string& text, double& v) {
  if (text.empty()) return false;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  return *end == 0 && std::isfinite(v);
}

// A packed digit of the MPC: 0-9, then A = 10 ... V = 31.
int PackedValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'V') return c - 'A' + 10;
  // -1 lies outside both the month and the day range, so PackedEpoch needs no separate test for a
  // bad digit.
  return -1;
}

// Packed epoch "K2555": century letter, two digits of the year, month, day.
bool PackedEpoch(const std::string& p, double& jd) {
  if (p.size() != 5 || p[0] < 'I' || p[0] > 'L' || !std::isdigit(static_cast<unsigned char>(p[1])) ||
      !std::isdigit(static_cast<unsigned char>(p[2])))
    return false;
  // K gives the century 10 + 10 = 20, so K2555 is 2000 + 25 = 2025, month 5, day 5.
  const int year = (p[0] - 'A' + 10) * 100 + (p[1] - '0') * 10 + (p[2] - '0');
  const int month = PackedValue(p[3]), day = PackedValue(p[4]);
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  jd = CalendarJulianDay(year, month, day);
  return true;
}

std::string Word(std::string_view s) {
  const std::string t = Trim(s);
  return t.substr(0, t.find(' '));
}

std::string NoSpaces(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out.push_back(c);
  return out;
}

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// The elements' epoch (a Julian day, TT) ends the line when the source gives one (0: none).
std::string OurLine(const std::string& name, const std::string& alt, double qa, double e, double i, double node,
                    double peri, double T, double H, double epoch) {
  char text[192];
  std::snprintf(text, sizeof text, "%-15s%9.6f%10.7f%9.4f%9.4f%9.4f%13.4f%6.2f %s", name.c_str(), qa, e, i, node,
                peri, T, H, alt.c_str());
  std::string line = text;
  if (epoch > 0.0) {
    std::snprintf(text, sizeof text, " @%.1f", epoch);
    line += text;
  }
  return line;
}

}  // namespace

double CalendarJulianDay(int year, int month, double day) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  // For 2000 January 1.5 the year is 1999, the month 13 and b = 2 - 19 + 4 = -13, so the sum is
  // 2452653 + 428 + 1.5 - 13 - 1524.5 = 2451545.0.
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

MpcLineKind ConvertMpcLine(std::string_view line, std::string& ourLine, std::string& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  auto fail = [&error](const char* why) {
    error = why;
    return MpcLineKind::kError;
  };
  if (Trim(line).empty()) return MpcLineKind::kSkip;
  // Bytes above 126 are letters of a name (UTF-8 or code page 437).
  for (char c : line)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127) return fail("unprintable character");
  // A comet line has the perihelion date at columns 15-29 and blanks at 14 and 19.
  const bool comet = line.size() >= 100 && line[13] == ' ' && line[18] == ' ' && line[21] == ' ' &&
                     std::isdigit(static_cast<unsigned char>(line[14]));
  double v[10]{};
  if (comet) {
    const std::string fields[] = {Columns(line, 15, 18), Columns(line, 20, 21), Columns(line, 23, 29),
                                  Columns(line, 31, 39), Columns(line, 42, 49), Columns(line, 52, 59),
                                  Columns(line, 62, 69), Columns(line, 72, 79)};
    for (int k = 0; k < 8; ++k)
      if (!Number(fields[k], v[k])) return fail("not a number in the comet's elements");
    double H = 0;
    if (!Number(Columns(line, 92, 95), H)) H = 0;  // the magnitude may be missing
    if (!(v[0] >= -9999 && v[0] <= 9999 && v[1] >= 1 && v[1] <= 12)) return fail("bad perihelion date");
    const int year = static_cast<int>(v[0]), month = static_cast<int>(v[1]);
    if (v[0] != year || v[1] != month || v[2] < 0 || v[2] >= 32) return fail("bad perihelion date");
    const double q = v[3], e = v[4], peri = v[5], node = v[6], inc = v[7];
    if (e >= 1.0) return fail("e >= 1: open orbit not supported");
    const std::string full = Columns(line, 103, 158);
    std::string designation = full.substr(0, full.find(" ("));
    std::string name;
    const size_t open = full.find('('), close = full.find(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      name = Word(full.substr(open + 1, close - open - 1));
    } else if (const size_t slash = designation.find('/'); slash != std::string::npos && std::isdigit(static_cast<unsigned char>(designation[0]))) {
      name = Word(designation.substr(slash + 1));
      designation = designation.substr(0, slash);
    }
    if (name.empty()) name = NoSpaces(designation);
    if (name.empty()) return fail("no designation");
    // The epoch of a perturbed solution, columns 82-89 (yyyymmdd); blank for an unperturbed one.
    double epoch = 0.0;
    const std::string epochText = Columns(line, 82, 89);
    // Eight digits only: a number such as "2.03e100" would not be a date.
    if (epochText.size() == 8 &&
        std::all_of(epochText.begin(), epochText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const int ymd = std::stoi(epochText);
      const int ey = ymd / 10000, em = ymd / 100 % 100, ed = ymd % 100;
      if (em >= 1 && em <= 12 && ed >= 1 && ed <= 31) epoch = CalendarJulianDay(ey, em, ed);
    }
    ourLine = OurLine(Cut(Cp437Text(name), 12), Cut(Cp437Text(designation), 12), q, e, inc, node, peri,
                      CalendarJulianDay(year, month, v[2]), H, epoch);
  } else {
    if (line.size() < 103) return fail("line too short for a minor-planet orbit");
    const std::string fields[] = {Columns(line, 27, 35), Columns(line, 38, 46), Columns(line, 49, 57),
                                  Columns(line, 60, 68), Columns(line, 71, 79), Columns(line, 81, 91),
                                  Columns(line, 93, 103)};
    for (int k = 0; k < 7; ++k)
      if (!Number(fields[k], v[k])) return fail("not a number in the minor planet's elements");
    double H = 0;
    if (!Number(Columns(line, 9, 13), H)) H = 0;
    double epoch = 0;
    if (!PackedEpoch(Columns(line, 21, 25), epoch)) return fail("bad packed epoch");
    const double M = v[0], peri = v[1], node = v[2], inc = v[3], e = v[4], n = v[5], a = v[6];
    if (!(n > 0)) return fail("mean motion out of range");
    if (e >= 1.0) return fail("e >= 1: open orbit not supported");
    // The perihelion passage nearest the epoch.
    const double m = M > 180 ? M - 360 : M;
    const double T = epoch - m / n;
    const std::string readable = Columns(line, 167, 194);
    std::string name, alt;
    if (!readable.empty() && readable[0] == '(' && readable.find(')') != std::string::npos) {
      const size_t close = readable.find(')');
      alt = readable.substr(1, close - 1);
      name = Word(readable.substr(close + 1));
    } else {
      name = NoSpaces(readable);
    }
    if (name.empty()) name = Columns(line, 1, 7);
    if (name.empty()) return fail("no designation");
    ourLine = OurLine(Cut(Cp437Text(name), 12), Cut(Cp437Text(alt), 12), a, e, inc, node, peri, T, H, epoch);
  }
  // What we write must read back.
  ElementLine check;
  if (ParseElementLine(ourLine, check, error) != LineKind::kBody) return MpcLineKind::kError;
  return comet ? MpcLineKind::kComet : MpcLineKind::kAsteroid;
}

namespace {

// Long enough for both layouts (MPCORB lines have 202 characters); a longer line is no orbit.
constexpr std::size_t kMaxMpcLine = 400;

struct ImportCounts {
  std::vector<std::string> lines;
  int comets = 0, asteroids = 0, refused = 0;
};

// Lines as the viewer reads them (LF, CR LF or a lone CR ends a line, Ctrl+Z the file), each
// given to use with its number; at most kMaxMpcLine + 1 bytes of a line are kept.
template <typename Use>
void ForEachMpcLine(std::FILE* f, Use use) {
  std::string line;
  for (std::size_t k = 1; ReadViewerLine(f, line, kMaxMpcLine + 1); ++k) use(k, line);
}

// The name of the element file written: NAME.CMT or NAME.AST, NAME the stem given (--as) or
// the input's name cut to eight letters and digits, upper case.
std::string OutputBase(const std::string& path) {
  std::string base;
  for (char c : std::filesystem::path(path).stem().string())
    if (std::isalnum(static_cast<unsigned char>(c)) && base.size() < 8)
      base.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return base.empty() ? "IMPORT" : base;
}

bool GoodOutputName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

int ImportMpcFile(const std::string& path, std::FILE* report, const ImportOptions& options) {
  const std::string shown = platform::Escape(path, 200);
  if (!options.as.empty() && !GoodOutputName(options.as)) {
    std::fprintf(report, "lumen: --as needs a name of 1 to 8 letters and digits, not %s\n",
                 platform::Quote(options.as).c_str());
    return 2;
  }
  std::string error;
  std::FILE* in = platform::OpenRegularFile(path, error);
  if (!in) {
    std::fprintf(report, "lumen: %s\n", error.c_str());
    return 2;
  }
  // MPCORB.DAT starts with a header that ends in a line of dashes: the orbits follow the last one.
  std::size_t first = 1;
  ForEachMpcLine(in, [&](std::size_t k, const std::string& line) {
    if (line.rfind("-----", 0) == 0) first = k + 1;
  });
  std::rewind(in);
  ImportCounts got;
  ForEachMpcLine(in, [&](std::size_t k, const std::string& line) {
    if (k < first) return;
    std::string ours, why = "line too long";
    const MpcLineKind kind = line.size() > kMaxMpcLine ? MpcLineKind::kError : ConvertMpcLine(line, ours, why);
    if (kind == MpcLineKind::kSkip) return;
    if (kind == MpcLineKind::kError) {
      std::fprintf(report, "%s:%zu: %s\n", shown.c_str(), k, why.c_str());
      ++got.refused;
      return;
    }
    (kind == MpcLineKind::kComet ? got.comets : got.asteroids) += 1;
    got.lines.push_back(ours);
  });
  const bool readError = std::ferror(in) != 0;
  std::fclose(in);
  if (readError) {
    std::fprintf(report, "lumen: cannot read %s: read error\n", shown.c_str());
    return 2;
  }
  if (got.lines.empty()) {
    std::fprintf(report, "lumen: no orbit of %s could be used\n", shown.c_str());
    return 2;
  }
  if (got.comets > 0 && got.asteroids > 0) {
    std::fprintf(report, "lumen: %s mixes comets and minor planets; import them apart\n", shown.c_str());
    return 2;
  }
  const bool comets = got.comets > 0;
  const std::string out = (options.as.empty() ? OutputBase(path) : options.as) + (comets ? ".CMT" : ".AST");
  // An existing file is never replaced: the user appends to it or names another file.
  std::vector<unsigned char> old;
  const bool exists = platform::DataFileExists(out) || std::filesystem::exists(std::filesystem::symlink_status(
                                                          std::filesystem::path(platform::DataDirectory()) / out));
  if (exists && !options.append) {
    std::fprintf(report, "lumen: %s exists already; nothing written (--append adds the orbits to it, --as NAME writes NAME%s)\n",
                 out.c_str(), comets ? ".CMT" : ".AST");
    return 2;
  }
  if (exists && !platform::ReadDataFile(out, old)) {
    std::fprintf(report, "lumen: %s cannot be read; nothing written\n", out.c_str());
    return 2;
  }
  std::string text(old.begin(), old.end());
  if (old.empty()) {
    text = (comets ? "Comets" : "Asteroids") + std::string(": MPC orbits from ") +
           platform::Escape(std::filesystem::path(path).filename().string(), 40) + "\r\n";
  } else if (text.back() != '\n' && text.back() != '\r') {
    text += "\r\n";
  }
  for (const std::string& l : got.lines) text += l + "\r\n";
  if (!platform::WriteDataFileAtomic(out, text.data(), text.size(), &error)) {
    std::fprintf(report, "lumen: %s not written: %s\n", out.c_str(), error.c_str());
    return 2;
  }
  std::fprintf(report, "lumen: %s: %zu %s %s, %d line%s refused\n", out.c_str(), got.lines.size(),
               comets ? "comets" : "minor planets", old.empty() ? "written" : "appended", got.refused,
               got.refused == 1 ? "" : "s");
  return 0;
}
