// The global state as name=value lines for the harness's "state" command: every scalar field
// under its own name, then the body arrays as name[i]=value, always in the same order.
#pragma once

#include <cstdio>

void WriteStateDump(std::FILE* out);

// Hands WriteStateDump to the platform's harness.
void RegisterStateDump();
