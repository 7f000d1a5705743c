/*
 * Defines the program's one shared switch set, starting from the header's default values.
 */
#include "screen/view_switches.h"

ViewSwitches viewSwitches;
