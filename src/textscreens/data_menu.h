// The data menu: nine items at the bottom left of the planet table through which "Access"
// reaches every data screen.
#pragma once

#include <cstdint>

#include "textscreens/text_screen.h"

// One pass of the menu: returns when the user leaves it or after running an item other than
// "Object Status".
void DataMenu();
// The label of item 1..9 (15 characters).
const char* DataMenuLabel(int item);
