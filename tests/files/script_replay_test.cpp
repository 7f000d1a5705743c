// The demonstration script as the user meets it, played by the headless harness with the
// script loaded. Each tests/replay/script/NAME.replay has a NAME.expected beside it in the
// words of support/expected_file.h (variants plain, ega: the runs NAME, NAME_ega); its golden
// pictures are script_RUN_SHOT.png. "@OUT@" in a replay stands for the directory the files go to.
// Then a table of damaged scripts, each in a data directory of its own: each gives its
// message and the program runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/run_lumen.h"
#include "support/expected_file.h"

namespace {

namespace fs = std::filesystem;



const fs::path kShare = fs::path(LUMEN_SOURCE_DIR) / "share";

// A data directory with the catalogues of share/ and the given script as samples.scp.
fs::path DataWithScript(const std::string& name, const std::string& script) {
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "script_data" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* file : {"STARBASE.I", "DSBASE.I", "HELP.LUM"}) fs::copy_file(kShare / file, dir / file);
  std::ofstream(dir / "samples.scp", std::ios::binary) << script;
  return dir;
}

class ScriptReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptReplay, AsExpected) {
  std::string name = GetParam();
  const bool ega = name.size() > 4 && name.compare(name.size() - 4, 4, "_ega") == 0;
  if (ega) name.resize(name.size() - 4);
  const fs::path source = fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay" / "script";
  const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "script_replay" / GetParam();
  fs::remove_all(out);
  fs::create_directories(out);
  // Named for the run, not the path: the two displays' runs go side by side.
  const std::string replay = WriteReplay("script_" + GetParam() + ".replay", WithOut(ReadWhole(source / (name + ".replay")), out.string()));
  const LumenRun run = RunLumen("--with-script --data '" + kShare.string() + "'" + (ega ? " --ega" : "") + " --headless --replay '" + replay + "'", "script_" + GetParam());

  expected::Run r;
  r.out = out;
  r.goldenPrefix = "script_" + GetParam() + "_";
  r.result = run;
  expected::Check(expected::Read(source / (name + ".expected")), r);
}

std::vector<std::string> ScriptReplays() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay" / "script"))
    if (entry.path().extension() == ".replay") {
      const std::string name = entry.path().stem().string();
      for (const std::string& v : expected::Read(fs::path(entry.path()).replace_extension(".expected")).variants)
        names.push_back(v == "plain" ? name : name + "_" + v);
    }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Paths, ScriptReplay, ::testing::ValuesIn(ScriptReplays()), [](const auto& info) { return info.param; });

// ---- Damaged scripts ----

std::string Pages(int pages, const std::string& command, int extraLines = 0) {
  std::string text = "header\r\nheader\r\n";
  for (int p = 1; p <= pages; ++p) {
    text += ">>Page " + std::to_string(p) + "\r\n" + command + "\r\n";
    for (int k = 0; k < extraLines; ++k) text += "note " + std::to_string(k) + "\r\n";
  }
  return text;
}

struct Damaged {
  const char* name;
  std::string script;
  // Where the message shows: "contents" (the contents screen), "status" (the status line
  // after page 1 ran) or "panel" (the panel's error of page 1).
  const char* where;
  const char* message;
  const char* stateLine;  // a further line of the state after page 1
};

TEST(DamagedScripts, EachGivesItsMessageAndTheProgramRunsOn) {
  const Damaged cases[] = {
      {"too_many_pages", Pages(45, "SV> >1> > > >"), "contents", "more than 40 pages", "scriptPages=40"},
      {"too_long", Pages(10, "SV> >1> > > >", 100), "contents", "more than 800 lines", "scriptPages=8"},
      {"missing_resume", Pages(2, "NOSUCH.RSM>MAR>1>8/27/2003>"), "panel", "Error: File NOSUCH.RSM not found.", "month=1"},
      {"outside_name", Pages(2, "../share/X.RSM>MAR>1>8/27/2003>"), "panel", "Error: File ../SHARE/X.RSM not found.", "month=1"},
      {"bad_pace", Pages(2, "EV> >1> >999K>"), "status", "Page 1: pace 999K is not -18..18", "intervalIndex=7"},
      {"bad_date", Pages(2, "EV> >1>2/30/1995>"), "status", "Page 1: date 2/30/1995 is not a valid date", "baseYear=1991"},
      {"bad_site", Pages(2, "EV>SUN>1> > > >95>0>"), "status", "Page 1: latitude 95 is not -90..90", "siteLatitude=510"},
      {"bad_zoom", Pages(2, "EV> >1> > >WIDE>"), "status", "Page 1: zoom WIDE is not a number", "fieldScale=64"},
      {"bodies_not_loaded", Pages(2, "SV> >1> > > > > > >1111>"), "status", "Page 1: flags for 4 bodies, 0 loaded", "minorCount=0"},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = DataWithScript(c.name, c.script);
    const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "script_damaged" / c.name;
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string o = out.string();
    // The contents, page 1, then the program goes on: a day passes and the page keys work.
    const std::string replay = WriteReplay(std::string("damaged_") + c.name + ".replay",
                                           "key Space\ntext " + o + "/contents.txt\nkey PgDn\nsteps 20\nstate " + o +
                                               "/page1.state\nsteps 2400\nkey PgDn\nsteps 2\nstate " + o + "/page2.state\n");
    const LumenRun run = RunLumen("--with-script --data '" + data.string() + "' --headless --replay '" + replay + "'", std::string("damaged_") + c.name);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string contents = ReadWhole(out / "contents.txt");
    auto page1 = ReadState(out / "page1.state");
    auto page2 = ReadState(out / "page2.state");
    const std::string where = c.where;
    if (where == "contents") {
      EXPECT_NE(contents.find(c.message), std::string::npos) << contents;
    }
    if (where == "status") {
      EXPECT_EQ(page1["statusText"], c.message);
    }
    if (where == "panel") {
      EXPECT_EQ(page1["pageFileError"], c.message);
      EXPECT_EQ(page1["scriptPanel"], "1");
    }
    const std::string line = c.stateLine;
    const size_t eq = line.find('=');
    EXPECT_EQ(page1[line.substr(0, eq)], line.substr(eq + 1)) << line;
    EXPECT_EQ(page2["scriptPage"], "2");
    EXPECT_EQ(page2["scriptLoaded"], "1");
  }
}

}  // namespace
