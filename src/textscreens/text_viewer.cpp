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
#include "textscreens/help_search.h"
#include "textscreens/text_screen.h"

TextViewer textViewer;

namespace {

constexpr uint8_t kTitleAttribute = 112;   // black on light grey
constexpr int kLastRow = 24;

// Code page 437 of a Unicode character, 0 when it has none.
uint8_t Cp437Of(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<uint8_t>(u);
  // The platform's table runs from code page to Unicode, so the way back is a search through its
  // upper half.
  for (int c = 128; c < 256; ++c)
    if (platform::Cp437ToUnicode(static_cast<uint8_t>(c)) == u) return static_cast<uint8_t>(c);
  return 0;
}

// Length of the UTF-8 sequence at s (2..4) and its character, or 0 when it is none.
int DecodeUtf8(std::string_view s, size_t at, char32_t& u) {
  const uint8_t b = static_cast<uint8_t>(s[at]);
  const int n = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  // The length check keeps the loop below from reading past the end when a sequence is cut off;
  // lead bytes from 0xF8 up, which the line above counts as 3, are refused here.
  if (n == 0 || b >= 0xF8 || at + n > s.size()) return 0;
  // The mask leaves the lead byte's data bits, 5, 4 or 3 of them for n = 2, 3 or 4. The bytes C3
  // A9 give 3, then 3 * 64 + 0x29 = 0xE9.
  u = b & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    const uint8_t c = static_cast<uint8_t>(s[at + k]);
    if ((c & 0xC0) != 0x80) return 0;
    u = (u << 6) | (c & 0x3F);
  }
  return n;
}

// Latin letters U+00C0..U+017F without their accents.
constexpr char kLatinBase[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// One letter for each of the 192 code points plus the closing zero; a letter lost or added would
// shift the replacements after it.
static_assert(sizeof kLatinBase == 0x180 - 0xC0 + 1);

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
  // The index found doubles as the line's mark, so 0 has to mean none. With duplicate names the
  // first body wins.
  for (int i = 1; i <= state.minorCount && i <= kMinorMax; ++i) {
    const PString<12>& n = state.minorName[i];
    const std::string name = TrimSpaces(std::string_view(n.chars.data(), std::min<size_t>(n.length, 12)));
    if (SameNoCase(name, word)) return static_cast<uint8_t>(i);
  }
  return 0;
}

// 200: a line the selection refused (shown in red).
uint8_t ColourOfMark(uint8_t mark) { return mark == 0 ? 7 : mark == 100 ? 3 : mark == 200 ? 12 : 10; }

// Lines outside the mark array read as unmarked, so DrawLineOnRow can ask about any line number.
uint8_t MarkOf(int line) { return line >= 1 && line <= kDataFileLines ? textViewer.lineMark[line] : 0; }

void DrawLineOnRow(int line, int row) {
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  if (line == 1) {
    platform::TextSetAttribute(kTitleAttribute);
  } else {
    platform::TextColour(ColourOfMark(MarkOf(line)));
    platform::TextBackground(0);
  }
  // A row past the end of the file gets 80 blanks, which wipe what stood there. Stored lines are
  // padded to at least 80 for the same reason, and PutText clips longer ones.
  PutTextAt(1, static_cast<uint8_t>(row), line >= 1 && line <= textViewer.lineCount ? textViewer.lineBuffer[line] : std::string(80, ' '));
}

// Rows first..last (full width) moved by one row up (-1) or down (+1).
void MoveRows(int first, int last, int by) {
  uint8_t* page = platform::TextPage();
  constexpr int rowBytes = platform::kTextColumns * 2;
  // Source and target overlap by all but one row, hence memmove. The cells move with their
  // colours, and the row left free still shows its old text until the caller redraws it.
  std::memmove(page + (first - 1 + by) * rowBytes, page + (first - 1) * rowBytes,
               static_cast<size_t>(last - first + 1) * rowBytes);
}

void RedrawAll() {
  // Row 1 is left alone, as the title line does not scroll. Drawing a row also sets the full
  // window, which the cursor position after the loop relies on.
  for (int row = 2; row <= std::min<int>(kLastRow, textViewer.lineCount); ++row) DrawViewerRow(row);
  platform::TextGotoXY(1, textViewer.cursorRow);
}

