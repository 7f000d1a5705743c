// The data menu: nine items at the bottom left of the planet table through which "Access"
// reaches every data screen.
#pragma once

#include <cstdint>

// The menu is drawn afresh (box, labels, saved as the background) at its next call.
extern bool dataMenuFresh;
// A screen covered the menu: the saved background comes back before the next key.
extern bool screenCovered;
// The last call ended with "Return" or Esc: the data screens close.
extern bool dataMenuLeft;
// The file picker of the layer above, for the kind "RSM", "CMT", "AST" or "DSO" (viewerMode
// set); registered at start-up. Unset, its items say they are not available yet.
using FilePickerHook = void (*)(const char* kind);
extern FilePickerHook filePicker;

// One pass of the menu: returns when the user leaves it or after running an item other than
// "Object Status".
void DataMenu();
// The label of item 1..9 (15 characters).
const char* DataMenuLabel(int item);
