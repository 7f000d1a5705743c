#include "files/file_picker.h"

#include <algorithm>
#include <cstdio>

#include "files/element_lists.h"
#include "files/resume_file.h"
#include "platform/files.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "screen/screen_layer.h"
#include "screen/text_output.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"
#include "state/state.h"
#include "textscreens/data_menu.h"
#include "textscreens/object_status.h"
#include "textscreens/text_screen.h"
#include "textscreens/text_viewer.h"


namespace {

constexpr uint8_t kScanF10 = 68;
constexpr uint8_t kMarkRemove = 100;    // a loaded body's line marked for removal
constexpr uint8_t kMarkSelected = 101;  // a line chosen to be loaded (shown like a loaded one)
constexpr uint8_t kMarkError = 200;     // a line that cannot be loaded (shown in red)
constexpr int kColumnWidth = 9;         // eight characters of the name and a blank
constexpr int kWideColumnWidth = 14;    // a whole 8.3 name and two blanks
constexpr int kWideColumns = 4;         // of those, the picker window (56 wide) holds four

// PickerCell counts from this window's corner, so code that switches to another window has to
// return here before a cell is drawn.
void PickerWindow() { platform::TextWindow(22, 16, 77, 24); }

// The header line above the grid.
void HeaderLine(const std::string& text) {
  platform::TextWindow(29, 15, 70, 15);
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextClearScreen();
  // Columns 29 to 70 hold 42 characters; a longer text is cut.
  PutText(text.substr(0, 42));
  PickerWindow();
}

const char* KindName() {
  switch (textScreens.fileKind.empty() ? 'R' : textScreens.fileKind[0]) {
    case 'C': return "Comet";
    case 'A': return "Asteroid";
    case 'D': return "DeepSky";
    default: return "Resume";
  }
}

// Whole names (with their extension) when the files fit in four wide columns; resume files,
// and more files than those hold, by their first eight characters in six columns.
bool WideGrid() {
  return textScreens.fileKind != "RSM" && textScreens.pickerNames.size() <= static_cast<size_t>(9 * kWideColumns);
}

// A name as the text screen can show it: UTF-8 in code page 437.
std::string EntryText(const std::string& name) {
  if (WideGrid()) return ScreenLine(name).substr(0, 12);
  return ScreenLine(name.substr(0, name.rfind('.'))).substr(0, 8);
}

// Line l (1-based) of the viewer's file as it stands in the file: the viewer keeps only the
// columns it shows, the alternative name may stand beyond them.
std::string RawFileLine(int l) {
  std::FILE* f = platform::OpenDataFile(textScreens.resumeName, "rb");
  std::string text;
  for (int k = 1; f != nullptr && ReadViewerLine(f, text, std::string::npos); ++k)
    if (k == l) break;
  if (f != nullptr) std::fclose(f);
  return text;
}

std::string BaseName(const std::string& name) { return name.substr(0, name.rfind('.')); }

// The header row across the picker's whole width (56 columns), for a prompt or a message that
// the header's 42 columns would cut.
void OpenWideLine() {
  platform::TextWindow(22, 15, 77, 15);
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextClearScreen();
}

void CloseWideLine() {
  platform::TextWindow(22, 15, 77, 15);
  platform::TextClearScreen();
  if (textScreens.fileKind == "RSM" && !ScrollLockOn()) HeaderLine(" Put Scroll Lock on to read RSM headers.");
  PickerWindow();
}

// A line typed on the header row; false after Esc. replaceOnType: text is a default that the
// first typed character replaces.
bool AskLine(const std::string& prompt, std::string& text, uint8_t maxLength, bool replaceOnType = false) {
  OpenWideLine();
  PutText(prompt);
  EditLine(text, static_cast<uint8_t>(prompt.size() + 1), 1, maxLength, replaceOnType);
  const bool ok = state.commandKey != kInputEsc;
  CloseWideLine();
  return ok;
}

// A message on the header row: the resume loader's reasons after a file's name fit whole.
void Report(const std::string& text) {
  OpenWideLine();
  PutText(text.substr(0, 56));
  Tone(440, 50);
  ReadScreenKey();
  CloseWideLine();
}

// The picker's Save, as the menu's Save Status: a name by the same rule, a replaced file only
// after a "y"; empty after Esc or an empty entry.
std::string AskSaveName() {
  const std::string& last = textScreens.resumeName;
  std::string text = UpperText(last).find(".RSM") == std::string::npos ? std::string("RESUME") : BaseName(last);
  for (;;) {
    if (!AskLine("Save as:", text, 8, true) || TrimSpaces(text).empty()) return {};
    const std::string file = ResumeNameOf(text);
    if (file.empty()) {
      Report("Save as: " + std::string(kResumeNameRule));
      continue;
    }
    if (!platform::DataFileExists(file)) return file;
    HeaderLine("");
    platform::TextWindow(29, 15, 70, 15);
    const bool yes = AskYesNo("Replace " + file + " ");
    PickerWindow();
    if (yes) return file;
    DropTypedAhead();
  }
}

// The resume-file commands on the current entry; true when the list must be read again.
bool ResumeCommand(uint8_t key, uint8_t scan, const std::string& name) {
  if (key == kInputExtended && scan == kScanDel) {
    HeaderLine("");
    platform::TextWindow(29, 15, 70, 15);
    const bool yes = AskYesNo("Delete " + name + " ");
    PickerWindow();
    if (yes && !platform::RemoveDataFile(name)) Report(name + " cannot be deleted");
    return yes;
  }
  std::string text;
  switch (key) {
    case 'E':
      if (!ReadResumeDescription(name, text)) {
        Report(" Old Resume. [C]onvert, then add header.");
        return false;
      }
      if (AskLine("Header:", text, kResumeDescriptionMax) && !EditResumeDescription(name, text))
        Report(resumeFile.resumeError);
      return true;
    case 'R': {
      text = BaseName(name);
      if (!AskLine("New name:", text, 8)) return false;
      const std::string file = ResumeNameOf(text);
      if (file.empty()) {
        Report("New name: " + std::string(kResumeNameRule));
      } else if (!platform::RenameDataFile(name, file)) {
        Report(file + " cannot be used");
      }
      return true;
    }
    case 'S': {
      const std::string file = AskSaveName();
      if (file.empty()) return false;
      std::string description = OfferedDescription(file);
      if (!AskLine("Header:", description, kResumeDescriptionMax, true)) return false;
      if (!SaveResumeFile(file, description)) Report(file + " NOT SAVED: " + resumeFile.resumeError);
      return true;
    }
    case 'C': {
      if (ReadResumeDescription(name, text)) {
        Report(name + " has its header already");
        return false;
      }
      text = "resume file description";
      if (AskLine("Header:", text, kResumeDescriptionMax) && !ConvertOldResumeFile(name, text))
        Report(name + ": " + resumeFile.resumeError);
      return true;
    }
    default: return false;
  }
}

void LeavePicker() {
  DrawBox(21, 15, 78, 25, 7, 9, 10,
          "\xB1" "Esc\xB1\x1Amenu\xC4\xC4RSM: \xB1" "Del\xB1 file\xC4\xC4\xB1" "E\xB1" "dit header\xC4\xC4\xB1R\xB1"
          "ename\xC4\xC4\xB1S\xB1" "ave");
  SaveTextScreen();
  textScreens.pickerDone = 1;
}

void OpenResumeEntry(int current) {
  const std::string& name = textScreens.pickerNames[current];
  ShowPickerEntry(current, 6);
  const ResumeResult result = LoadResumeFile(name);
  if (result != ResumeResult::kLoaded) {
    Report(name + ": " + (result == ResumeResult::kNotFound ? std::string("not found") : resumeFile.resumeError));
    return;
  }
  textScreens.lastFileName = BaseName(name);
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextColour(0);
  platform::TextBackground(7);
  platform::TextClearScreen();
  SaveTextScreen();
  platform::TextColour(7);
  platform::TextBackground(0);
  Tone(440, 20);
}

void OpenDataEntry(int current) {
  textScreens.resumeName = textScreens.pickerNames[current];
  ViewTextFile();
  textScreens.lastFileName.clear();
  viewSwitches.drawOrbitsOn = true;
}

}  // namespace

