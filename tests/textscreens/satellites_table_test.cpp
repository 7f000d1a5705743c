#include "textscreens/satellites_table.h"

#include <gtest/gtest.h>

#include <string>

#include <cstdio>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "state/state.h"
#include "views/planet_view.h"

namespace {

std::string Row(int row) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>(platform::TextPage()[((row - 1) * 80 + c - 1) * 2]);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The platform reads the keys from a replay, one a poll: keys pushed at once would count as
// typed ahead and be dropped.
void Keys(std::initializer_list<const char*> keys) {
  // One file per test: ctest runs the tests side by side.
  const std::string path = std::string(LUMEN_TEST_OUTPUT_DIR) + "/satellites_table_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".replay";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  for (const char* k : keys) std::fprintf(f, "key %s\n", k);
  std::fprintf(f, "idle 1000000000\n");
  std::fclose(f);
  platform::PlatformOptions options;
  options.headless = true;
  options.replayFile = path;
  options.dataDir = ".";
  platform::InitPlatform(options);
}

void SelectedPlanet(int p) {
  ResetSimulationState();
  state.selectedPlanet = static_cast<uint8_t>(p);
  state.viewMode = 3;
  state.planetMode = true;
  for (int k = 1; k <= kSatelliteMax; ++k) {
    state.satOn[k] = true;
    state.satX[k] = 0.1 * k;
  }
}

TEST(SatellitesTable, RowsShowTheTablesAndTheStoredValues) {
  struct Case {
    int planet, k;
    const char* row;
  };
  const Case cases[] = {
      // Period from the table's semi-major axis (0.422: 1.7715 days); density 0.0888 / (pi/6 3630^3).
      {5, 5, "\xAFI   \xB3   1.771\xB3 1.20844\xB3 3630 \xB3 3.55 \xB3   422.0\xB3 0.00400\xB3   0.04\xB3"},
      // The Moon's stored period; a circular orbit and no inclination show dashes.
      {3, 1, "     \xB3  27.763\xB3 1.00000\xB3 3476 \xB3 3.34 \xB3   384.4\xB3 0.05490\xB3   5.13\xB3"},
      // Charon: the stored period and mass (0.0408 Moon masses in 1186 km).
      {9, 1, "     \xB3   6.387\xB3 0.04083\xB3 1186 \xB3 3.43 \xB3    19.6\xB3    -   \xB3  94.30\xB3"},
      // Below a millionth of the Moon's mass, yet dense enough to show; Telesto too light to.
      {4, 1, "     \xB3   0.320\xB3  <1e-6 \xB3   22 \xB3 1.71 \xB3     9.4\xB3 0.01500\xB3   1.00\xB3"},
      {6, 10, " XIII\xB3   1.889\xB3  <1e-6 \xB3   30 \xB3  -   \xB3   294.7\xB3    -   \xB3    -  \xB3"},
  };
  for (const Case& c : cases) EXPECT_EQ(SatelliteRow(c.planet, c.k), c.row) << c.planet << "/" << c.k;
}

TEST(SatellitesTable, JupitersSixteenRowsAndTheFootnote) {
  SelectedPlanet(5);
  Keys({"Esc"});
  ShowSatellites(5);
  EXPECT_EQ(Row(1), "JUPITER:  dia 142796km sidereal day 9.93hr    incl to orbit 3.12\xF8");
  EXPECT_EQ(Row(5).substr(0, 11), " 1\xB3Metis   ");
  EXPECT_EQ(Row(20).substr(0, 12), "16\xB3Sinope   ");
  EXPECT_EQ(Row(21), std::string(15, ' ') + "\xAFposition of date                     *x1000km");
}

// Another planet's table after one: its planet line is the one it has when shown first, with
// nothing of the longer name, diameter or inclination of the line before.
TEST(SatellitesTable, APlanetLineKeepsNothingOfThePreviousOne) {
  const char digit[10][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  std::string fresh[10];
  for (int p = 1; p <= 9; ++p) {
    SelectedPlanet(5);
    Keys({"Esc"});
    ShowSatellites(p);
    fresh[p] = Row(1);
  }
  EXPECT_EQ(fresh[9], "PLUTO:    dia 3020km   sidereal day -153.29hr incl to orbit 118\xF8");
  const int pairs[][2] = {{5, 1}, {1, 9}, {2, 9}, {5, 6}, {1, 3}, {3, 1}, {2, 1}};
  for (const auto& pair : pairs) {
    SelectedPlanet(5);
    Keys({digit[pair[1]], "Esc"});
    ShowSatellites(pair[0]);
    EXPECT_EQ(Row(1), fresh[pair[1]]) << pair[0] << " then " << pair[1];
  }
}

TEST(SatellitesTable, TheGlobeSaysSoInsteadOfTheKeyLine) {
  SelectedPlanet(3);
  state.viewMode = 5;
  state.globeMode = true;
  Keys({"Esc"});
  ShowSatellites(3);
  EXPECT_EQ(Row(22), " Special view of Earth from 250,000 km distance. [Esc] to return to simulation.");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(5).substr(0, 7), " 1\xB3Moon");
}

TEST(SatellitesTable, MercuryHasNoRowsAndEnterLeaves) {
  SelectedPlanet(5);
  Keys({"1", "Enter"});
  ShowSatellites(5);
  EXPECT_EQ(Row(5), "   NA");
  EXPECT_EQ(state.selectedPlanet, 5);
}

TEST(SatellitesTable, EnterSwitchesTheSelectedSystemsSatelliteOff) {
  SelectedPlanet(5);
  Keys({"Down", "Down", "Down", "Down", "Enter", "Esc"});
  ShowSatellites(5);
  EXPECT_FALSE(state.satOn[5]);  // Io
  EXPECT_TRUE(state.satOn[4]);
  EXPECT_EQ(Row(9).substr(0, 5), " 0\xB3Io");
}

TEST(SatellitesTable, AnotherPlanetsTableLeavesTheSimulatedSystemAlone) {
  SelectedPlanet(5);
  // Saturn's table, Pan switched off there, then back out.
  Keys({"6", "Enter", "Esc"});
  ShowSatellites(5);
  EXPECT_EQ(state.selectedPlanet, 5);
  EXPECT_TRUE(state.satOn[1]);  // Jupiter's Metis
  EXPECT_DOUBLE_EQ(state.satX[1], 0.1);
  EXPECT_FALSE(state.bodiesStale);
}

TEST(SatellitesTable, GotoJumpsToTheDisplayedSystemWithItsChoices) {
  SelectedPlanet(5);
  Keys({"6", "Down", "Enter", "0"});
  ShowSatellites(5);
  EXPECT_EQ(state.selectedPlanet, 6);
  EXPECT_TRUE(state.bodiesStale);
  EXPECT_TRUE(state.satOn[1]);
  EXPECT_FALSE(state.satOn[2]);  // Atlas, switched off in Saturn's table
}

}  // namespace
