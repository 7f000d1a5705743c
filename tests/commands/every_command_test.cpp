// Every bar letter, every view-menu item and every option once in each view mode where it
// exists, played by the headless harness: after each the view is back in its mode with no
// menu open, the status line names no command in place of doing it, and no screen says that
// something is not available.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/menu_texts.h"
#include "platform/run_lumen.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadState(const fs::path& p) {
  std::map<std::string, std::string> values;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// A command and the keys that finish it and bring the view back to its mode.
struct Step {
  std::string what;
  std::vector<std::string> keys;  // replay lines
  int textAfter = -1;             // a text screen is shown after this key
};

std::vector<std::string> Keys(std::initializer_list<const char*> names) {
  std::vector<std::string> lines;
  for (const char* n : names) lines.push_back(std::string(n).rfind("idle", 0) == 0 ? n : std::string("key ") + n);
  return lines;
}

// The bar letters: in every mode.
std::vector<Step> BarSteps(int mode) {
  std::vector<Step> steps = {
      {"Date", Keys({"D", "Esc"})},
      {"Renew", Keys({"R"})},
      {"Skylns", Keys({"S", "S"})},
      {"Pace", Keys({"P", "Enter"})},
      {"Zoom", Keys({"Z", "Enter"})},
      {"Ins", Keys({"G", "G"})},
      {"Loc", Keys({"H", "H"})},
      {"Access", Keys({"A", "Esc"}), 0},
      {"Label", Keys({"L", "Space"})},
      {"Bar", Keys({"B", "B"})},
      {"Menu", Keys({"M", "Esc"})},
  };
  const bool tracking = mode == 4 || mode == 5;
  if (!tracking) steps.push_back({"View", Keys({"V", "Enter"})});
  if (mode <= 2) steps.push_back({"Find", Keys({"F", "Esc"})});
  if (mode >= 3) steps.push_back({"Invert", Keys({"I", "I"})});
  return steps;
}

// The view-menu items of each mode, each with its way back.
std::vector<Step> MenuSteps(int mode) {
  switch (mode) {
    case 1:
      return {{"Target&Lock", Keys({"M", "T", "Esc"})},
              {"ConstelDraw", Keys({"M", "C", "M", "C"})},
              {"Celest Grid", Keys({"M", "G", "M", "G"})},
              {"Planets", Keys({"M", "P", "5", "idle 2", "Esc"})},
              {"Earth View", Keys({"M", "E", "idle 2", "M", "S"})},
              {"AsteroidPlot", Keys({"M", "A"})},
              {"DeepSky Objs", Keys({"M", "D", "Esc"})},
              {"Help", Keys({"M", "H", "Esc"}), 1}};
    case 2:
      return {{"Target&Lock", Keys({"M", "T", "Esc"})},
              {"ConstelDraw", Keys({"M", "C", "M", "C"})},
              {"Celest Grid", Keys({"M", "G", "M", "G"})},
              {"Planets", Keys({"M", "P", "5", "idle 2", "Esc"})},
              {"Space View", Keys({"M", "S", "idle 2", "M", "E"})},
              {"AsteroidPlot", Keys({"M", "A"})},
              {"DeepSky Objs", Keys({"M", "D", "Esc"})},
              {"Help", Keys({"M", "H", "Esc"}), 1}};
    case 3:
      return {{"Planet Grid", Keys({"M", "G", "Space"})},
              {"Planets", Keys({"M", "P", "6", "idle 2", "M", "P", "5", "idle 2"})},
              {"Earth's Sky", Keys({"M", "E", "idle 2", "M", "S", "idle 2"})},
              {"Help", Keys({"M", "H", "Esc"}), 1},
              {"Tracking Off", Keys({"M", "T", "idle 2", "M", "P", "5", "idle 2"})}};
    case 4:
      return {{"Planet Grid", Keys({"M", "G", "Space"})},
              {"Planets", Keys({"M", "P", "6", "idle 2", "M", "P", "5", "idle 2"})},
              {"Space View", Keys({"M", "S", "idle 2", "M", "E", "idle 2"})},
              {"Help", Keys({"M", "H", "Esc"}), 1},
              {"Tracking Off", Keys({"M", "T", "idle 2", "M", "P", "5", "idle 2"})}};
    default:
      return {{"ConstelDraw", Keys({"M", "C", "M", "C"})},
              {"Planet Grid", Keys({"M", "G", "Space"})},
              {"Help", Keys({"M", "H", "Esc"}), 1},
              {"Planets", Keys({"M", "P", "5", "idle 2", "M", "P", "3", "idle 2"})},
              {"Tracking Off", Keys({"M", "T", "idle 2", "M", "P", "3", "idle 2"})}};
  }
}