void PickerCell(int index, int& column, int& row) {
  column = (WideGrid() ? kWideColumnWidth : kColumnWidth) * (index / 9) + 2;
  row = index % 9 + 1;
}

int MovePickerEntry(int index, uint8_t scan, int count) {
  if (count <= 0) return 0;
  int next = index;
  switch (scan) {
    // Up from the top row goes to the foot of the same column: with 14 entries, index 9 goes to
    // min(13, 17) = 13.
    case kScanUp: next = index % 9 == 0 ? std::min(count - 1, index + 8) : index - 1; break;
    // Down from the bottom row or the last entry returns to the top of its column: 13 goes to 13 -
    // 4 = 9.
    case kScanDown: next = index % 9 == 8 || index + 1 >= count ? index - index % 9 : index + 1; break;
    case kScanLeft: next = index >= 9 ? index - 9 : index; break;
    // Right does not wrap and needs an entry in the same row: with 14 entries, index 6 stays,
    // because 15 does not exist.
    case kScanRight: next = index + 9 < count ? index + 9 : index; break;
    case kScanHome: next = 0; break;
    case kScanEnd: next = count - 1; break;
    default: break;
  }
  return next;
}

void ShowPickerEntry(int index, uint8_t colour) {
  if (index < 0 || index >= static_cast<int>(textScreens.pickerNames.size())) return;
  PickerWindow();
  int column = 0, row = 0;
  PickerCell(index, column, row);
  WriteColoured(EntryText(textScreens.pickerNames[index]), static_cast<uint8_t>(row), static_cast<uint8_t>(column), colour);
  if (colour == 3 && textScreens.fileKind == "RSM" && ScrollLockOn()) HeaderLine(ReadResumeHeader(textScreens.pickerNames[index]));
}