std::string KeyLineText() {
  std::string text;
  if (textScreens.viewerMode == 1 || textScreens.viewerMode == 2 || textScreens.viewerMode == 4) {
    using namespace cp437;
    // A file cut to the lines kept says so where the legend stands, in its 20 columns.
    const std::string legend = textViewer.viewerCut ? std::to_string(textViewer.lineCount) + " lines, red=error" : "red=user entry error";
    text = std::string{kUpArrow, kDownArrow} + " & " + kEnterLeft + "\xD9 to select" + kDiamond +
           "  Period:               " + legend + "   F10" + kRightArrow + "Accept";
  } else {
    text = "Esc to return";
    if (textScreens.viewerMode == 5) text += ". Use PageUp/Down  Home/End";
  }
  return text;
}

void ShowViewerKeyLine() {
  const std::string text = KeyLineText();
  ShowKeyLine(3, 9, 7, 9, 7, text);
  if (textScreens.viewerMode == 1 || textScreens.viewerMode == 2 || textScreens.viewerMode == 4) {
    platform::TextColour(9);
    WriteAt("F10", 68, 25, 14);
  } else if (textViewer.viewerCut) {
    // More lines than are kept: the user learns why the text stops.
    PutTextAt(static_cast<uint8_t>(3 + text.size() + 3), 25,
              "first " + std::to_string(textViewer.lineCount) + " lines shown");
  }
}

// The help's text is 40 characters from column 3, so it ends at column 42 and leaves three blanks
// before the note.
constexpr uint8_t kNoteColumn = 46;  // after the help's key line text
constexpr uint8_t kWordMax = 30;

// The help's key line with a note after its text.
void ShowHelpNote(std::string_view note) {
  ShowViewerKeyLine();
  PutTextAt(kNoteColumn, 25, note);
}

// Line `line` on row 2, or as near to it as the end of the file allows; answers its row.
int BringLineUp(int line) {
  const int lastTop = std::max(0, textViewer.lineCount - kLastRow);
  textViewer.topLine = static_cast<int16_t>(std::clamp(line - 2, 0, lastTop));
  RedrawAll();
  return line - textViewer.topLine;
}

// The search goes on after the line last found while that line is in view, else from the
// first line in view.
int SearchStart() {
  const int first = textViewer.topLine + 2;
  const int found = textViewer.foundLine;
  return found >= first && found <= textViewer.topLine + kLastRow ? found + 1 : first;
}

void ShowNextWord() {
  const std::string& word = textViewer.searchWord;
  const int line = FindWordLine(textViewer.lineBuffer, word, SearchStart());
  if (line == 0) {
    ShowHelpNote("\"" + word + "\" not found");
    Tone(440, 50);
    return;
  }
  // This has to come before foundLine and topLine change, because SearchStart reads both. A hit
  // above the starting line means the search went round past the end.
  const bool wrapped = line < SearchStart();
  textViewer.foundLine = line;
  const int row = BringLineUp(line);
  const int column = WordColumn(textViewer.lineBuffer[line], word);
  platform::TextColour(0);
  platform::TextBackground(3);
  // BringLineUp has just redrawn the rows, which removes the previous highlight; the word is now
  // written over its own line in other colours. The column counts from 1, the string from 0.
  PutTextAt(static_cast<uint8_t>(column), static_cast<uint8_t>(row), textViewer.lineBuffer[line].substr(column - 1, word.size()));
  ShowHelpNote("\"" + word + "\"  n: next" + (wrapped ? " (from the top)" : ""));
}

void AskForWord() {
  ShowKeyLine(3, 9, 7, 0, 7, "Find:");
  std::string word = textViewer.searchWord;
  // The last word is offered as the default, so Enter alone repeats the search and typing replaces
  // it.
  EditLine(word, 9, 25, kWordMax, true);
  word = TrimSpaces(word);
  // EditLine returns nothing, so commandKey tells Enter from Esc. Esc or an empty word keeps the
  // old search word.
  if (state.commandKey != kInputEnter || word.empty()) {
    ShowViewerKeyLine();
    return;
  }
  // A new word forgets the old hit and may match on the first visible line; the same word goes on
  // after its last hit.
  if (word != textViewer.searchWord) textViewer.foundLine = 0;
  textViewer.searchWord = word;
  ShowNextWord();
}

void ShowSection(int digit) {
  const int pending = textViewer.sectionDigit;
  // Digits act at once and may combine: 1 jumps to section 1, a following 2 tries section 12. If
  // there is no section 12, the 2 counts as a new first digit.
  int line = pending >= 0 ? SectionLine(textViewer.lineBuffer, pending * 10 + digit) : 0;
  if (line != 0) {
    textViewer.sectionDigit = -1;
  } else {
    line = SectionLine(textViewer.lineBuffer, digit);
    // The digit is kept only when its section exists; a completed pair or a miss leaves -1, none
    // pending.
    textViewer.sectionDigit = line != 0 ? digit : -1;
  }
  if (line == 0) {
    Tone(440, 50);
    return;
  }
  BringLineUp(line - 1);  // the rule above the heading on row 2
}

}  // namespace

