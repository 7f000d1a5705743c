// The demonstration script: a text file of numbered pages, each setting up one scene through
// its command line and explaining it in a panel above the bar (or a page shown in text mode).
// The page keys of the command layer step through the pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kScriptMaxLines = 800;
constexpr int kScriptMaxPages = 40;
constexpr int kScriptLineChars = 80;
constexpr long kScriptMaxBytes = 1L << 20;  // of the file read
constexpr int kScriptFieldChars = 20;
constexpr const char* kScriptFileName = "samples.scp";
constexpr const char* kEraseResumeName = "resume.rsm";

// The script player's record: the script's lines and pages, the page shown and what the page
// that ran last did.
struct ScriptPlayer {
  bool scriptWanted = true;  // false: start without the script (--no-script)
  std::string scriptName = kScriptFileName;  // "samples.scp" at start-up; empty after erasing
  std::vector<std::string> scriptLines = std::vector<std::string>(1);  // lines 1..L (index 0 unused)
  std::array<int, kScriptMaxPages + 2> pageStart{};  // title line of pages 1..P; [P + 1] = L
  int pageCount = 0;  // P
  int currentPage = 0;  // 0 = none chosen yet
  int lastRunPage = 0;
  bool colourRequest = false;  // the page asks for the other sky colour
  bool scriptPageMode = false;  // a page is shown: the panel is drawn
  bool pageTextOnly = false;  // the page that ran last is a text-only page
  double pageDayFraction = 0.0;  // the time of day the page's date asks for
  bool pageDateSet = false;  // the page that ran last set the date
  bool pageResumeLoaded = false;  // ... and loaded a resume file
  std::string pageFileError{};  // the panel's error of the page's resume file
  std::string scriptLoadMessage{};  // why the script was cut, shown on its contents
  std::string pageFieldError{};  // the first bad field of the page that ran last
};
extern ScriptPlayer scriptPlayer;

// ---- Reading ----

// The script from its file lines (header lines included); the limits cut it, with a message.
void ReadScriptLines(const std::vector<std::string>& fileLines);
// At start-up: reads scriptName from the data directory when it exists.
void LoadScript();

// ---- The command line ----

// One command line split at ">": the trimmed, upper-cased fields cut to 20 characters; false
// when the line has no ">" (a text-only page).
bool SplitCommandLine(std::string_view line, std::vector<std::string>& fields);
// Field 5: the interval index; false when it is no number or outside -18..18.
bool ParsePaceField(const std::string& field, int16_t& index);
// Field 6: the field scale 32 / z and whether the view is inverted; false when no number.
bool ParseZoomField(const std::string& field, float& scale, bool& inverted);
// Field 4: month/day/year[/hour], the hour with its minutes after an "H" as in field 8
// ("7H27"; 0 minutes without); false when a piece is not a number or the minutes not 0..59.
bool ParseDateField(const std::string& field, int32_t& month, int32_t& day, int32_t& year, int32_t& hour,
                    int32_t& minute);
// A number of a field ("K" and what follows stand for "000"); false when none.
bool FieldNumber(const std::string& field, double& value);
// Field 8 of a sky page: hours, or hours "H" minutes.
bool ParseHoursField(const std::string& field, double& hours);
// The object code of field 2: 1..12 for MER..TEX, 0 for none.
int ObjectCode(const std::string& field);

// The view mode of a page from the sky or in space, in the globe or not, centred on the
// selected planet or tracked object if any.
uint8_t PageViewMode(bool sky, bool globe);
// Runs a command line on the state (the page keys then rebuild the view).
void ExecuteScriptLine(const std::string& line);

// ---- Screens ----

void ShowScriptContents();
// Reads the page number; sets currentPage (0 when the script was erased).
void ScriptPageMenu();
// Asks and erases; true when erased.
bool EraseScript();
// Graphics back if needed; the command line of currentPage when it differs from lastRunPage.
void RunScriptPage();
void ShowPageText(int first);
void DrawPagePanel();
void DrawPageNotes();
// The line of page p at offset k from its title line; empty beyond the page.
std::string PageLine(int page, int k);
std::string PageTitle(int page);
// The panel is shown: a script is loaded, a page is chosen and it is not text-only.
bool PanelShown();
// The panel and its notes after a composition (installed into Recompose by the start-up).
void NoteScriptView();
