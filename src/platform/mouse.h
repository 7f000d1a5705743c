// The mouse driver services, in screen pixels: position and limits, press and release counts,
// motion counters in mickeys, speed. The backends feed it positions and button changes.
#pragma once

#include <cstdint>

namespace platform {

constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

// Reset and presence: true when a mouse is present. Resets position (screen centre), limits
// (the whole screen), counters and speed.
bool MouseReset();
bool MousePresent();
// Position and the button bits (1 left, 2 right) held now.
void MouseGetPosition(int& x, int& y, int& buttons);
// Presses (releases) of a button since the last query of the same kind, and the position
// of the last one; the count is reset.
int MouseButtonPresses(int button, int* x = nullptr, int* y = nullptr);
int MouseButtonReleases(int button, int* x = nullptr, int* y = nullptr);
void MouseSetPosition(int x, int y);
void MouseSetRangeX(int min, int max);
void MouseSetRangeY(int min, int max);
// Motion since the last query in mickeys; the counters are reset.
void MouseReadMotion(int& horizontal, int& vertical);
// Mickeys per 8 pixels, each axis 1..32767.
void MouseSetSpeed(int horizontal, int vertical);

// --- for the backends ---

void SetMouseAvailable(bool available);
// The size of the screen now shown, for the reset limits.
void SetMouseScreenSize(int width, int height);
// The pointer moved by (dx, dy) screen pixels and is now over (x, y); the driver position
// follows (x, y) within its limits, the counters count the whole motion.
void MouseMotion(double x, double y, double dx, double dy);
void MouseButton(int button, bool down);

}  // namespace platform