void HelpKey(uint8_t code) {
  // Any other plain key breaks a pair of digits; ViewerKey does the same for extended keys.
  if (code < '0' || code > '9') textViewer.sectionDigit = -1;
  if (code == '/') {
    AskForWord();
  } else if (code == 'N') {
    if (textViewer.searchWord.empty()) AskForWord();
    else ShowNextWord();
  } else if (code >= '0' && code <= '9') {
    ShowSection(code - '0');
  }
  // Notes and highlights leave their own colours and cursor position behind, so the viewer's state
  // is set again here.
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextGotoXY(1, textViewer.cursorRow);
}

// Answers false when no line is left; an empty line, or a last one without a line end, still
// counts. Line ends may be \n, \r\n or \r alone. Bytes beyond keep are read but dropped, so a long
// line does not spill into the next.
bool ReadViewerLine(std::FILE* f, std::string& line, size_t keep) {
  line.clear();
  int c = std::fgetc(f);
  if (c == EOF || c == 0x1A) return false;
  for (; c != EOF && c != 0x1A; c = std::fgetc(f)) {
    if (c == '\n') return true;
    if (c == '\r') {
      const int next = std::fgetc(f);
      // The byte after a lone \r belongs to the next line and goes back into the stream.
      if (next != '\n' && next != EOF) std::ungetc(next, f);
      return true;
    }
    if (line.size() < keep) line.push_back(static_cast<char>(c));
  }
  return true;
}

std::string Cp437Text(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    char32_t u = 0;
    const int n = b < 128 ? 0 : DecodeUtf8(text, i, u);
    if (n == 0) {
      // A byte that starts no UTF-8 sequence is taken as code page 437 already and kept; control
      // characters become blanks.
      out.push_back(b < 32 || b == 127 ? ' ' : static_cast<char>(b));
      ++i;
      continue;
    }
    uint8_t c = Cp437Of(u);
    // A letter the code page lacks loses its accent: U+0141 is index 129 of the table and gives
    // "L". Characters outside the table become "?".
    if (c == 0) c = u >= 0xC0 && u < 0x180 ? static_cast<uint8_t>(kLatinBase[u - 0xC0]) : '?';
    out.push_back(static_cast<char>(c));
    i += n;
  }
  return out;
}

std::string DataLineName(std::string_view line) {
  // Only the first 15 columns can hold the name, and of these the first word counts: "  Encke
  // 1.2" gives "Encke".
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
      // Writes at least one blank, then on to the next multiple of 8: after 3 characters a tab
      // adds 5, after 8 it adds 8.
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
  // The padding lets a short line cover the whole row when it is drawn over a longer one.
  if (out.size() < 80) out.resize(80, ' ');
  return out;
}

void DrawViewerRow(int row) { DrawLineOnRow(row == 1 ? 1 : textViewer.topLine + row, row); }

bool LoadViewerFile() {
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextSetAttribute(kTitleAttribute);
  textViewer.topLine = 0;
  textViewer.lineMark.fill(0);
  platform::TextClearScreen();
  textViewer.lineCount = 0;
  textViewer.viewerCut = false;
  textViewer.foundLine = 0;
  textViewer.sectionDigit = -1;
  const int capacity = textScreens.viewerMode == 5 ? kHelpFileLines : kDataFileLines;
  // Entry 0 is a filler, so that line numbers index the buffer directly.
  textViewer.lineBuffer.assign(1, std::string());
  // Binary mode leaves \r and the end mark 0x1A for ReadViewerLine to handle.
  std::FILE* f = platform::OpenDataFile(textScreens.resumeName, "rb");
  if (f != nullptr) {
    std::string raw;
    // Room for tabs and multi-byte characters before the cut to kLineChars.
    while (ReadViewerLine(f, raw, 8 * kLineChars)) {
      // Tested after a further line has been read, so a file of exactly capacity lines does not
      // count as cut.
      if (textViewer.lineCount == capacity) {
        textViewer.viewerCut = true;
        break;
      }
      ++textViewer.lineCount;
      textViewer.lineBuffer.push_back(ScreenLine(raw));
      if (textViewer.lineCount >= 2 && textScreens.viewerMode != 5 && textViewer.lineCount <= kDataFileLines) textViewer.lineMark[textViewer.lineCount] = LoadedBodyOfLine(textViewer.lineBuffer.back());
      if (textViewer.lineCount <= kLastRow) DrawLineOnRow(textViewer.lineCount, textViewer.lineCount);
    }
    std::fclose(f);
  }
  textViewer.cursorRow = 2;
  ShowViewerKeyLine();
  if (f == nullptr) {
    platform::TextSetAttribute(kTitleAttribute);
    // A missing file leaves an empty viewer with this message on row 1; ViewTextFile still waits
    // for a key to leave.
    PutTextAt(1, 1, ScreenLine(textScreens.resumeName + " FILE NOT FOUND"));
  }
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextGotoXY(1, 2);
  Tone(440, 20);
  return f != nullptr;
}