// The "More Options" items of each mode. A prompt is left with Esc, then the options menu and
// the view menu each with one more; a switch is set twice; a lone prompt needs one Esc.
std::vector<Step> OptionSteps(int mode) {
  auto option = [](const char* what, const char* key, int escapes) {
    std::vector<std::string> keys = Keys({"M", "M", key});
    if (escapes < 0) {
      for (const std::string& k : Keys({"M", "M", key})) keys.push_back(k);
    }
    for (int k = 0; k < escapes; ++k) keys.push_back("key Esc");
    return Step{what, keys};
  };
  constexpr int kTwice = -1;
  std::vector<Step> steps = {option("Resume", "R", 3), option("Save Status", "S", 3),
                             option("Print Labels", "L", 1)};
  if (mode != 5) steps.push_back(option("Time Tics", "T", 2));
  if (mode == 1 || mode == 3 || mode == 4) steps.push_back(option("Draw Orbits", "D", kTwice));
  if (mode == 2 || mode == 4) steps.push_back(option("Site Coords", "C", 3));
  if (mode == 5) steps.push_back(option("Cloud Cover", "C", kTwice));
  if (mode == 1 || mode == 3) steps.push_back(option("Appar 3-Dist", "A", 3));
  // Esc switches the 3-D orbits off in the Space View; in a planet's view it would leave it.
  if (mode == 1) steps.push_back(option("3-D Orbits", "3", 1));
  if (mode == 3) steps.push_back(option("3-D Orbits", "3", kTwice));
  if (mode != 4) steps.push_back(option("Move Center", "M", 3));
  return steps;
}

std::vector<std::string> EnterMode(int mode) {
  switch (mode) {
    case 2: return Keys({"M", "E", "idle 2"});
    case 3: return Keys({"M", "P", "5", "idle 2"});
    case 4: return Keys({"M", "E", "idle 2", "M", "P", "5", "idle 2"});
    case 5: return Keys({"M", "E", "idle 2", "M", "P", "3", "idle 2"});
    default: return {};
  }
}

// Texts that stand for a command instead of its work: the names of the menu items.
std::set<std::string> PlaceholderTexts() {
  std::set<std::string> names = {"Script", "Options"};
  for (int i = 1; i <= kMenuLabelCount; ++i) {
    std::string t = kMenuLabels[i].text;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\x04')) t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    if (!t.empty()) names.insert(t);
  }
  for (const char* view : {"Space View", "Earth View"}) names.erase(view);  // the views' own names
  return names;
}

TEST(EveryCommand, EachInEachViewDoesItsWork) {
  const std::set<std::string> placeholders = PlaceholderTexts();
  const fs::path data = fs::path(LUMEN_SOURCE_DIR) / "share";
  for (int mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "every_command" / std::to_string(mode);
    fs::remove_all(out);
    fs::create_directories(out);
    std::vector<Step> steps = BarSteps(mode);
    for (const Step& s : MenuSteps(mode)) steps.push_back(s);
    for (const Step& s : OptionSteps(mode)) steps.push_back(s);
    std::ostringstream replay;
    replay << "wait 5100\nsteps 10\n";
    for (const std::string& k : EnterMode(mode)) replay << k << "\n";
    for (size_t n = 0; n < steps.size(); ++n) {
      const Step& s = steps[n];
      const std::string stem = (out / std::to_string(n)).string();
      for (size_t k = 0; k < s.keys.size(); ++k) {
        replay << s.keys[k] << "\n";
        if (static_cast<int>(k) == s.textAfter) replay << "text " << stem << ".txt\n";
        // The status line after every key: a placeholder shows once its command ends.
        replay << "state " << stem << "_" << k << ".state\n";
      }
      replay << "idle 2\nstate " << stem << ".state\n";
    }
    const std::string file = WriteReplay("every_command_" + std::to_string(mode) + ".replay", replay.str());
    const LumenRun run = RunLumen("--data '" + data.string() + "' --headless --replay '" + file + "'", "every_command_" + std::to_string(mode));
    ASSERT_EQ(run.status, 0) << run.err;
    for (size_t n = 0; n < steps.size(); ++n) {
      const Step& s = steps[n];
      SCOPED_TRACE(s.what);
      const std::string stem = (out / std::to_string(n)).string();
      auto after = ReadState(stem + ".state");
      ASSERT_FALSE(after.empty()) << "no state after " << s.what;
      EXPECT_EQ(after["viewMode"], std::to_string(mode));
      EXPECT_EQ(after["menuOpen"], "0");
      for (size_t k = 0; k <= s.keys.size(); ++k) {
        auto st = ReadState(k < s.keys.size() ? stem + "_" + std::to_string(k) + ".state" : stem + ".state");
        EXPECT_EQ(placeholders.count(st["statusText"]), 0u) << "status line after key " << k << ": \"" << st["statusText"] << "\"";
      }
      if (s.textAfter >= 0) {
        const std::string text = ReadWhole(stem + ".txt");
        EXPECT_EQ(text.find("not available"), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
