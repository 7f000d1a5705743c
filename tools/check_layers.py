#!/usr/bin/env python3
"""Checks the folder layering of src/.

  check_layers.py folders [SRC]   prints the folder include graph; fails on an include
                                  circle between folders and on an include that goes up
                                  the layer order (astro/ and sim/ into screen/ or above, ...),
                                  and on a machine header in the computing layers (astro/ and
                                  sim/ include of platform/ only the file and text services)
  check_layers.py sdl [SRC]       fails on an SDL include outside src/platform/
  check_layers.py exits [SRC]     fails on a direct exit() or abort() outside src/platform/
                                  and main.cpp: the program ends through EndProgram
  check_layers.py self-test       runs both checks on small broken trees: each must fail
"""
import re
import sys
import tempfile
from pathlib import Path

# Top to bottom; a folder may include only folders after it in this list.
LAYERS = ["core", "commands", "files", "textscreens", "views", "spaceview", "skyview",
          "overlays", "screen", "sim", "astro", "state", "data", "platform"]

# The layers that only compute, and the platform headers they may use: no graphics, sound,
# keyboard, clock or console there; what they find is reported to the layer above.
COMPUTING = ("sim", "astro")
MACHINE_FREE = {"platform/files.h", "platform/quote.h"}

EXIT = re.compile(r'\b(?:std::)?(?:exit|_Exit|quick_exit|abort)\s*\(')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def folder_of(path, src):
    rel = path.relative_to(src)
    return rel.parts[0] if len(rel.parts) > 1 else None


def scan(src):
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    edges = {}        # (from, to) -> example "file -> header"
    problems = []
    sdl = []
    machine = []
    for f in sorted(src.rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        here = folder_of(f, src)
        text = f.read_text(errors="replace")
        for inc in INCLUDE.findall(text):
            if inc.startswith("SDL") and here != "platform":
                sdl.append(f"SDL included above platform/: {f.relative_to(src)} includes {inc}")
            target = inc.split("/")[0] if "/" in inc else None
            if here in COMPUTING and target == "platform" and inc not in MACHINE_FREE:
                machine.append(f"machine header in {here}/: {f.relative_to(src)} includes {inc}")
            if target is None or target not in folders or target == here or here is None:
                continue
            edges.setdefault((here, target), f"{f.relative_to(src)} -> {inc}")

    return folders, edges, problems + machine, sdl


def check_folders(src, quiet=False):
    folders, edges, problems, _ = scan(src)
    for name in folders:
        if name not in LAYERS:
            problems.append(f"folder {name}/ has no place in the layer list of {Path(__file__).name}")

    if not quiet:
        print("Folder include graph (folder -> folders it includes), top layer first:")
        order = sorted(folders, key=lambda n: LAYERS.index(n) if n in LAYERS else -1)
        for name in order:
            outs = sorted({t for (s, t) in edges if s == name},
                          key=lambda t: LAYERS.index(t) if t in LAYERS else 99)
            print(f"  {name:12} -> {', '.join(outs) if outs else '(nothing)'}")

    rank = {name: i for i, name in enumerate(LAYERS)}
    for (s, t), example in sorted(edges.items()):
        if s in rank and t in rank and rank[t] < rank[s]:
            problems.append(f"upward include {s}/ -> {t}/ ({example})")

    # Circles between folders, whatever the layer list says.
    graph = {}
    for (s, t) in edges:
        graph.setdefault(s, set()).add(t)
    colour = {}
    stack = []

    def visit(node):
        colour[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if colour.get(nxt) == 1:
                cycle = stack[stack.index(nxt):] + [nxt]
                problems.append("include circle: " + " -> ".join(cycle))
            elif colour.get(nxt) is None:
                visit(nxt)
        stack.pop()
        colour[node] = 2

    for node in sorted(graph):
        if colour.get(node) is None:
            visit(node)

    return report(problems, "Layers hold: no circle between folders, no upward include, no machine "
                  "header in " + " or ".join(f"{c}/" for c in COMPUTING) + ".", quiet)


def check_exits(src, quiet=False):
    problems = []
    for f in sorted(src.rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        if folder_of(f, src) in ("platform", None):
            continue
        for n, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
            code = line.split("//", 1)[0]
            if EXIT.search(code):
                problems.append(f"direct exit: {f.relative_to(src)}:{n}: {line.strip()}")
    return report(problems, "The program ends only through platform::EndProgram.", quiet)


def check_sdl(src, quiet=False):
    _, _, _, sdl = scan(src)
    return report(sdl, "SDL is included only inside platform/.", quiet)


def report(problems, ok, quiet):
    if quiet:
        return 1 if problems else 0
    if problems:
        print("\nLayering problems:")
        for p in problems:
            print("  " + p)
        return 1
    print("\n" + ok)
    return 0


def self_test():
    cases = [  # (what, files, check); every tree is broken and the check must say so
        ("circle", {"sim/a.h": '#include "astro/b.h"', "astro/b.h": '#include "sim/a.h"'}, check_folders),
        ("upward", {"astro/b.cpp": '#include "screen/projection.h"', "screen/projection.h": ""}, check_folders),
        ("unknown folder", {"extras/x.h": ""}, check_folders),
        ("sim draws", {"sim/x.cpp": '#include "platform/graphics.h"', "platform/graphics.h": ""}, check_folders),
        ("astro sounds", {"astro/x.h": '#include "platform/sound.h"', "platform/sound.h": ""}, check_folders),
        ("sim reads keys", {"sim/x.cpp": '#include "platform/keyboard.h"', "platform/keyboard.h": ""}, check_folders),
        ("astro on screen", {"astro/x.cpp": '#include "screen/date_line.h"', "screen/date_line.h": ""}, check_folders),
        ("sdl", {"screen/x.cpp": "#include <SDL.h>"}, check_sdl),
        ("sdl2 path", {"core/x.cpp": '#include "SDL2/SDL_events.h"'}, check_sdl),
        ("exit", {"skyview/x.cpp": "void F() { std::exit(1); }"}, check_exits),
    ]
    failed = 0
    for what, files, check in cases:
        with tempfile.TemporaryDirectory() as d:
            for name, text in files.items():
                path = Path(d) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text + "\n")
            if check(Path(d), quiet=True) == 0:
                print(f"self-test: the {what} tree passed the check")
                failed = 1
    with tempfile.TemporaryDirectory() as d:  # a clean tree passes
        (Path(d) / "astro").mkdir()
        (Path(d) / "state").mkdir()
        (Path(d) / "platform").mkdir()
        (Path(d) / "astro/a.cpp").write_text('#include "state/s.h"\n#include "platform/files.h"\n')
        (Path(d) / "platform/p.cpp").write_text("#include <SDL.h>\nvoid End() { std::exit(0); }\n")
        (Path(d) / "astro/b.cpp").write_text("void F() { EndProgram(1); }  // not exit(1)\n")
        if (check_folders(Path(d), quiet=True) or check_sdl(Path(d), quiet=True)
                or check_exits(Path(d), quiet=True)):
            print("self-test: a clean tree failed the check")
            failed = 1
    print("self-test " + ("failed" if failed else "passed"))
    return failed


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "folders"
    src = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(__file__).resolve().parent.parent / "src"
    if mode == "folders":
        return check_folders(src)
    if mode == "sdl":
        return check_sdl(src)
    if mode == "exits":
        return check_exits(src)
    if mode == "self-test":
        return self_test()
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
