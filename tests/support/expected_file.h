// The one vocabulary of the replay runners' .expected files, read by one parser and checked by
// one routine. A line is a word and its arguments; "#" starts a comment line.
//
// Before the run
//   variants V...        the displays it runs in: plain ega nomouse ega_nomouse (plain alone
//                        when missing); the runs are NAME, NAME_ega, NAME_nomouse, ...
//   setup-copy SRC DST   tests/fixtures/files/SRC copied to DST in the data directory (a
//                        glob-free name; "DST*N" makes N copies DST01 ... DSTnn with SRC's
//                        extension)
//   setup-remove NAME    NAME removed from the data directory
//   setup-link NAME TO   NAME a symbolic link to TO (as written: relative to the data
//                        directory, or absolute)
// After the run
//   STATE name=value     the line is in the state file STATE.state the replay wrote
//   absent STATE         the replay ended before it wrote STATE.state
//   same_state A B F...  the fields F of the state files A and B are equal
//   exit N               the program's exit status (0 when not given)
//   golden SHOT          SHOT.png matches the golden picture PREFIX_SHOT.png of the run
//   barshot SHOT         the bar (the bottom 23 rows) of SHOT.png matches PREFIX_SHOT.png
//   same A B             the pictures A.png and B.png are equal, colours included
//   same_view A B        the views of A.png and B.png (all but the bar's 23 rows) are equal
//   differ_view A B      ... and differ
//   screen SHOT          the text screen SHOT.txt equals the run's reference SHOT.txt
//   text TXT words...    the text dump TXT.txt holds the words (a line's part)
//   textlacks TXT words  ... does not hold them
//   datafile NAME        after the run the data directory holds NAME
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png_image.h"
#include "platform/run_lumen.h"
#include "support/golden.h"
#include "support/replay_files.h"

namespace expected {

struct Line {
  std::string word, rest;  // the first word, everything after it and its blanks
  std::vector<std::string> args;  // rest split at blanks
};

struct File {
  std::vector<std::string> variants = {"plain"};
  std::vector<Line> setup;  // the setup-... lines, in order
  std::vector<Line> checks;  // the lines checked after the run, in order
  int status = 0;           // exit N
};

inline File Parse(const std::string& text) {
  File f;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty() || raw[0] == '#') continue;
    std::istringstream words(raw);
    Line line;
    if (!(words >> line.word)) continue;
    std::getline(words >> std::ws, line.rest);
    std::istringstream args(line.rest);
    for (std::string a; args >> a;) line.args.push_back(a);
    if (line.word == "variants") {
      f.variants = line.args;
    } else if (line.word == "exit") {
      f.status = std::stoi(line.rest);
    } else if (line.word.rfind("setup-", 0) == 0) {
      f.setup.push_back(line);
    } else {
      f.checks.push_back(line);
    }
  }
  return f;
}

inline File Read(const std::filesystem::path& p) { return Parse(ReadWhole(p)); }

// The setup lines into the data directory, fixtures from tests/fixtures/files.
inline void Setup(const File& f, const std::filesystem::path& data) {
  namespace fs = std::filesystem;
  const fs::path fixtures = fs::path(LUMEN_SOURCE_DIR) / "tests" / "fixtures" / "files";
  for (const Line& line : f.setup) {
    const std::string a = line.args.size() > 0 ? line.args[0] : "", b = line.args.size() > 1 ? line.args[1] : "";
    if (line.word == "setup-copy") {
      const size_t star = b.find('*');
      if (star == std::string::npos) {
        fs::copy_file(fixtures / a, data / b, fs::copy_options::overwrite_existing);
      } else {
        const int count = std::stoi(b.substr(star + 1));
        for (int k = 1; k <= count; ++k) {
          char n[16];
          std::snprintf(n, sizeof n, "%02d", k);
          fs::copy_file(fixtures / a, data / (b.substr(0, star) + n + fs::path(a).extension().string()));
        }
      }
    } else if (line.word == "setup-remove") {
      fs::remove(data / a);
    } else if (line.word == "setup-link") {
      fs::create_symlink(b, data / a);
    } else {
      ADD_FAILURE() << "unknown setup word " << line.word;
    }
  }
}

// Where a run's files are and how its references are named.
struct Run {
  std::filesystem::path out;      // the directory the replay wrote into
  std::filesystem::path data;     // its data directory
  std::filesystem::path screens;  // the reference text screens
  std::string goldenPrefix;       // golden SHOT = goldenPrefix + SHOT + ".png"
  LumenRun result;
};

// The view of a shot: its rows above the menu bar.
inline std::string ViewRows(const std::filesystem::path& png) {
  platform::IndexedImage image;
  std::string error;
  if (!platform::ReadIndexedPng(png.string(), image, &error)) return "unreadable: " + error;
  const size_t rows = image.height > 23 ? image.height - 23 : 0;
  return std::string(image.indices.begin(), image.indices.begin() + static_cast<long>(rows * image.width));
}