// False closes the viewer. The handler answers the other way round, true to close, hence the
// negation.
bool ViewerKey(uint8_t code, uint8_t scan) {
  if (code == kInputEsc) return false;
  if (code != kInputExtended) {
    if (textScreens.viewerMode == 5) {
      HelpKey(code);
      return true;
    }
    if (textViewer.viewerKeyHandler != nullptr && textScreens.viewerMode != 5) return !textViewer.viewerKeyHandler(code);
    return true;
  }
  textViewer.sectionDigit = -1;
  const int16_t lastTop = static_cast<int16_t>(std::max(0, textViewer.lineCount - kLastRow));
  // The help shows no cursor: its arrows scroll the text at once instead of moving an
  // invisible cursor down the page first.
  if (textScreens.viewerMode == 5 && textViewer.lineCount > kLastRow) textViewer.cursorRow = scan == kScanUp ? 2 : scan == kScanDown ? kLastRow : textViewer.cursorRow;
  switch (scan) {
    case kScanUp:
      if (textViewer.cursorRow > 2) {
        --textViewer.cursorRow;
      } else if (textViewer.topLine > 0) {
        // Rows 2 to 23 move down to 3 to 24, which frees row 2 for the line that comes into view.
        MoveRows(2, 23, +1);
        --textViewer.topLine;
        DrawViewerRow(2);
      }
      break;
    case kScanDown:
      if (textViewer.cursorRow < std::min<int>(textViewer.lineCount, kLastRow)) {
        ++textViewer.cursorRow;
      } else if (textViewer.topLine + kLastRow < textViewer.lineCount) {
        MoveRows(3, 24, -1);
        ++textViewer.topLine;
        DrawViewerRow(kLastRow);
      }
      break;
    case kScanHome: textViewer.topLine = 0; RedrawAll(); break;
    case kScanEnd: textViewer.topLine = lastTop; RedrawAll(); break;
    // A page is 23 lines, as many as rows 2 to 24 show.
    case kScanPgUp: textViewer.topLine = static_cast<int16_t>(std::max(0, textViewer.topLine - 23)); RedrawAll(); break;
    // Held to the last full page: with 100 lines, topLine 60 goes to 76, not 83.
    case kScanPgDn: textViewer.topLine = static_cast<int16_t>(std::max(0, std::min(textViewer.lineCount - kLastRow, textViewer.topLine + 23))); RedrawAll(); break;
    default:
      // Extended keys that do not move the text are offered to the handler, except in the help.
      if (textViewer.viewerKeyHandler != nullptr && textScreens.viewerMode != 5) return !textViewer.viewerKeyHandler(code);
      break;
  }
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextGotoXY(1, textViewer.cursorRow);
  return true;
}

void ViewTextFile() {
  LoadViewerFile();
  if (textScreens.viewerMode >= 1 && textScreens.viewerMode <= 4) ShowTextCursor();
  for (;;) {
    const uint8_t key = ReadScreenKey();
    if (!ViewerKey(key, input.scanCode)) break;
  }
  HideTextCursor();
}

// With an item height of 16 this is 3 * 16 + 14 = 62 above ScreenBottom().
int HelpMessageTop() { return ScreenBottom() - (3 * screenLayer.itemHeight + 14); }

void ShowHelp(int top) {
  // The help file must not take the place of the resume file's name that "Resume" offers.
  const std::string keptName = textScreens.resumeName;
  textScreens.resumeName = "HELP.LUM";
  // Graphics is left only when the file exists; otherwise the message appears on the screen in
  // use.
  if (FileExists(textScreens.resumeName)) {
    EnterTextMode();
    // EnterTextMode sets the plain window title, so the name has to follow it.
    NameTextScreen("Help");
    textScreens.viewerMode = 5;
    ViewTextFile();
    // Only the name is put back: viewerMode stays 5 and the text screen stays on, so going back to
    // graphics is up to the caller.
    textScreens.resumeName = keptName;
    return;
  }
  // Built before the kept name returns, as it quotes the help file's name.
  const std::string message = textScreens.resumeName + " FILE NOT FOUND";
  textScreens.resumeName = keptName;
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
  // The message itself stays on row 16; only the window is widened again.
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
}
