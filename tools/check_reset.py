#!/usr/bin/env python3
"""Checks that ResetRecords (src/core/reset.cpp) renews every record.

  check_reset.py [SRC]   fails on a record (a header's "extern Type name;" of a mutable
                         struct) that core/reset.cpp does not name in Renew(name)
"""
import re
import sys
from pathlib import Path

RECORD = re.compile(r'^extern\s+([A-Z]\w*)\s+(\w+)\s*;', re.M)
RENEW = re.compile(r'\bRenew\((\w+)\);')
# Not records of the program's state: the drawing backend's own (reset by InitGraphics).
NOT_RECORDS = {("State", "g")}


def main():
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    renewed = set(RENEW.findall((src / "core" / "reset.cpp").read_text()))
    missing = []
    for header in sorted(src.rglob("*.h")):
        for kind, name in RECORD.findall(header.read_text(errors="replace")):
            if (kind, name) not in NOT_RECORDS and name not in renewed:
                missing.append(f"{header.relative_to(src)}: {kind} {name} is not renewed by ResetRecords")
    if missing:
        print("\n".join(missing))
        return 1
    print(f"ResetRecords renews every record ({len(renewed)}).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