void PickFile() {
  textScreens.pickerDone = 0;
  PickerWindow();
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextClearScreen();
  textScreens.pickerNames = platform::ListDataFiles(textScreens.fileKind);
  if (textScreens.pickerNames.empty()) {
    platform::TextGotoXY(2, 2);
    PutText(std::string("No ") + KindName() + " Files Found. Press any key.");
    ReadScreenKey();
    textScreens.pickerDone = 1;
    return;
  }
  // More than fit the grid: the first 54 in the directory's (sorted) order.
  if (textScreens.pickerNames.size() > static_cast<size_t>(kPickerMax)) textScreens.pickerNames.resize(kPickerMax);
  const int count = static_cast<int>(textScreens.pickerNames.size());
  if (textScreens.fileKind == "RSM" && !ScrollLockOn()) HeaderLine(" Put Scroll Lock on to read RSM headers.");
  for (int k = 1; k < count; ++k) ShowPickerEntry(k, 7);
  int current = 0;
  ShowPickerEntry(current, 3);
  for (;;) {
    const uint8_t key = ReadScreenKey();
    const uint8_t scan = input.scanCode;
    if (key == kInputEsc) {
      LeavePicker();
      return;
    }
    if (key == kInputEnter) {
      textScreens.resumeName = textScreens.pickerNames[current];
      if (textScreens.fileKind == "RSM") {
        OpenResumeEntry(current);
      } else {
        OpenDataEntry(current);
      }
      textScreens.pickerDone = 1;
      return;
    }
    if (textScreens.fileKind == "RSM" && ResumeCommand(key, scan, textScreens.pickerNames[current])) return;  // listed afresh
    const int next = key == kInputExtended ? MovePickerEntry(current, scan, count) : current;
    if (next != current) ShowPickerEntry(current, 7);
    current = next;
    ShowPickerEntry(current, 3);
  }
}

bool SelectElementLine(uint8_t key) {
  if (textScreens.viewerMode != 1 && textScreens.viewerMode != 2) return false;
  const int line = textViewer.topLine + textViewer.cursorRow;
  auto showPeriod = [](const std::string& text) {
    platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
    platform::TextColour(text.rfind("error", 0) == 0 ? 12 : 9);
    platform::TextBackground(7);
    std::string field = text.substr(0, 13);
    field.resize(13, ' ');
    PutTextAt(32, 25, field);
    platform::TextColour(7);
    platform::TextBackground(0);
  };
  if (key == kInputEnter && line >= 2 && line <= textViewer.lineCount && line <= kDataFileLines) {
    uint8_t& mark = textViewer.lineMark[line];
    ElementLine parsed;
    std::string error;
    if (mark >= 1 && mark <= kMinorMax) {
      mark = kMarkRemove;
    } else if (mark == kMarkRemove) {
      mark = static_cast<uint8_t>(FindMinorBody(DataLineName(textViewer.lineBuffer[line])));
    } else if (mark == kMarkSelected) {
      mark = 0;
    } else {
      const LineKind kind = ParseElementLine(RawFileLine(line), parsed, error);
      if (kind == LineKind::kBody) {
        mark = kMarkSelected;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f y", ElementPeriodYears(parsed.record, textScreens.viewerMode == 1));
        showPeriod(text);
      } else if (kind == LineKind::kError) {
        mark = kMarkError;
        showPeriod("error: " + error);
      }
    }
    DrawViewerRow(textViewer.cursorRow);
    // The next line, as the table's editor does.
    ViewerKey(kInputExtended, kScanDown);
    return false;
  }
  if (key == kInputExtended && input.scanCode == kScanF10) {
    // Removals first, so that their places can take the new bodies.
    bool keep[kMinorMax + 1];
    for (int i = 0; i <= kMinorMax; ++i) keep[i] = true;
    for (int l = 2; l <= textViewer.lineCount && l <= kDataFileLines; ++l)
      if (textViewer.lineMark[l] == kMarkRemove) {
        const int i = FindMinorBody(DataLineName(textViewer.lineBuffer[l]));
        if (i > 0) keep[i] = false;
      }
    RemoveMinorBodies(keep);
    int refused = 0;
    for (int l = 2; l <= textViewer.lineCount && l <= kDataFileLines; ++l) {
      if (textViewer.lineMark[l] != kMarkSelected) continue;
      ElementLine parsed;
      std::string error;
      if (ParseElementLine(RawFileLine(l), parsed, error) != LineKind::kBody || AddMinorBody(parsed, textScreens.viewerMode == 1) == 0)
        ++refused;
    }
    trails.keepTrail = false;
    trails.trailCount = 1;
    if (refused > 0) {
      // Twenty bodies at most: the user hears and reads why some lines were not taken.
      showPeriod("error: 20 max");
      Tone(440, 50);
      ReadScreenKey();
    }
    return true;
  }
  return false;
}

void InstallFilePicker() {
  textScreens.filePicker = [](const char* kind) {
    textScreens.fileKind = kind;
    PickFile();
  };
  textViewer.viewerKeyHandler = SelectElementLine;
}
