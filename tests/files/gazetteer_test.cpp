// The gazetteer: names folded for matching, qualified names, the place of a zone.
#include "files/gazetteer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

namespace {

TEST(Gazetteer, NamesFoldWithoutCaseAccentsOrPunctuation) {
  EXPECT_EQ(FoldName("São Paulo"), "saopaulo");
  EXPECT_EQ(FoldName("ZÜRICH"), "zurich");
  EXPECT_EQ(FoldName("St. John's"), "stjohns");
  EXPECT_EQ(FoldName("Łódź"), "lodz");
  EXPECT_EQ(FoldName("Bucureşti Ș"), "bucurestis");
  EXPECT_EQ(FoldName("東京 Tokyo"), "tokyo");  // letters beyond the Latin ones are left out
  EXPECT_EQ(FoldName(std::string("\xC3", 1)), "");  // a cut-off sequence
}

TEST(Gazetteer, TheShippedFileFindsCitiesAndTheirZones) {
  ASSERT_TRUE(platform::SetDataDirectory(std::string(LUMEN_SOURCE_DIR) + "/share"));
  ResetGazetteer();
  const auto london = FindCities("london");
  ASSERT_EQ(london.size(), 2u);
  const City* preferred = PreferredCity(london);
  ASSERT_NE(preferred, nullptr);
  EXPECT_EQ(preferred->zone, "Europe/London");
  EXPECT_NEAR(preferred->latitude, 51.5, 0.05);
  EXPECT_NEAR(preferred->longitude, -0.12, 0.05);
  const auto canada = FindCities("London, Canada");
  ASSERT_EQ(canada.size(), 1u);
  EXPECT_EQ(canada[0]->province, "Ontario");
  EXPECT_EQ(FindCities("london, ontario, canada").size(), 1u);
  EXPECT_EQ(FindCities("LONDON, Mars").size(), 0u);
  ASSERT_EQ(FindCities("sao paulo").size(), 1u);
  EXPECT_EQ(FindCities("sao paulo")[0]->zone, "America/Sao_Paulo");
  EXPECT_EQ(CityLabel(*canada[0]), "London, Ontario, Canada");
  // Several of one name and none of them its zone's place: no choice is made for the user.
  const auto springfield = FindCities("Springfield");
  EXPECT_GT(springfield.size(), 2u);
  EXPECT_EQ(PreferredCity(springfield), nullptr);
  EXPECT_TRUE(FindCities("").empty());
  EXPECT_TRUE(FindCities(",").empty());
}

TEST(Gazetteer, BadLinesAreLeftOut) {
  std::vector<City> cities;
  ParseGazetteer("# comment\nA||X|10|20|UTC\nB||X|91|0|UTC\nC||X|1|2\n|P|X|1|2|UTC\nD||X|1e|2|UTC\r\nE|P|X|-1.5|-2.5|Etc/GMT+1\r\n",
                 cities);
  ASSERT_EQ(cities.size(), 2u);
  EXPECT_EQ(cities[0].name, "A");
  EXPECT_EQ(cities[1].zone, "Etc/GMT+1");
  EXPECT_DOUBLE_EQ(cities[1].longitude, -2.5);
}

}  // namespace
