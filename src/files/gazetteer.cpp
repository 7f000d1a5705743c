/*
 * Looks up places by name in a list that the first FindCities call reads from the data directory
 * and keeps. FindCities compares folded names and returns pointers into that list, which
 * PreferredCity can narrow to one and CityLabel can print. The pointers hold until ResetGazetteer
 * empties the list, so a caller must drop them before that.
 */
#include "files/gazetteer.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/files.h"

namespace {

// The places of the data directory's file, read at the first look-up.
struct Gazetteer {
  bool loaded = false;  // read (or found missing) once
  std::vector<City> cities;
};
Gazetteer gazetteer;

}  // namespace

void ResetGazetteer() { gazetteer = Gazetteer{}; }

namespace {

constexpr const char* kGazetteerFile = "CITIES.DAT";
constexpr size_t kLineKeep = 400;

// The base letters of U+00C0..U+017F.
constexpr const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr const char kLatinA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSs"
    "TtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// 64 and 128 letters plus the closing zero: a lost letter would shift the ones after it.
static_assert(sizeof kLatin1 == 65 && sizeof kLatinA == 129);

// Gives 0 for a character without a base letter, which FoldName then drops.
char BaseLetter(uint32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c >= 0xC0 && c < 0x100) return kLatin1[c - 0xC0];
  if (c >= 0x100 && c < 0x180) return kLatinA[c - 0x100];
  if (c >= 0x218 && c <= 0x21B) return "SsTt"[c - 0x218];  // Romanian comma-below letters
  return 0;
}

void LoadOnce() {
  if (gazetteer.loaded) return;
  // Set before the file is opened, so a missing file is not tried again at each look-up.
  gazetteer.loaded = true;
  std::FILE* f = platform::OpenDataFile(kGazetteerFile, "rb");
  if (f == nullptr) return;
  std::string text, line;
  while (platform::ReadTextLine(f, line, kLineKeep)) text += line + "\n";
  std::fclose(f);
  ParseGazetteer(text, gazetteer.cities);
}

bool Number(const std::string& text, double lo, double hi, double& v) {
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // Empty text needs its own test, since strtod leaves end at the closing zero there too. A NaN
  // fails both comparisons.
  return !text.empty() && *end == '\0' && v >= lo && v <= hi;
}

}  // namespace

std::string FoldName(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    uint32_t c = b;
    size_t n = 1;
    if (b >= 0xC0 && b < 0xE0 && i + 1 < s.size()) {
      // The bytes C3 A3 give (3 << 6) | 0x23 = 0xE3, entry 35 of kLatin1, an "a".
      c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      n = 2;
    } else if (b >= 0xE0) {
      n = b < 0xF0 ? 3 : 4;  // beyond the Latin letters: left out
      c = 0;
    } else if (b >= 0x80) {
      c = 0;
    }
    i += n;
    char a = BaseLetter(c);
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if ((a >= 'a' && a <= 'z') || (a >= '0' && a <= '9')) out += a;
  }
  return out;
}

void ParseGazetteer(const std::string& text, std::vector<City>& cities) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    // getline yields no empty field after a final '|', so a line with an empty zone has five
    // fields and is left out.
    for (std::string field; std::getline(fields, field, '|');) f.push_back(field);
    City c;
    if (f.size() != 6 || f[0].empty() || !Number(f[3], -90, 90, c.latitude) || !Number(f[4], -180, 180, c.longitude))
      continue;
    c.name = f[0];
    c.province = f[1];
    c.country = f[2];
    c.zone = f[5];
    cities.push_back(std::move(c));
  }
}

std::vector<const City*> FindCities(const std::string& query) {
  LoadOnce();
  const size_t comma = query.find(',');
  const std::string name = FoldName(query.substr(0, comma));
  const std::string qualifier = comma == std::string::npos ? std::string() : FoldName(query.substr(comma + 1));
  std::vector<const City*> found;
  if (name.empty()) return found;
  for (const City& c : gazetteer.cities) {
    if (FoldName(c.name) != name) continue;
    const std::string province = FoldName(c.province), country = FoldName(c.country);
    // "London, Ontario, Canada" has the qualifier "ontariocanada", because folding removes the
    // second comma; it equals province + country.
    if (qualifier.empty() || qualifier == province || qualifier == country || qualifier == province + country)
      found.push_back(&c);
  }
  return found;
}

const City* PreferredCity(const std::vector<const City*>& found) {
  if (found.size() == 1) return found[0];
  const City* preferred = nullptr;
  for (const City* c : found) {
    const size_t slash = c->zone.rfind('/');
    // Folding lets the zone America/New_York match the name "New York".
    if (slash == std::string::npos || FoldName(c->zone.substr(slash + 1)) != FoldName(c->name)) continue;
    // A second match makes the choice ambiguous.
    if (preferred != nullptr) return nullptr;
    preferred = c;
  }
  return preferred;
}

std::string CityLabel(const City& c) {
  std::string label = c.name;
  if (!c.province.empty()) label += ", " + c.province;
  if (!c.country.empty()) label += ", " + c.country;
  return label;
}
