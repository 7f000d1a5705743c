// The scrolling text-file viewer (help, comet, asteroid, deep-sky and resume files) and the
// help viewer. Row 1 holds the file's first line as a title bar, rows 2-24 the lines from
// topLine + 2, row 25 the key line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

constexpr int kLineChars = 84;         // characters kept of a line; 80 are shown
constexpr int kDataFileLines = 254;    // lines kept of a comet, asteroid, deep-sky or resume file
constexpr int kHelpFileLines = 2000;   // lines kept of the help file

// Keys the viewer itself does not use (all modes but the help), for the selection of the file
// picker's viewer (an extended key comes as 0 with its scan code in scanCode, Enter as 13);
// answers true to leave the viewer. Unset: such keys are ignored. The lines stay in lineBuffer
// until the next file is loaded; DrawViewerRow redraws a row after its mark changed.
using ViewerKeyHandler = bool (*)(uint8_t key);
// The text viewer's record: the file's lines and marks, the scroll position, the key handler
// of the picker's selection.
struct TextViewer {
  // The file's lines, 1..lineCount (entry 0 unused), each padded with blanks to 80 columns.
  std::vector<std::string> lineBuffer{};
  int16_t lineCount = 0;
  int16_t topLine = 0;  // lines scrolled off the top: 0 = line 2 on row 2
  int16_t cursorRow = 2;  // 2..24
  bool viewerCut = false;  // the file had more lines than were kept
  // Per line 1..kDataFileLines: 0 plain, 100 marked for removal, otherwise the number of the
  // loaded comet or asteroid that the line describes.
  std::array<uint8_t, kDataFileLines + 1> lineMark{};
  ViewerKeyHandler viewerKeyHandler = nullptr;
  // The help's search: the last word asked for with "/", the line it was last found on (0
  // none), the digit of a section number typed just before (-1 none).
  std::string searchWord{};
  int foundLine = 0;
  int sectionDigit = -1;
};
extern TextViewer textViewer;

// The viewer for the file resumeName in the mode viewerMode, until Esc.
void ViewTextFile();
// "HELP.LUM" in the viewer, or " FILE NOT FOUND" after its name.
// The help file in the viewer; when it is missing, a message box at row top (graphics).
void ShowHelp(int top);
int HelpMessageTop();  // the message's row above the bar and the menu's last items

// --- pieces of the viewer, for the picker's selection and for tests ---

// A line of the file as the screen shows it: tabs expanded to every eighth column, line-end
// and other control characters as blanks, UTF-8 sequences as their code page 437 character
// ('?' where there is none, a byte that is no UTF-8 as itself), cut at kLineChars and padded
// to 80 columns.
std::string ScreenLine(std::string_view raw);
// A name from outside as the screens show it: each UTF-8 character as its code page 437
// letter, else its Latin letter without the accent (U+00C0..U+017F), else '?'; a byte that is
// no UTF-8 stays as it is (a code page 437 file); control characters become blanks.
std::string Cp437Text(std::string_view text);
// One line of a file as the viewer counts lines, at most keep bytes of it; false at the end of
// the file. LF, CR LF and a lone CR end a line, Ctrl+Z ends the file.
bool ReadViewerLine(std::FILE* f, std::string& line, size_t keep);
// The name a comet, asteroid or deep-sky line starts with: its first 15 characters, trimmed,
// up to the first blank.
std::string DataLineName(std::string_view line);
// Reads the file into lineBuffer and draws the first screen; false when it cannot be opened.
bool LoadViewerFile();
// Draws line topLine + row on its row in the colour of its mark.
void DrawViewerRow(int row);
// A key of the help that is no scroll key: "/" asks for a word and shows its next line, "N"
// the next line again, a digit the section of that number (two digits typed one after the
// other the section of both).
void HelpKey(uint8_t code);
// One key of the viewer's loop (code of ReadScreenKey, scan code for 0); false on Esc.
bool ViewerKey(uint8_t code, uint8_t scan);
