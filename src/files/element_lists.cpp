#include "files/element_lists.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "textscreens/text_viewer.h"

namespace {

// Julian days of the years -4680 and 9999, the calendar's range.
constexpr double kFirstEpoch = 12000.0, kLastEpoch = 5373484.0;

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// A number filling the whole word; false for anything else (no partial reads).
bool ReadNumber(const std::string& word, double& v) {
  // An empty word has to be refused here: strtod would stop at its start, which is also its end,
  // and it would pass as 0.
  if (word.empty() || word.size() > 40) return false;
  char* end = nullptr;
  v = std::strtod(word.c_str(), &end);
  // "1.5x" fails because reading stops before the x; "inf" and "nan" are read in full and fail as
  // not finite.
  return end == word.c_str() + word.size() && std::isfinite(v);
}

// Bytes above 126 are letters of a name (UTF-8 or code page 437), as the viewer shows them.
bool Printable(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127) return false;
  return true;
}

}  // namespace

LineKind ParseElementLine(std::string_view line, ElementLine& out, std::string& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string whole = Trim(line);
  if (whole.empty() || whole[0] == '#' || whole[0] == '*') return LineKind::kComment;
  auto fail = [&error](const char* why) {
    error = why;
    return LineKind::kError;
  };
  if (!Printable(line)) return fail("unprintable character");
  const std::string head = Trim(line.substr(0, 15));
  const std::string name = Cp437Text(head.substr(0, head.find(' ')));
  if (name.empty()) return fail("no name in columns 1-15");
  if (name.size() > 12) return fail("name longer than 12 characters");
  if (line.size() <= 15) return fail("no elements after the name");
  // Seven numbers, then the alternative name.
  std::string_view rest = line.substr(15);
  double v[7]{};
  for (int k = 0; k < 7; ++k) {
    std::size_t a = 0;
    while (a < rest.size() && rest[a] == ' ') ++a;
    std::size_t b = a;
    while (b < rest.size() && rest[b] != ' ') ++b;
    if (a == b) return fail("too few elements");
    if (!ReadNumber(std::string(rest.substr(a, b - a)), v[k])) return fail("not a number");
    rest = rest.substr(b);
  }
  const double qa = v[0], e = v[1], i = v[2], node = v[3], peri = v[4], T = v[5], H = v[6];
  if (!(qa > 0.0) || qa > 100000.0) return fail("q or a out of range");
  if (e < 0.0) return fail("e out of range");
  // The simulator starts bodies on ellipses only: an open orbit is refused, not bent.
  if (e >= 1.0) return fail("e >= 1: open orbit not supported");
  if (i < 0.0 || i > 180.0) return fail("i out of range");
  if (node < 0.0 || node >= 360.0 || peri < 0.0 || peri >= 360.0) return fail("angle out of range");
  if (T < -4000.0 || (T >= 10000.0 && T < 100000.0) || T > 5000000.0) return fail("perihelion date out of range");
  if (std::fabs(H) > 40.0) return fail("H out of range");
  std::string alt = Trim(rest);
  double epoch = 0.0;
  const std::size_t at = alt.rfind('@');
  if (at != std::string::npos) {
    // The epoch is the last word; an alternative name has no "@".
    if (at > 0 && alt[at - 1] != ' ') return fail("epoch must follow a blank");
    if (!ReadNumber(alt.substr(at + 1), epoch)) return fail("epoch is not a number");
    if (epoch < kFirstEpoch || epoch > kLastEpoch) return fail("epoch out of range (a Julian day)");
    alt = Trim(std::string_view(alt).substr(0, at));
  }
  alt = Cp437Text(alt);
  if (alt.size() > 12) return fail("alternative name longer than 12 characters");

  out.name = name;
  out.altName = alt;
  // The perihelion as a Julian day: a date number is converted where the body is placed.
  out.orbit = MinorOrbit{qa, e, i, node, peri, T, epoch};
  MinorElementRecord& r = out.record;
  r.qOrA = static_cast<float>(qa);
  r.e = static_cast<float>(e);
  if (!(r.e < 1.0f)) r.e = std::nextafter(1.0f, 0.0f);
  r.i = static_cast<float>(i);
  r.node = static_cast<float>(node);
  r.peri = static_cast<float>(peri);
  // A Julian day does not fit a single: the whole days and the fraction are kept apart.
  const double whole_part = std::trunc(T);
  r.perihelionA = static_cast<float>(whole_part);
  r.perihelionB = static_cast<float>(T - whole_part);
  r.magnitudeH = static_cast<float>(H);
  return LineKind::kBody;
}

double ElementPeriodYears(const MinorElementRecord& r, bool comet) {
  const double e = r.e;
  if (!(e < 1.0)) return 0.0;
  // Since q = a(1 - e), a comet with q = 1 and e = 0.75 has a = 4 au, and Kepler's third law gives
  // 8 years.
  const double a = comet ? r.qOrA / (1.0 - e) : r.qOrA;
  return a > 0.0 ? a * std::sqrt(a) : 0.0;
}

int AddMinorBody(const ElementLine& line, bool comet) {
  return AddMinorBody(line.record, line.name, line.altName, comet, line.orbit);
}
