// Every record of the program back to its start-up values: start-up begins with it, and the
// unit tests run it before each test, so that no test sees what another one left.
#pragma once

// The records as a fresh process has them (each built from its default member initialisers),
// then the loose fields not yet in a record. The settings of the command line (the precise
// planets, the exact orbits, the script wanted) are kept: they are set before start-up.
void ResetRecords();
