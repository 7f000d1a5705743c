#include "textscreens/text_viewer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/prompt.h"
#include "screen/text_output.h"
#include "state/state.h"
#include "textscreens/text_screen.h"

std::vector<std::string> lineBuffer;
int16_t lineCount = 0;
int16_t topLine = 0;
int16_t cursorRow = 2;
bool viewerCut = false;
std::array<uint8_t, kDataFileLines + 1> lineMark{};
ViewerKeyHandler viewerKeyHandler = nullptr;

namespace {

constexpr uint8_t kTitleAttribute = 112;   // black on light grey
constexpr int kLastRow = 24;

// Code page 437 of a Unicode character, 0 when it has none.
uint8_t Cp437Of(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<uint8_t>(u);
  for (int c = 128; c < 256; ++c)
    if (platform::Cp437ToUnicode(static_cast<uint8_t>(c)) == u) return static_cast<uint8_t>(c);
  return 0;
}

// Length of the UTF-8 sequence at s (2..4) and its character, or 0 when it is none.
int DecodeUtf8(std::string_view s, size_t at, char32_t& u) {
  const uint8_t b = static_cast<uint8_t>(s[at]);
  const int n = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (n == 0 || b >= 0xF8 || at + n > s.size()) return 0;
  u = b & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    const uint8_t c = static_cast<uint8_t>(s[at + k]);
    if ((c & 0xC0) != 0x80) return 0;
    u = (u << 6) | (c & 0x3F);
  }
  return n;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperText(a.substr(i, 1)) != UpperText(b.substr(i, 1))) return false;
  return true;
}

// The loaded comet or asteroid whose display name the line starts with, 0 when none.
uint8_t LoadedBodyOfLine(std::string_view line) {
  const std::string word = DataLineName(line);
  if (word.empty()) return 0;
  for (int i = 1; i <= state.minorCount && i <= kMinorMax; ++i) {
    const PString<12>& n = state.minorName[i];
    const std::string name = TrimSpaces(std::string_view(n.chars.data(), std::min<size_t>(n.length, 12)));
    if (SameNoCase(name, word)) return static_cast<uint8_t>(i);
  }
  return 0;
}

// 200: a line the selection refused (shown in red).
uint8_t ColourOfMark(uint8_t mark) { return mark == 0 ? 7 : mark == 100 ? 3 : mark == 200 ? 12 : 10; }

uint8_t MarkOf(int line) { return line >= 1 && line <= kDataFileLines ? lineMark[line] : 0; }

void DrawLineOnRow(int line, int row) {
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  if (line == 1) {
    platform::TextSetAttribute(kTitleAttribute);
  } else {
    platform::TextColour(ColourOfMark(MarkOf(line)));
    platform::TextBackground(0);
  }
  PutTextAt(1, static_cast<uint8_t>(row), line >= 1 && line <= lineCount ? lineBuffer[line] : std::string(80, ' '));
}

// Rows first..last (full width) moved by one row up (-1) or down (+1).
void MoveRows(int first, int last, int by) {
  uint8_t* page = platform::TextPage();
  constexpr int rowBytes = platform::kTextColumns * 2;
  std::memmove(page + (first - 1 + by) * rowBytes, page + (first - 1) * rowBytes,
               static_cast<size_t>(last - first + 1) * rowBytes);
}

void RedrawAll() {
  for (int row = 2; row <= std::min<int>(kLastRow, lineCount); ++row) DrawViewerRow(row);
  platform::TextGotoXY(1, cursorRow);
}

std::string KeyLineText() {
  std::string text;
  if (viewerMode == 1 || viewerMode == 2 || viewerMode == 4) {
    using namespace cp437;
    text = std::string{kUpArrow, kDownArrow} + " & " + kEnterLeft + "\xD9 to select" + kDiamond +
           "  Period:               red=user entry error   F10" + kRightArrow + "Accept";
  } else {
    text = "Esc to return";
    if (viewerMode == 5) text += ". Use PageUp/Down  Home/End";
  }
  return text;
}

void ShowViewerKeyLine() {
  const std::string text = KeyLineText();
  ShowKeyLine(3, 9, 7, 9, 7, text);
  if (viewerMode == 1 || viewerMode == 2 || viewerMode == 4) {
    platform::TextColour(9);
    WriteAt("F10", 68, 25, 14);
  } else if (viewerCut) {
    // More lines than are kept: the user learns why the text stops.
    PutTextAt(static_cast<uint8_t>(3 + text.size() + 3), 25,
              "first " + std::to_string(lineCount) + " lines shown");
  }
}

}  // namespace

bool ReadViewerLine(std::FILE* f, std::string& line, size_t keep) {
  line.clear();
  int c = std::fgetc(f);
  if (c == EOF || c == 0x1A) return false;
  for (; c != EOF && c != 0x1A; c = std::fgetc(f)) {
    if (c == '\n') return true;
    if (c == '\r') {
      const int next = std::fgetc(f);
      if (next != '\n' && next != EOF) std::ungetc(next, f);
      return true;
    }
    if (line.size() < keep) line.push_back(static_cast<char>(c));
  }
  return true;
}

std::string DataLineName(std::string_view line) {
  std::string word = TrimSpaces(line.substr(0, std::min<size_t>(15, line.size())));
  const size_t blank = word.find(' ');
  if (blank != std::string::npos) word.resize(blank);
  return word;
}

