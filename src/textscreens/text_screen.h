// The 80 x 25 colour text screens: the switch from graphics, framed boxes with hot-letter
// footers, the key line, positioned coloured text, the yes/no question, the one-line editor
// and one saved copy of the whole screen. The way back to graphics is RestartView (commands).
// Texts are code page 437 bytes; positions are 1-based columns and rows of the current window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_console.h"

// The file picker of the layer above, for the kind "RSM", "CMT", "AST" or "DSO" (viewerMode
// set); registered at start-up. Unset, its items say they are not available yet.
using FilePickerHook = void (*)(const char* kind);

// The text screens' record: their colours and saved copy, the viewer's mode and file, the data
// menu, the tables' flags.
struct TextScreens {
  uint8_t textColor = 7, textBackground = 0;  // default colours of the text screens: 7 and 0
  int16_t viewerMode = 5;  // 1 comet file, 2 asteroid file, 3 deep-sky file, 4 resume file, 5 help
  uint8_t dataMenuItem = 1;  // 1..9, the item highlighted in the data menu
  uint8_t pickerDone = 0;  // set by the file picker when it is left
  bool fileFound = false;  // result of the last FileExists
  // The file the viewer shows and the pickers fill: a bare name inside the data directory.
  std::string resumeName{};
  // One saved copy of the text screen, owned for the whole run (no heap mark to outlive).
  std::array<uint8_t, platform::kTextPageBytes> screenSave{};
  // The menu is drawn afresh (box, labels, saved as the background) at its next call.
  bool dataMenuFresh = true;
  // A screen covered the menu: the saved background comes back before the next key.
  bool screenCovered = false;
  // The last call ended with "Return" or Esc: the data screens close.
  bool dataMenuLeft = false;
  FilePickerHook filePicker = nullptr;  // see FilePickerHook
  // What the file picker above lists.
  std::string fileKind = "RSM";  // "RSM", "CMT", "AST" or "DSO"
  std::vector<std::string> pickerNames{};  // the listed names, at most 54
  std::string lastFileName{};  // the last resume or data file loaded, shown in the title line
  // The table must be drawn again before the data menu's next pass.
  bool planetTableStale = true;
  // Time of day (days) that JulianHeader adds to the Julian day; the planet table rounds it to
  // a tenth of a day before drawing.
  double headerTimeOfDay = 0.0;
  // The jump to Earth's system from tracking from the Earth heads for the globe's side: the
  // table and the rebuilt view take it as in the globe until the view mode is next applied.
  bool earthJumpFromSky = false;
};
extern TextScreens textScreens;

// Code page 437 characters the screens draw with.
namespace cp437 {
constexpr char kUpArrow = '\x18', kDownArrow = '\x19', kRightArrow = '\x1A', kLeftArrow = '\x1B';
constexpr char kDiamond = '\x04', kEnterLeft = '\x11';
constexpr char kHotMark = '\xB1';      // toggles the hot-key background in a box footer
constexpr char kVertical = '\xB3', kHorizontal = '\xC4';
constexpr char kCornerTopLeft = '\xDA', kCornerTopRight = '\xBF';
constexpr char kCornerBottomLeft = '\xC0', kCornerBottomRight = '\xD9';
constexpr char kDoubleRule = '\xCD', kDoubleRuleJunction = '\xD1';
constexpr char kDegree = '\xF8';
}  // namespace cp437

// Leaves graphics (if on) for a cleared text screen in the default colours; the window's
// title no longer names a view.
void EnterTextMode();
// The window's title for the text screen shown now ("Lumen - Planet Table").
void NameTextScreen(std::string_view name);
// The prompt and "(y/n)" at the cursor; true exactly for "Y" or "y".
bool AskYesNo(std::string_view prompt);
// One-line editor at (column, row). Enter stores the edited text; Esc leaves `text` as it was.
// The key that ended it is in state.commandKey (13 or 27). replaceOnType: `text` is a default
// that the first typed character replaces, as in the graphics prompts.
void EditLine(std::string& text, uint8_t column, uint8_t row, uint8_t maxLength, bool replaceOnType = false);
// Framed box (x1, y1)-(x2, y2) with the footer on its bottom edge; afterwards the window is
// the inside of the box.
void DrawBox(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t colour, uint8_t hotColour,
             uint8_t footerShift, std::string_view footer);
// Row 25 cleared in the given colours, the text from the column, then the next colours set.
void ShowKeyLine(uint8_t column, uint8_t colour, uint8_t background, uint8_t nextColour,
                 uint8_t nextBackground, std::string_view text);
// Text at (column, row) on the background; the foreground colour stays.
void WriteAt(std::string_view text, uint8_t column, uint8_t row, uint8_t background);
// Text at (column, row) in the foreground colour; the background stays.
void WriteColoured(std::string_view text, uint8_t row, uint8_t column, uint8_t colour);
void SaveTextScreen();
void RestoreTextScreen();
// Looks for the bare name in the data directory; answers and sets fileFound.
bool FileExists(std::string_view name);

// A key of a text screen, upper-cased, keyboard or mouse (motion as arrows, the left button as
// Enter, the right as Esc); extended keys answer 0 with the scan code in scanCode.
uint8_t ReadScreenKey();

// --- lower-level pieces shared by the screens ---

// Writes the text into the cells from the cursor in the current colours, clipped at the
// window's right edge; the cursor ends after it. Never wraps or scrolls.
void PutText(std::string_view text);
// PutText at (column, row) of the window.
void PutTextAt(uint8_t column, uint8_t row, std::string_view text);

// The editor's text and cursor, apart from the drawing so that each key can be tested.
struct LineEditor {
  std::string text;   // at most 80 characters
  int cursor = 0;     // 0-based offset into text, 0..maxLength
  int maxLength = 0;
  bool fresh = false;  // the text is a default: the first typed character replaces it
};
enum class LineEditResult { kGoOn, kEnter, kEsc };
// code: an input code (0 = extended, with scan); the cut of Ctrl+End is part of the text.
LineEditResult LineEditKey(LineEditor& e, uint8_t code, uint8_t scan);
