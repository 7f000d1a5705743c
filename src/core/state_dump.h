// The global state as name=value lines for the harness's "state" command: every scalar field
// under its own name, then the body arrays as name[i]=value, always in the same order.
#pragma once

#include <cstdio>

// Both are written from one table of fields (core/state_dump.cpp): a new field is one row.
// The state record's fields and the speaker.
void WriteStateDump(std::FILE* out);
// WriteStateDump's lines, then the input, menu, view, date line, bar, script and file fields
// of the layers above: the harness's state lines.
void WriteFullStateDump(std::FILE* out);

// Hands WriteStateDump to the platform's harness.
void RegisterStateDump();
