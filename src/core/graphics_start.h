// The start-up module's graphics part: the linked-in driver and fonts, detection and the
// start of graphics. StartProgram calls these in order, with its own steps between:
//   RegisterLinkedGraphics();
//   ... screen-layer defaults (site 51.0 N, 0 E and the rest) ...
//   DetectGraphics();
//   ... InitMouse, SetTypematic (10), default site into the site fields ...
//   StartGraphics();
//   ... InitScreenGeometry and the rest of the start-up ...
#pragma once

// Registers the driver and the two stroked fonts. When one fails: writes its name ("EGAVGA",
// "small" or "triplex") followed by " BGI link error" to the standard output and ends the
// program with status 1.
void RegisterLinkedGraphics();

// Detects the adapter and mode into graphDriver and graphMode, and displayMode (screen layer).
void DetectGraphics();

// Starts graphics with the detected driver and mode and opens the display. When either fails:
// back to the text mode, "Error: " and the message on one line and "Corrective action
// required." on the next (standard output), and the program ends with status 1.
void StartGraphics();

// The message lines of a failed start, as StartGraphics writes them.
void WriteGraphicsError(const char* message);
