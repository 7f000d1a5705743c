// The program body: modules brought up in order, graphics started, the defaults, the start
// date of 1 January 1991, the first views and the title, then the main loop.
#pragma once

#include <cstdio>

#include "core/command_line.h"

// Never returns normally; the exit commands and the harness end the program.
void StartProgram(const StartRequest& start);

// One-time set-up after the modules are up: the planets for the start date, the first
// composition, the title for up to five seconds, the date and pace, the real first view.
void InitialSetup(const StartRequest& start);

// The defaults of a fresh run and the start date (steps common to start-up and its tests).
void SetStartDefaults();

// --site resolved against the gazetteer of the data directory (set before): 0, or the exit
// status 2 with the reason on err (no such place; several, listed to choose from).
int ResolveStartSite(StartRequest& start, std::FILE* err);
// The site, zone, instant and ground of the command line made the run's (after the date and
// the pace are set at start-up).
void ApplyStartRequest(const StartRequest& start);
