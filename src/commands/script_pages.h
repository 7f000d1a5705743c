// The page keys of a loaded demonstration script: Home (the contents), PgUp and PgDn; each
// runs the chosen page and rebuilds the view from the state it set.
#pragma once

#include <cstdint>

// scan: kScanHome, kScanPgUp or kScanPgDn.
void ScriptPageKeys(uint8_t scan);
// At start-up: loads the script and, when there is one, shows its contents.
void StartScript();
