#include "platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/recorder.h"
#include "platform/text_console.h"

namespace platform {
namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureHeight = 0;
std::vector<uint32_t> frame;
// The graphics page and palette last put on the window: an unchanged picture is not sent
// again (converting, scaling and presenting it is most of an idle program's work).
std::vector<uint8_t> shownIndices;
uint8_t shownRgb[16][3];
bool shownValid = false;
int shownHeight = 0;
bool useSurface = false;   // the window's surface instead of a renderer (see RendersInSoftware)
// F12 arrives whenever events are read (also inside the pace governor's wait); the picture is
// taken at the next input poll, where a replay of the session takes the key.
bool screenshotKeyPending = false;
SDL_AudioDeviceID audio = 0;
int audioRate = 44100;
std::atomic<int> toneHz{0};
uint64_t lastFrameMs = 0;
uint64_t lastPumpMs = 0;
int emptyPolls = 0;

// A printable key pressed without Ctrl or Alt waits for its text event, which knows the
// keyboard layout; the key's scan code comes from the key itself.
uint16_t pendingKey = kKeyNone;
uint64_t flushedPendingMs = 0;
// The text event of the window system's own repeat of a held key: our typematic repeats it.
bool repeatTextPending = false;

// At most one frame a display refresh (the mode's rate, else 60 Hz); with vsync where the
// driver has it the present itself keeps to the refresh.
uint64_t frameMs = 16;
// A loop waiting for input sleeps until an event comes, or this long: the typematic, the
// blinking cursors and the frames keep their time, and an idle menu costs next to nothing.
constexpr int kIdleWaitMs = 10;

struct KeyMap {
  SDL_Keycode sdl;
  uint16_t key;
};
constexpr KeyMap kKeyMap[] = {
    {SDLK_RETURN, kKeyEnter},      {SDLK_ESCAPE, kKeyEsc},       {SDLK_TAB, kKeyTab},
    {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_UP, kKeyUp},          {SDLK_DOWN, kKeyDown},
    {SDLK_LEFT, kKeyLeft},         {SDLK_RIGHT, kKeyRight},      {SDLK_HOME, kKeyHome},
    {SDLK_END, kKeyEnd},           {SDLK_PAGEUP, kKeyPgUp},      {SDLK_PAGEDOWN, kKeyPgDn},
    {SDLK_INSERT, kKeyIns},        {SDLK_DELETE, kKeyDel},       {SDLK_F1, kKeyF1},
    {SDLK_F2, kKeyF2},             {SDLK_F3, kKeyF3},            {SDLK_F4, kKeyF4},
    {SDLK_F5, kKeyF5},             {SDLK_F6, kKeyF6},            {SDLK_F7, kKeyF7},
    {SDLK_F8, kKeyF8},             {SDLK_F9, kKeyF9},            {SDLK_F10, kKeyF10},
    {SDLK_F12, kKeyF12},
    {SDLK_SCROLLLOCK, kKeyScrollLock}, {SDLK_NUMLOCKCLEAR, kKeyNumLock},
    {SDLK_CAPSLOCK, kKeyCapsLock}, {SDLK_PRINTSCREEN, kKeyPrtSc}, {SDLK_KP_0, kKeyPad0},
    {SDLK_KP_1, kKeyPad1},         {SDLK_KP_2, kKeyPad2},        {SDLK_KP_3, kKeyPad3},
    {SDLK_KP_4, kKeyPad4},         {SDLK_KP_5, kKeyPad5},        {SDLK_KP_6, kKeyPad6},
    {SDLK_KP_7, kKeyPad7},         {SDLK_KP_8, kKeyPad8},        {SDLK_KP_9, kKeyPad9},
    {SDLK_KP_PERIOD, kKeyPadDot},  {SDLK_KP_PLUS, kKeyPadPlus},  {SDLK_KP_MINUS, kKeyPadMinus},
    {SDLK_KP_MULTIPLY, kKeyPadStar}, {SDLK_KP_DIVIDE, kKeyPadSlash}, {SDLK_KP_ENTER, kKeyPadEnter},
};

uint16_t KeyOf(SDL_Keycode k) {
  if (k >= 32 && k < 127) {
    uint16_t key;
    bool shifted;
    if (KeyForCharacter(static_cast<char>(k), key, shifted) && !shifted) return key;
    return kKeyNone;
  }
  for (const KeyMap& m : kKeyMap)
    if (m.sdl == k) return m.key;
  return kKeyNone;
}

uint8_t HeldOf(Uint16 mod) {
  uint8_t held = 0;
  if (mod & KMOD_LSHIFT) held |= kShiftLeft;
  if (mod & KMOD_RSHIFT) held |= kShiftRight;
  if (mod & KMOD_CTRL) held |= kCtrl;
  if (mod & KMOD_ALT) held |= kAlt;
  return held;
}

void AudioCallback(void*, Uint8* stream, int len) {
  static double phase = 0;
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int n = len / 2;
  const int hz = toneHz.load();
  if (hz <= 0) {
    std::fill(out, out + n, 0);
    phase = 0;
    return;
  }
  const double step = static_cast<double>(hz) / audioRate;
  for (int i = 0; i < n; ++i) {
    out[i] = phase < 0.5 ? 2500 : -2500;
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
}

bool FullScreen() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// The picture at 4:3, centred: in a window the largest whole multiple of 640 x 480 that fits
// (sharp pixels), in full screen or a window smaller than 640 x 480 the largest 4:3 rectangle.
SDL_Rect PictureRect(int w, int h) {
  const int whole = std::min(w / kScreenWidth, h / 480);
  if (!FullScreen() && whole >= 1)
    return SDL_Rect{(w - kScreenWidth * whole) / 2, (h - 480 * whole) / 2, kScreenWidth * whole, 480 * whole};
  int pw = w, ph = w * 3 / 4;
  if (ph > h) {
    ph = h;
    pw = h * 4 / 3;
  }
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

int ShownHeight() { return GraphicsActive() ? ScreenHeight() : kTextPixelHeight; }

// A window position in screen pixels of the picture shown now.
void ToScreen(int wx, int wy, double& sx, double& sy, double& scaleX, double& scaleY) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const SDL_Rect r = PictureRect(w, h);
  scaleX = r.w > 0 ? static_cast<double>(kScreenWidth) / r.w : 1.0;
  scaleY = r.h > 0 ? static_cast<double>(ShownHeight()) / r.h : 1.0;
  sx = (wx - r.x) * scaleX;
  sy = (wy - r.y) * scaleY;
}

void FlushPendingKey() {
  if (pendingKey == kKeyNone) return;
  PressKey(pendingKey);
  pendingKey = kKeyNone;
  flushedPendingMs = SDL_GetTicks64();
}

void TextTyped(const char* utf8) {
  // One UTF-8 character; code page 437 where it has one.
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  char32_t u = s[0];
  if (u >= 0xC0 && u < 0xE0 && s[1]) u = ((u & 0x1F) << 6) | (s[1] & 0x3F);
  else if (u >= 0xE0 && u < 0xF0 && s[1] && s[2]) u = ((u & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  else if (u >= 0x80) return;
  int ch = -1;
  if (u >= 32 && u < 127) ch = static_cast<int>(u);
  else
    for (int c = 128; c < 255; ++c)
      if (Cp437ToUnicode(static_cast<uint8_t>(c)) == u) ch = c;
  if (pendingKey == kKeyNone) {
    // A text event for a key already given its US meaning: do not type it twice.
    if (SDL_GetTicks64() - flushedPendingMs < 100) return;
    if (repeatTextPending) {
      repeatTextPending = false;
      return;
    }
  }
  BiosKey code;
  uint8_t scan = 0;
  if (pendingKey != kKeyNone && TranslateKey(pendingKey, ShiftState(), code)) scan = code.scan;
  pendingKey = kKeyNone;
  if (ch < 0) return;
  // A character without its key (an input method, a remapped key) takes the scan code of
  // the US key that types it, as every key does, so that a recording can name it.
  uint16_t key = kKeyNone;
  bool shifted = false;
  if (scan == 0 && ch < 128 && KeyForCharacter(static_cast<char>(ch), key, shifted) &&
      TranslateKey(key, shifted ? kShiftLeft : 0, code))
    scan = code.scan;
  PushBiosKey(BiosKey{static_cast<uint8_t>(ch), scan});
}

void HandleKey(const SDL_KeyboardEvent& e, bool down) {
  SetHeldModifiers(HeldOf(e.keysym.mod));
  uint8_t locks = 0;
  if (e.keysym.mod & KMOD_NUM) locks |= kNumLock;
  if (e.keysym.mod & KMOD_CAPS) locks |= kCapsLock;
  SetLockState(locks);
  const uint16_t key = KeyOf(e.keysym.sym);
  if (key == kKeyNone) return;
  if (!down) {
    NoteKeyUp(key);
    return;
  }
  if (e.repeat) {
    // Our own typematic repeats the key; the text event of this repeat is dropped too.
    repeatTextPending = key < 0x80;
    return;
  }
  repeatTextPending = false;
  if (key == kKeyF12) {
    screenshotKeyPending = true;
    return;
  }
  if (key == kKeyEnter && (e.keysym.mod & KMOD_ALT)) {
    // Alt+Enter belongs to the window: full screen and back.
    SDL_SetWindowFullscreen(window, FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    shownValid = false;
    return;
  }
  FlushPendingKey();
  NoteKeyDown(key);
  if (key == kKeyNumLock || key == kKeyCapsLock) return;   // the host keeps these
  // AltGr (right Alt) makes characters on many layouts: let the text event decide.
  const bool altGr = (e.keysym.mod & KMOD_RALT) && !(e.keysym.mod & KMOD_LALT);
  if (key < 0x80 && (!(ShiftState() & (kCtrl | kAlt)) || altGr)) {
    pendingKey = key;
    return;
  }
  PressKey(key);
  if (key < 0x80) flushedPendingMs = SDL_GetTicks64();
}

void Pump() {
  lastPumpMs = SDL_GetTicks64();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: EndProgram(0);
      case SDL_KEYDOWN: HandleKey(e.key, true); break;
      case SDL_KEYUP: HandleKey(e.key, false); break;
      case SDL_TEXTINPUT: TextTyped(e.text.text); break;
      case SDL_MOUSEMOTION: {
        double sx, sy, kx, ky;
        ToScreen(e.motion.x, e.motion.y, sx, sy, kx, ky);
        MouseMotion(sx, sy, e.motion.xrel * kx, e.motion.yrel * ky);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = e.button.button == SDL_BUTTON_LEFT ? kLeftButton
                      : e.button.button == SDL_BUTTON_RIGHT ? kRightButton
                                                           : -1;
        if (b >= 0) {
          SetHeldModifiers(HeldOf(SDL_GetModState()));
          if (e.type == SDL_MOUSEBUTTONDOWN && Recording()) {
            int x = 0, y = 0, buttons = 0;
            MouseGetPosition(x, y, buttons);
            RecordClick(x, y, b == kRightButton ? 1 : 0, (ShiftState() & (kShiftLeft | kShiftRight)) != 0);
          }
          MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          lastFrameMs = 0;
          shownValid = false;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys();   // no key-up will come
        break;
      default: break;
    }
  }
  FlushPendingKey();
  SetHeldModifiers(HeldOf(SDL_GetModState()));
  RunTypematic(SDL_GetTicks64());
}

// The changed part of the picture against what the window shows: screen rows first..last
// and columns left..right, converted to ARGB in frame. False when nothing changed.
bool ChangedPart(int h, int& first, int& last, int& left, int& right) {
  const size_t size = static_cast<size_t>(kScreenWidth) * h;
  first = 0, last = h - 1, left = 0, right = kScreenWidth - 1;
  if (!GraphicsActive()) {
    // The text screen (with its cursor's phase) is drawn whole and compared as ARGB.
    static std::vector<uint32_t> text;
    text.resize(size);
    const bool cursorPhase = (SDL_GetTicks64() / 250) % 2 == 0;
    RenderTextScreenArgb(text.data(), kScreenWidth, cursorPhase);
    const bool known = shownValid && shownIndices.empty();
    if (known) {
      auto same = [&](int y) { return std::memcmp(&frame[size_t(y) * kScreenWidth], &text[size_t(y) * kScreenWidth], kScreenWidth * 4) == 0; };
      while (first < h && same(first)) ++first;
      if (first == h) return false;
      while (last > first && same(last)) --last;
    }
    std::memcpy(frame.data(), text.data(), size * 4);
    shownIndices.clear();
    shownValid = true;
    return true;
  }
  const uint8_t* page = VisiblePageIndices();
  uint8_t rgb[16][3];
  CurrentRgbPalette(rgb);
  if (shownValid && shownIndices.size() == size && std::memcmp(shownRgb, rgb, sizeof rgb) == 0) {
    auto same = [&](int y) { return std::memcmp(&shownIndices[size_t(y) * kScreenWidth], page + size_t(y) * kScreenWidth, kScreenWidth) == 0; };
    while (first < h && same(first)) ++first;
    if (first == h) return false;
    while (last > first && same(last)) --last;
    // The columns that changed within those rows: a dot or the clock hand is a small box.
    left = kScreenWidth;
    right = -1;
    for (int y = first; y <= last; ++y) {
      const uint8_t* a = &shownIndices[size_t(y) * kScreenWidth];
      const uint8_t* b = page + size_t(y) * kScreenWidth;
      int x0 = 0, x1 = kScreenWidth - 1;
      while (x0 < kScreenWidth && a[x0] == b[x0]) ++x0;
      if (x0 == kScreenWidth) continue;
      while (x1 > x0 && a[x1] == b[x1]) --x1;
      if (x0 < left) left = x0;
      if (x1 > right) right = x1;
    }
  }
  shownIndices.assign(page, page + size);
  std::memcpy(shownRgb, rgb, sizeof rgb);
  shownValid = true;
  uint32_t lut[16];
  for (int i = 0; i < 16; ++i) lut[i] = 0xFF000000u | uint32_t(rgb[i][0]) << 16 | uint32_t(rgb[i][1]) << 8 | rgb[i][2];
  for (size_t i = size_t(first) * kScreenWidth; i < size_t(last + 1) * kScreenWidth; ++i) frame[i] = lut[page[i] & 15];
  return true;
}

// Through the renderer: the changed rows into the texture, the texture scaled to the window.
void RendererPresent(int h, int first, int last) {
  const SDL_Rect rows{0, first, kScreenWidth, last - first + 1};
  SDL_UpdateTexture(texture, &rows, &frame[size_t(rows.y) * kScreenWidth], kScreenWidth * 4);
  int w = 0, hh = 0;
  SDL_GetRendererOutputSize(renderer, &w, &hh);
  const SDL_Rect r = PictureRect(w, hh);
  (void)h;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &r);
  SDL_RenderPresent(renderer);
}

// Into the window's own surface: only the changed box is scaled and sent.
bool SurfacePresent(int h, int first, int last, int left, int right, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  const SDL_Rect r = PictureRect(surface->w, surface->h);
  if (r.w <= 0 || r.h <= 0) return false;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                      surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  // Window rows and columns whose source lies in the changed box (nearest neighbour).
  const int y0 = r.y + (first * r.h + h - 1) / h, y1 = r.y + ((last + 1) * r.h + h - 1) / h;
  const int x0 = r.x + (left * r.w + kScreenWidth - 1) / kScreenWidth;
  const int x1 = r.x + ((right + 1) * r.w + kScreenWidth - 1) / kScreenWidth;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int dy = y0; dy < y1 && dy < surface->h; ++dy) {
    const uint32_t* src = &frame[size_t((dy - r.y) * h / r.h) * kScreenWidth];
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(dy) * surface->pitch);
    for (int dx = x0; dx < x1 && dx < surface->w; ++dx) {
      const uint32_t c = src[(dx - r.x) * kScreenWidth / r.w];
      dst[dx] = direct ? c : SDL_MapRGB(surface->format, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
  if (whole) box = SDL_Rect{0, 0, surface->w, surface->h};
  SDL_UpdateWindowSurfaceRects(window, &box, 1);
  return true;
}

// Sends the picture to the window when it changed; true when a frame went out.
bool Present() {
  const int h = ShownHeight();
  if (frame.size() != static_cast<size_t>(kScreenWidth) * h) {
    frame.assign(static_cast<size_t>(kScreenWidth) * h, 0);
    shownValid = false;
  }
  if (!useSurface && (!texture || textureHeight != h)) {
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, h);
    textureHeight = h;
    shownValid = false;
    if (!texture) return false;
  }
  const bool whole = !shownValid || shownHeight != h;
  if (whole) shownValid = false;
  shownHeight = h;
  int first, last, left, right;
  if (!ChangedPart(h, first, last, left, right)) return false;
  if (useSurface) return SurfacePresent(h, first, last, left, right, whole);
  RendererPresent(h, first, last);
  return true;
}

// A renderer that draws on the processor (SDL's own, or OpenGL on a software rasteriser as
// under Xvfb) scales and sends the whole window every frame; the window's surface is then
// far cheaper, since only the changed box goes out.
bool RendersInSoftware() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = glGetString ? glGetString(kGlRenderer) : nullptr;
  if (!name) return false;
  const char* n = reinterpret_cast<const char*>(name);
  return SDL_strstr(n, "llvmpipe") || SDL_strstr(n, "softpipe") || SDL_strstr(n, "Software");
}

}  // namespace

void SdlInit() {
  if (SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;   // no audio: the speaker stays silent
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = AudioCallback;
  audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio == 0) return;
  audioRate = have.freq > 0 ? have.freq : 44100;
  SDL_PauseAudioDevice(audio, 0);
}

bool SdlOpenDisplay(std::string& message) {
  if (window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    message = std::string("video system failed: ") + SDL_GetError();
    return false;
  }
  // With no screen SDL falls back to drivers that show nothing; only take them when asked.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    message = "no display found (is DISPLAY set? --headless runs without one)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const int scale = Options().scale;
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (Options().fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow("Lumen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kScreenWidth * scale, 480 * scale, flags);
  if (!window) {
    message = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    message = std::string("cannot draw into the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (RendersInSoftware()) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // The surface itself, not one more renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    useSurface = SDL_GetWindowSurface(window) != nullptr;
    if (!useSurface) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate >= 30)
    frameMs = static_cast<uint64_t>(1000 / mode.refresh_rate);
  // The program draws its own pointer; over the window the desktop's is hidden. No grab:
  // the desktop pointer leaves the window freely.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  lastFrameMs = 0;
  Pump();
  Present();
  return true;
}

void SdlPoll(PollSource source) {
  const uint64_t now = SDL_GetTicks64();
  if (now != lastPumpMs || source == PollSource::kKeyboardWait) Pump();
  if (screenshotKeyPending) {
    screenshotKeyPending = false;
    PressKey(kKeyF12);
  }
  if (source == PollSource::kKeyboard || source == PollSource::kKeyboardWait) {
    if (BufferHasKey()) {
      emptyPolls = 0;
    } else if (++emptyPolls > 4 || source == PollSource::kKeyboardWait) {
      // A loop waiting for input: give the time back to the machine.
      SdlServiceDisplay();
      // An event already waiting ends the wait at once: take it now, or the loop spins
      // until the clock's next millisecond.
      if (SDL_WaitEventTimeout(nullptr, kIdleWaitMs)) Pump();
    }
  }
  if (now - lastFrameMs >= frameMs) SdlServiceDisplay();
}

void SdlServiceDisplay() {
  const uint64_t now = SDL_GetTicks64();
  if (now != lastPumpMs) Pump();
  if ((!renderer && !useSurface) || now - lastFrameMs < frameMs) return;
  lastFrameMs = now;
  Present();
}

void SdlNoteWait() { emptyPolls = 0; }

bool SdlPresentNow() {
  if (!renderer && !useSurface) return false;
  Pump();
  lastFrameMs = SDL_GetTicks64();
  return Present();
}

void SdlSetSpeaker(int hz) { toneHz.store(hz); }

void SdlShutdown() {
  if (audio) SDL_CloseAudioDevice(audio);
  audio = 0;
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  shownValid = false;
  useSurface = false;
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

uint64_t SdlNowMs() { return SDL_GetTicks64(); }

void SdlSetTitle(const std::string& title) {
  if (window) SDL_SetWindowTitle(window, title.c_str());
}

}  // namespace platform
