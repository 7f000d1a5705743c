// The 16-colour graphics screen: a software frame buffer of palette indices with the drawing
// verbs the program uses. Two configurations:
//   VGA: 640 x 480, one page; palette entry i holds a 6-bit value that selects one of 256
//        colour registers (RGB, 0..63 per channel).
//   EGA: 640 x 350, two pages; palette entry i holds a 6-bit EGA colour value rgbRGB
//        (bit 0 blue, 1 green, 2 red, 3..5 the secondary blue, green, red).
// Coordinates are relative to the view port; y grows downwards. Nothing here presents the
// picture: the backends read the visible page through VisiblePageIndices / VisiblePageToArgb.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// ---- Start-up --------------------------------------------------------------------------

constexpr int16_t kDetectDriver = 0;
constexpr int16_t kEgaDriver = 3;
constexpr int16_t kVgaDriver = 9;
constexpr int16_t kEgaHiMode = 1;   // 640 x 350, two pages
constexpr int16_t kVgaHiMode = 2;   // 640 x 480, one page

// Result codes of InitGraphics / GraphicsResult.
constexpr int kGraphicsOk = 0;
constexpr int kGraphicsNotInitialised = -1;
constexpr int kGraphicsNotDetected = -2;
constexpr int kGraphicsInvalidDriver = -4;
constexpr int kGraphicsInvalidMode = -10;
constexpr int kGraphicsError = -11;
constexpr int kGraphicsInvalidFont = -13;

// Whether detection answers EGA (640 x 350) instead of VGA; set from the command line.
void PreferEgaMode(bool ega);
// Answers the adapter and mode to start with: VGA / kVgaHiMode unless EGA was preferred.
void DetectGraphics(int16_t& driver, int16_t& mode);
// The linked-in driver and fonts; they answer a non-negative handle, or a negative error.
int RegisterLinkedDriver();
int RegisterLinkedFont(int font);
// Starts graphics (driver kDetectDriver detects first). Answers kGraphicsOk or an error
// code; GraphicsErrorMessage gives its text. Resets every drawing setting to its default.
int InitGraphics(int16_t driver, int16_t mode);
int GraphicsResult();                    // the result of the last start-up, then kGraphicsOk
const char* GraphicsErrorMessage(int code);
void CloseGraphics();                    // back to the text mode
bool GraphicsActive();
int16_t CurrentDriver();
int16_t CurrentMode();
void GraphDefaults();                    // drawing settings to their defaults, full screen

int GetMaxX();                           // 639
int GetMaxY();                           // 349 or 479
int GetMaxColour();                      // 15
int PageCount();                         // 2 (EGA) or 1 (VGA)
void SetActivePage(int page);            // the page that receives drawing
void SetVisualPage(int page);            // the page that is shown
int GetActivePage();
int GetVisualPage();

// ---- Palette ---------------------------------------------------------------------------

void SetPaletteEntry(int index, int value);   // index 0..15, value 0..63
int GetPaletteEntry(int index);
void SetColourRegister(int reg, int r, int g, int b);   // reg 0..255, components 0..63
void GetColourRegister(int reg, int& r, int& g, int& b);
// The 16 visible colours as 8-bit RGB: through the colour registers on VGA, from the EGA
// values in the 350-line mode.
void CurrentRgbPalette(uint8_t rgb[16][3]);

// ---- View port and clearing ------------------------------------------------------------

struct ViewPortSettings {
  int left, top, right, bottom;   // absolute screen coordinates
  bool clip;
};
void SetViewPort(int left, int top, int right, int bottom, bool clip);
ViewPortSettings GetViewPort();
void ClearDevice();      // the whole active page to 0; position (0, 0); the view port stays
void ClearViewPort();    // the view port to 0; position (0, 0)

// ---- Drawing settings ------------------------------------------------------------------

void SetColour(int colour);
int GetColour();
// Palette entry 0 takes the value of entry `colour`; clearing still writes index 0.
void SetBackColour(int colour);
int GetBackColour();

enum LineStyle : int { kSolidLine = 0, kDottedLine = 1, kCentreLine = 2, kDashedLine = 3, kUserLine = 4 };
constexpr int kNormalWidth = 1;
constexpr int kThickWidth = 3;
struct LineSettings {
  int style;
  uint16_t pattern;   // the 16-bit on/off pattern in force (bit 15 first)
  int thickness;
};
void SetLineStyle(int style, uint16_t userPattern, int thickness);
LineSettings GetLineSettings();

enum FillStyle : int {
  kEmptyFill = 0,        // background (index 0)
  kSolidFill = 1,
  kLineFill = 2,         // horizontal lines
  kLightSlashFill = 3,   // thin ///
  kSlashFill = 4,        // thick ///
  kBackSlashFill = 5,    // thick \\\ .
  kLightBackSlashFill = 6,
  kHatchFill = 7,
  kCrossHatchFill = 8,
  kInterleaveFill = 9,
  kWideDotFill = 10,
  kCloseDotFill = 11,
  kUserFill = 12
};
struct FillSettings {
  int style;
  int colour;
};
void SetFillStyle(int style, int colour);
void SetFillPattern(const uint8_t pattern[8], int colour);   // 8 rows, bit 7 leftmost; style kUserFill
FillSettings GetFillSettings();
void GetFillPattern(uint8_t pattern[8]);