std::string ScreenLine(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size() && out.size() < static_cast<size_t>(kLineChars);) {
    const uint8_t b = static_cast<uint8_t>(raw[i]);
    if (b == '\t') {
      do out.push_back(' ');
      while (out.size() % 8 != 0 && out.size() < static_cast<size_t>(kLineChars));
      ++i;
      continue;
    }
    if (b < 32 || b == 127) {
      out.push_back(' ');
      ++i;
      continue;
    }
    if (b < 128) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t u = 0;
    const int n = DecodeUtf8(raw, i, u);
    if (n == 0) {
      out.push_back(static_cast<char>(b));   // a code page 437 file
      ++i;
      continue;
    }
    const uint8_t c = Cp437Of(u);
    out.push_back(c == 0 ? '?' : static_cast<char>(c));
    i += n;
  }
  if (out.size() < 80) out.resize(80, ' ');
  return out;
}

void DrawViewerRow(int row) { DrawLineOnRow(row == 1 ? 1 : topLine + row, row); }

bool LoadViewerFile() {
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextSetAttribute(kTitleAttribute);
  topLine = 0;
  lineMark.fill(0);
  platform::TextClearScreen();
  lineCount = 0;
  viewerCut = false;
  const int capacity = viewerMode == 5 ? kHelpFileLines : kDataFileLines;
  lineBuffer.assign(1, std::string());
  std::FILE* f = platform::OpenDataFile(resumeName, "rb");
  if (f != nullptr) {
    std::string raw;
    // Room for tabs and multi-byte characters before the cut to kLineChars.
    while (ReadViewerLine(f, raw, 8 * kLineChars)) {
      if (lineCount == capacity) {
        viewerCut = true;
        break;
      }
      ++lineCount;
      lineBuffer.push_back(ScreenLine(raw));
      if (lineCount >= 2 && viewerMode != 5 && lineCount <= kDataFileLines) lineMark[lineCount] = LoadedBodyOfLine(lineBuffer.back());
      if (lineCount <= kLastRow) DrawLineOnRow(lineCount, lineCount);
    }
    std::fclose(f);
  }
  cursorRow = 2;
  ShowViewerKeyLine();
  if (f == nullptr) {
    platform::TextSetAttribute(kTitleAttribute);
    PutTextAt(1, 1, ScreenLine(resumeName + " FILE NOT FOUND"));
  }
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextGotoXY(1, 2);
  Tone(440, 20);
  return f != nullptr;
}

bool ViewerKey(uint8_t code, uint8_t scan) {
  if (code == kInputEsc) return false;
  if (code != kInputExtended) {
    if (viewerKeyHandler != nullptr && viewerMode != 5) return !viewerKeyHandler(code);
    return true;
  }
  const int16_t lastTop = static_cast<int16_t>(std::max(0, lineCount - kLastRow));
  // The help shows no cursor: its arrows scroll the text at once instead of moving an
  // invisible cursor down the page first.
  if (viewerMode == 5 && lineCount > kLastRow) cursorRow = scan == kScanUp ? 2 : scan == kScanDown ? kLastRow : cursorRow;
  switch (scan) {
    case kScanUp:
      if (cursorRow > 2) {
        --cursorRow;
      } else if (topLine > 0) {
        MoveRows(2, 23, +1);
        --topLine;
        DrawViewerRow(2);
      }
      break;
    case kScanDown:
      if (cursorRow < std::min<int>(lineCount, kLastRow)) {
        ++cursorRow;
      } else if (topLine + kLastRow < lineCount) {
        MoveRows(3, 24, -1);
        ++topLine;
        DrawViewerRow(kLastRow);
      }
      break;
    case kScanHome: topLine = 0; RedrawAll(); break;
    case kScanEnd: topLine = lastTop; RedrawAll(); break;
    case kScanPgUp: topLine = static_cast<int16_t>(std::max(0, topLine - 23)); RedrawAll(); break;
    case kScanPgDn: topLine = static_cast<int16_t>(std::max(0, std::min(lineCount - kLastRow, topLine + 23))); RedrawAll(); break;
    default:
      if (viewerKeyHandler != nullptr && viewerMode != 5) return !viewerKeyHandler(code);
      break;
  }
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextGotoXY(1, cursorRow);
  return true;
}

void ViewTextFile() {
  LoadViewerFile();
  if (viewerMode >= 1 && viewerMode <= 4) ShowTextCursor();
  for (;;) {
    const uint8_t key = ReadScreenKey();
    if (!ViewerKey(key, scanCode)) break;
  }
  HideTextCursor();
}

int HelpMessageTop() { return ScreenBottom() - (3 * screenLayer.itemHeight + 14); }

void ShowHelp(int top) {
  // The help file must not take the place of the resume file's name that "Resume" offers.
  const std::string keptName = resumeName;
  resumeName = "HELP.LUM";
  FileExists(resumeName);
  if (fileFound) {
    EnterTextMode();
    NameTextScreen("Help");
    viewerMode = 5;
    ViewTextFile();
    resumeName = keptName;
    return;
  }
  const std::string message = resumeName + " FILE NOT FOUND";
  resumeName = keptName;
  if (platform::GraphicsActive()) {
    std::string none;
    const int y = top;
    PromptBox(425, y, 620, y + 20, 0, 4, 3000, message, none);
    return;
  }
  platform::TextWindow(22, 16, 70, 16);
  platform::TextClearScreen();
  PutText(message);
  platform::Delay(2000);
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
}
