// The program body: modules brought up in order, graphics started, the defaults, the start
// date of 1 January 1991, the first views and the title, then the main loop.
#pragma once

// Never returns normally; the exit commands and the harness end the program.
void StartProgram();

// One-time set-up after the modules are up: the planets for the start date, the first
// composition, the title for up to five seconds, the date and pace, the real first view.
void InitialSetup();

// The defaults of a fresh run and the start date (steps common to start-up and its tests).
void SetStartDefaults();
