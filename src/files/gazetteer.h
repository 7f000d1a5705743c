// The places of the gazetteer (CITIES.DAT in the data directory): a name, its province and
// country, latitude, longitude and time zone. Names are matched without regard to case,
// accents, blanks and punctuation ("sao paulo" is "São Paulo").
#pragma once

#include <string>
#include <vector>

struct City {
  std::string name, province, country, zone;
  double latitude = 0, longitude = 0;  // degrees, north and east positive
};

// Forgets the places read, so that the next look-up reads the data directory's file again.
void ResetGazetteer();

// The text folded for matching: ASCII letters in lower case and digits, accents taken off,
// everything else left out.
std::string FoldName(const std::string& utf8);
// The places that "NAME" or "NAME, QUALIFIER" names (the qualifier is the province, the
// country, or both), in the gazetteer's order; empty when none is, or there is no gazetteer.
std::vector<const City*> FindCities(const std::string& query);
// Of several places of one name, the one that gives its name to its time zone (London of
// Europe/London, not of America/Toronto), when exactly one does; else nullptr.
const City* PreferredCity(const std::vector<const City*>& found);
// "London, United Kingdom", "London, Ontario, Canada".
std::string CityLabel(const City& city);
// Parses the gazetteer's text (for tests and the loader): bad lines are left out.
void ParseGazetteer(const std::string& text, std::vector<City>& cities);