// Write mode of Line, LineTo, LineRel, Rectangle and DrawPoly (other figures and text copy).
constexpr int kCopyMode = 0;
constexpr int kXorMode = 1;
void SetWriteMode(int mode);
int GetWriteMode();

// Circles, arcs and pie slices are round on the display: y radius = r * xAspect / yAspect.
void SetAspectRatio(int xAspect, int yAspect);
void GetAspectRatio(int& xAspect, int& yAspect);

// ---- Pixels, lines and figures ---------------------------------------------------------

void PutPixel(int x, int y, int colour);   // ignores the write mode
int GetPixel(int x, int y);                // 0 outside the page
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void LineTo(int x, int y);                 // and moves there
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2); // both end points drawn; position unchanged
void Rectangle(int left, int top, int right, int bottom);
void Bar(int left, int top, int right, int bottom);   // filled, no outline

// Angles in degrees counter-clockwise from 3 o'clock; start > end wraps through 360.
void Circle(int x, int y, int radius);
void Arc(int x, int y, int startAngle, int endAngle, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void FillEllipse(int x, int y, int xRadius, int yRadius);   // outline in colour, inside in fill
void Sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);

struct GraphPoint {
  int16_t x, y;
};
void DrawPoly(int count, const GraphPoint* points);   // open polyline; close it by repeating
void DrawPoly(int count, const int16_t* xy);          // xy: x0, y0, x1, y1, ...
void FillPoly(int count, const GraphPoint* points);   // filled and outlined, closed
void FillPoly(int count, const int16_t* xy);
void FloodFill(int x, int y, int border);             // fills up to colour `border`

// ---- Images ----------------------------------------------------------------------------
// An image is a 4-byte header (16-bit little-endian width - 1, height - 1) followed by the
// rows top to bottom; each row holds 4 bit planes (value 1, 2, 4, 8 in that order) of
// (width + 7) / 8 bytes, bit 7 of each byte the leftmost pixel.

constexpr int kCopyPut = 0;
constexpr int kXorPut = 1;
constexpr int kOrPut = 2;
constexpr int kAndPut = 3;
constexpr int kNotPut = 4;
uint32_t ImageSize(int left, int top, int right, int bottom);   // bytes
void GetImage(int left, int top, int right, int bottom, void* buffer);   // off-page pixels read 0
void PutImage(int left, int top, const void* buffer, int op);   // clipped to the screen

// ---- Text ------------------------------------------------------------------------------

constexpr int kDefaultFont = 0;   // 8 x 8 bitmap, code page 437
constexpr int kTriplexFont = 1;   // stroked
constexpr int kSmallFont = 2;     // stroked
constexpr int kHorizontalText = 0;
constexpr int kVerticalText = 1;  // reads upwards
constexpr int kUserCharSize = 0;  // size 0: the factors of SetUserCharSize
enum HorizontalJustify : int { kLeftText = 0, kCentreText = 1, kRightText = 2 };
enum VerticalJustify : int { kBottomText = 0, kMiddleText = 1, kTopText = 2 };
struct TextSettings {
  int font, direction, size, horizontal, vertical;
};
void SetTextStyle(int font, int direction, int size);   // size 1..10 or kUserCharSize
// Sets size kUserCharSize: a stroked font is scaled by (multX/divX, multY/divY) of size 4.
void SetUserCharSize(int multX, int divX, int multY, int divY);
void SetTextJustify(int horizontal, int vertical);
TextSettings GetTextSettings();
// Stroked text sits in a box whose top is half a capital height above the capitals: top
// justification puts that top at y, bottom justification the baseline, centring the middle
// of the capitals. The 8 x 8 font's box is its cell. Vertical text turns the box a quarter
// turn: left justification puts the glyph tops at x, right the baseline (bottom of the cell);
// bottom justification starts the text at y, top ends it there.
int TextWidth(std::string_view text);    // pixels along the writing direction
int TextHeight(std::string_view text);   // pixels across it: the box, top to baseline
// Text is clipped to the view port when clipping is on; it ignores the write mode.
void OutTextXY(int x, int y, std::string_view text);
void OutText(std::string_view text);     // at the current position; moves it past the text
                                         // when horizontal and left-justified

// ---- For the backends --------------------------------------------------------------------

constexpr int kScreenWidth = 640;
int ScreenHeight();                      // 480 or 350 (480 before start-up)
// The visible page: ScreenHeight() rows of kScreenWidth palette indices 0..15.
const uint8_t* VisiblePageIndices();
// The visible page through the current palette as 0xAARRGGBB (alpha 0xFF); `pitch` in pixels.
void VisiblePageToArgb(uint32_t* out, int pitch);

}  // namespace platform