// A text dump holds (or lacks) the words after its name.
inline void CheckText(const Run& run, const Line& line, bool holds) {
  const size_t blank = line.rest.find(' ');
  const std::string dump = line.rest.substr(0, blank), words = line.rest.substr(blank + 1);
  const std::string text = ReadWhole(run.out / (dump + ".txt"));
  if (holds) EXPECT_NE(text.find(words), std::string::npos) << dump << ".txt lacks \"" << words << "\":\n" << text;
  else EXPECT_EQ(text.find(words), std::string::npos) << dump << ".txt holds: " << words;
}

inline void CheckLine(const Run& run, const Line& line, StateFiles& states) {
  namespace fs = std::filesystem;
  const std::string& w = line.word;
  const std::string a = line.args.size() > 0 ? line.args[0] : "", b = line.args.size() > 1 ? line.args[1] : "";
  SCOPED_TRACE(w + " " + line.rest);
  if (w == "absent") {
    EXPECT_FALSE(fs::exists(run.out / (a + ".state"))) << a;
  } else if (w == "same_state") {
    if (!states.count(a)) states[a] = ReadState(run.out / (a + ".state"));
    if (!states.count(b)) states[b] = ReadState(run.out / (b + ".state"));
    for (size_t k = 2; k < line.args.size(); ++k) {
      const std::string& field = line.args[k];
      ASSERT_TRUE(states[a].count(field)) << a << ": no " << field;
      EXPECT_EQ(states[a].at(field), states[b].count(field) ? states[b].at(field) : "") << field;
    }
  } else if (w == "golden") {
    EXPECT_MATCHES_GOLDEN((run.out / (a + ".png")).string(), golden::GoldenPath(run.goldenPrefix + a + ".png"));
  } else if (w == "barshot") {
    platform::IndexedImage shot;
    std::string error;
    ASSERT_TRUE(platform::ReadIndexedPng((run.out / (a + ".png")).string(), shot, &error)) << error;
    ASSERT_GE(shot.height, 23);
    uint8_t palette[16][3]{};
    for (size_t i = 0; i < 16 && 3 * i + 2 < shot.palette.size(); ++i)
      for (int c = 0; c < 3; ++c) palette[i][c] = shot.palette[3 * i + c];
    EXPECT_TRUE(golden::MatchesGolden(shot.indices.data() + static_cast<size_t>(shot.height - 23) * shot.width,
                                      shot.width, 23, palette, golden::GoldenPath(run.goldenPrefix + a + ".png")));
  } else if (w == "same") {
    platform::IndexedImage ia, ib;
    std::string error;
    ASSERT_TRUE(platform::ReadIndexedPng((run.out / (a + ".png")).string(), ia, &error)) << error;
    ASSERT_TRUE(platform::ReadIndexedPng((run.out / (b + ".png")).string(), ib, &error)) << error;
    EXPECT_EQ(ia.width, ib.width);
    EXPECT_EQ(ia.height, ib.height);
    EXPECT_TRUE(ia.indices == ib.indices) << a << " and " << b << " differ";
    EXPECT_TRUE(ia.palette == ib.palette) << "the colours of " << a << " and " << b << " differ";
  } else if (w == "same_view" || w == "differ_view") {
    const std::string va = ViewRows(run.out / (a + ".png")), vb = ViewRows(run.out / (b + ".png"));
    ASSERT_FALSE(va.empty()) << a;
    if (w == "same_view") EXPECT_TRUE(va == vb) << a << " and " << b << " differ";
    else EXPECT_FALSE(va == vb) << a << " and " << b << " are the same";
  } else if (w == "screen") {
    const fs::path shown = run.out / (a + ".txt"), want = run.screens / (a + ".txt");
    ASSERT_TRUE(fs::exists(shown)) << "no screen " << a;
    const std::string actual = ReadWhole(shown);
    if (actual != ReadWhole(want)) {
      std::ofstream(run.screens / (a + ".actual.txt"), std::ios::binary) << actual;
      ADD_FAILURE() << "screen " << a << " differs from " << want << ":\n" << actual;
    }
  } else if (w == "text" || w == "textlacks") {
    CheckText(run, line, w == "text");
  } else if (w == "datafile") {
    EXPECT_TRUE(fs::exists(run.data / a)) << a;
  } else {
    // STATE name=value
    ExpectStateLine(states, run.out, w, line.rest, run.result.err);
  }
}

// Every check of the file on the run, and its exit status; a file with no check fails.
inline void Check(const File& f, const Run& run) {
  EXPECT_EQ(run.result.status, f.status) << run.result.err;
  EXPECT_FALSE(f.checks.empty()) << "nothing to check";
  StateFiles states;
  for (const Line& line : f.checks) CheckLine(run, line, states);
}

}  // namespace expected
