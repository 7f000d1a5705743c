/*
 * Keeps the pointer state that backends push in and the program queries: position, limits,
 * buttons, counts and motion. MouseMotion and MouseButton ignore events until MouseReset has set
 * the present flag, so a reset must come before input can register. Position and button bits can
 * be read repeatedly, while reading a count or the motion uses it up.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <cmath>

#include "platform/backend.h"

namespace platform {
namespace {

bool available = true;
bool present = false;
int screenWidth = 640, screenHeight = 480;
int posX = 0, posY = 0;
int minX = 0, maxX = 639, minY = 0, maxY = 479;
int buttonBits = 0;
int presses[2]{}, releases[2]{};
int pressX[2]{}, pressY[2]{}, releaseX[2]{}, releaseY[2]{};
double mickeysX = 0, mickeysY = 0;  // fractions carry over between queries
int speedX = 8, speedY = 16;

// std::clamp requires min <= max; the range setters keep that by sorting their two arguments.
void Clamp() {
  posX = std::clamp(posX, minX, maxX);
  posY = std::clamp(posY, minY, maxY);
}

}  // namespace

bool MouseReset() {
  present = available;
  posX = screenWidth / 2;
  posY = screenHeight / 2;
  minX = 0;
  maxX = screenWidth - 1;
  minY = 0;
  maxY = screenHeight - 1;
  buttonBits = 0;
  for (int b = 0; b < 2; ++b) presses[b] = releases[b] = 0;
  mickeysX = mickeysY = 0;
  speedX = 8;
  speedY = 16;
  return present;
}

bool MousePresent() { return present; }

void MouseGetPosition(int& x, int& y, int& buttons) {
  x = posX;
  y = posY;
  buttons = present ? buttonBits : 0;
}

int MouseButtonPresses(int button, int* x, int* y) {
  if (!present || button < 0 || button > 1) return 0;
  // Polled before the count is read, so a press delivered during the poll is part of this answer.
  InputPoll(button == kLeftButton ? PollSource::kMouseLeft : PollSource::kMouseRight);
  const int n = presses[button];
  presses[button] = 0;
  if (x) *x = pressX[button];
  if (y) *y = pressY[button];
  return n;
}

int MouseButtonReleases(int button, int* x, int* y) {
  if (!present || button < 0 || button > 1) return 0;
  const int n = releases[button];
  releases[button] = 0;
  if (x) *x = releaseX[button];
  if (y) *y = releaseY[button];
  return n;
}

void MouseSetPosition(int x, int y) {
  posX = x;
  posY = y;
  Clamp();
}

void MouseSetRangeX(int a, int b) {
  minX = std::min(a, b);
  maxX = std::max(a, b);
  Clamp();
}

void MouseSetRangeY(int a, int b) {
  minY = std::min(a, b);
  maxY = std::max(a, b);
  Clamp();
}

void MouseReadMotion(int& horizontal, int& vertical) {
  horizontal = static_cast<int>(std::trunc(mickeysX));
  vertical = static_cast<int>(std::trunc(mickeysY));
  // Only the whole part is taken: 2.75 answers 2 and leaves 0.75, -2.75 answers -2 and leaves
  // -0.75, so slow motion adds up.
  mickeysX -= horizontal;
  mickeysY -= vertical;
}

void MouseSetSpeed(int horizontal, int vertical) {
  speedX = std::clamp(horizontal, 1, 32767);
  speedY = std::clamp(vertical, 1, 32767);
}

void SetMouseAvailable(bool a) {
  available = a;
  // Making the mouse available again does not restore presence; the next MouseReset does.
  if (!a) present = false;
}

void SetMouseScreenSize(int width, int height) {
  // Position and limits keep their old values until the next MouseReset.
  screenWidth = width;
  screenHeight = height;
}

void MouseMotion(double x, double y, double dx, double dy) {
  if (!present) return;
  // At the reset speeds 8 and 16, three pixels give 3 mickeys across but 6 down.
  mickeysX += dx * speedX / 8.0;
  mickeysY += dy * speedY / 8.0;
  posX = static_cast<int>(std::floor(x));
  posY = static_cast<int>(std::floor(y));
  Clamp();
}

void MouseButton(int button, bool down) {
  if (!present || button < 0 || button > 1) return;
  const int bit = 1 << button;
  // Only a change of the bit counts, so a repeated down event is one press.
  if (down && !(buttonBits & bit)) {
    buttonBits |= bit;
    ++presses[button];
    pressX[button] = posX;
    pressY[button] = posY;
  } else if (!down && (buttonBits & bit)) {
    buttonBits &= ~bit;
    ++releases[button];
    releaseX[button] = posX;
    releaseY[button] = posY;
  }
}

}  // namespace platform
