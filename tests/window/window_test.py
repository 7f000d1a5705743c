#!/usr/bin/env python3
"""The real program in a window of its own X display, driven with xdotool as a user drives it.

Starts Xvfb (-displayfd: a free display), starts lumen in it with --record, types keys at the
start-up pace, at real time ("true") and backwards, into a prompt and on a text screen, and
checks each effect: the window title names the view, F12 pictures match those that a headless
run of the same keys draws, the program quits on Esc Y. Then the recorded session is played
headless and must draw the same F12 pictures as the window did.

Nothing here sleeps for a fixed time: every effect is polled for with a deadline, and the
program and the display are killed when the run ends, whatever happened.

usage: window_test.py LUMEN DATA_DIR OUT_DIR
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

POLL_S = 0.05
EFFECT_TIMEOUT_S = 15.0
CHILD_TIMEOUT_S = 90.0
SHOT_NAME = re.compile(r"^lumen-\d{8}-\d{6}(?:-(\d+))?\.png$")


class Failure(Exception):
    pass


# ---- PNG pictures (the program writes 4-bit paletted files) ----------------------------

def read_png(path):
    """(width, height, rows of RGB triples) of a paletted PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path}: not a PNG")
    pos, idat, palette = 8, b"", []
    width = height = depth = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if colour != 3:
                raise Failure(f"{path}: not paletted")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 1] if i else 0
            up = previous[i]
            corner = previous[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        previous = line
        per = 8 // depth
        indices = [(line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1) for x in range(width)]
        rows.append([palette[i] for i in indices])
    return width, height, rows


def differing_box(a, b, top=0, bottom=None):
    """The box (x0, y0, x1, y1) where two pictures of one size differ, rows top..bottom-1."""
    _, h, ra = a
    _, _, rb = b
    bottom = h if bottom is None else bottom
    box = None
    for y in range(top, bottom):
        if ra[y] == rb[y]:
            continue
        xs = [x for x in range(len(ra[y])) if ra[y][x] != rb[y][x]]
        x0, x1 = xs[0], xs[-1]
        box = (x0, y, x1, y) if box is None else (min(box[0], x0), box[1], max(box[2], x1), y)
    return box


def cursor_only(a, b):
    """The pictures differ only in one text cursor's cell: a prompt's cursor blinks on its own
    waits, so in the window a key can land in either phase of it, in the replay always in one."""
    if a[0] != b[0] or a[1] != b[1]:
        return False
    box = differing_box(a, b)
    return box is not None and box[2] - box[0] < 9 and box[3] - box[1] < 3


def same_in(a, b, box):
    x0, y0, x1, y1 = box
    return a[0] == b[0] and a[1] == b[1] and all(a[2][y][x0:x1 + 1] == b[2][y][x0:x1 + 1] for y in range(y0, y1 + 1))


# ---- the display and the program -------------------------------------------------------

def poll(what, test, timeout=EFFECT_TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL_S)


def start_display():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x1000x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + EFFECT_TIMEOUT_S
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline:
            raise Failure("Xvfb gave no display number")
        chunk = os.read(read_end, 16)
        if not chunk:
            raise Failure("Xvfb ended before it gave a display number")
        number += chunk
    os.close(read_end)
    display = ":" + number.decode().strip()
    wait_display(display)
    return xvfb, display


def wait_display(display):
    """Until the display answers a client: under load a connection made at once can be refused."""
    env = dict(os.environ, DISPLAY=display)
    answers = lambda: subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True,
                                     timeout=20).returncode == 0
    poll(f"the display {display} to answer", answers)


class Window:
    """The program's window, and its recording: each key the program takes is a line there
    at once, so the test knows when a key has been read (and lost keys are seen missing)."""

    def __init__(self, display, shots_dir, out_dir, recording):
        self.env = dict(os.environ, DISPLAY=display)
        self.shots_dir = shots_dir
        self.out_dir = out_dir
        self.recording = recording
        self.sent = 0
        self.count = 0
        self.wid = None

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=20)
        return r.stdout.strip() if r.returncode == 0 else None

    def find(self, program):
        def found():
            if program.poll() is not None:
                # The program's own message goes to its standard output.
                printed = open(os.path.join(self.out_dir, "stdout.txt"), "rb").read().decode(errors="replace")
                raise Failure(f"the program ended with status {program.returncode} before its window "
                              f"showed: {printed.strip()} {program.stderr.read().decode().strip()}")
            ids = self.xdotool("search", "--pid", str(program.pid)) or self.xdotool("search", "--name", "^Lumen")
            return ids.split()[0] if ids else None
        self.wid = poll("the Lumen window", found, 2 * EFFECT_TIMEOUT_S)
        self.xdotool("windowfocus", self.wid)
        poll("the keyboard focus", lambda: self.xdotool("getwindowfocus") == self.wid)

    def title(self):
        return self.xdotool("getwindowname", self.wid) or ""

    def wait_title(self, text):
        self.taken()
        poll(f'the title "{text}"', lambda: self.title() == text)

    # 10 ms from key to key, all within a frame or two of the program. (With no delay at all
    # the X server stamps a release and the next press of one key with the same time, which
    # the window system takes for the key's own auto-repeat.)
    def keys(self, *names):
        self.sent += len(names)
        self.xdotool("key", "--delay", "10", *names)

    def type(self, text):
        self.sent += len(text)
        self.xdotool("type", "--delay", "10", text)

    def held_click(self, x, y):
        """A click as a hand makes it: the button held down across many polls of the program
        (until the recording shows the press was taken), then released."""
        count = lambda: sum(1 for line in open(self.recording) if line.startswith("click "))
        before = count()
        self.xdotool("mousemove", "--window", self.wid, str(x), str(y))
        self.xdotool("mousedown", "1")
        try:
            poll("the program to take the mouse press", lambda: count() > before)
        finally:
            self.xdotool("mouseup", "1")

    def read_keys(self):
        with open(self.recording) as f:
            return [line.strip() for line in f if line.startswith(("key ", "ahead "))]

    def taken(self):
        """Waits until the program has taken every key sent so far."""
        try:
            poll(f"the program to take the {self.sent} keys sent", lambda: len(self.read_keys()) >= self.sent)
        except Failure as e:
            raise Failure(f"{e}; it took {len(self.read_keys())}: {' '.join(self.read_keys()[-12:])}")

    def new_shot(self):
        names = [n for n in os.listdir(self.shots_dir) if SHOT_NAME.match(n)]
        return names[0] if names else None

    def shot(self):
        """The F12 picture of the screen once the keys sent have been taken: the screen at the
        program's next input poll, as a replay's shot line takes it. Moved to
        OUT/window_NN.png; returns the picture."""
        self.taken()
        self.keys("F12")
        name = poll("the F12 picture", self.new_shot)
        self.taken()
        self.count += 1
        path = os.path.join(self.out_dir, f"window_{self.count:02d}.png")
        os.replace(os.path.join(self.shots_dir, name), path)
        return path, read_png(path)

    def expect(self, what, test):
        path, picture = self.shot()
        if not test(picture):
            raise Failure(f"no {what} in {path}")


def run_headless(lumen, data, replay, shots, seed=None):
    args = [lumen, "--data", data, "--headless", "--no-script", "--replay", replay, "--shots", shots]
    if seed is not None:
        args += ["--seed", str(seed)]
    r = subprocess.run(args, capture_output=True, text=True, timeout=CHILD_TIMEOUT_S)
    if r.returncode != 0:
        raise Failure(f"headless run of {replay}: status {r.returncode}: {r.stderr.strip()}")


REFERENCE = """wait 5100
steps 10
key M
key E
steps 2
key M
key S
steps 2
click 576 465
key E
steps 2
key M
key S
steps 2
key P
key Down 7
key Enter
shot {out}/ref_true.png
key M
shot {out}/ref_menu.png
key Esc
shot {out}/ref_closed.png
key D
type 07111991
key Enter
shot {out}/ref_date.png
key F
type MARS
shot {out}/ref_find.png
key Enter
key A
key Down
key Enter
shot {out}/ref_status.png
"""


def shot_order(name):
    m = SHOT_NAME.match(name)
    return (name[:21], int(m.group(1) or 1))


def session(lumen, data, out):
    seed = 7
    with open(os.path.join(out, "reference.replay"), "w") as f:
        f.write(REFERENCE.format(out=out))
    run_headless(lumen, data, os.path.join(out, "reference.replay"), out, seed)
    ref = {k: read_png(os.path.join(out, f"ref_{k}.png")) for k in ("true", "menu", "closed", "date", "find", "status")}
    bar_top = ref["true"][1] - 23
    # The menu above the rows where the notice of an F12 picture stands for two seconds.
    notice_top = ref["true"][1] - 45
    menu_box = differing_box(ref["true"], ref["menu"], 0, notice_top)
    find_box = differing_box(ref["date"], ref["find"], 0, bar_top)
    if find_box:
        # "Find:MARS", left of the blinking cursor (its phase is the run's own).
        find_box = (find_box[0], find_box[1], find_box[0] + 78, find_box[3])
    # The date line: month, day, hour and year, left of the status box.
    date_box = (0, bar_top + 11, 92, ref["date"][1] - 1)
    if not menu_box or not find_box or same_in(ref["closed"], ref["date"], date_box):
        raise Failure("the reference run shows no menu, prompt or date change")

    shots = os.path.join(out, "shots")
    os.makedirs(shots)
    recording = os.path.join(out, "session.replay")
    xvfb, display = start_display()
    program = None
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        # In a sanitizer build the window's system libraries (D-Bus, the GL driver, loaded and
        # dropped by SDL) leave allocations at exit that are not the program's, one of them in a
        # library already unloaded, which no suppression (lsan.supp) can name; the program's
        # leaks are checked by the headless runs, here and in every other test.
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        w = Window(display, shots, out, recording)
        # A program that found no display at all is started again (twice at most): that is the
        # display's fault under load, not the program's; any other early end fails the test.
        for attempt in range(3):
            program = subprocess.Popen([lumen, "--data", data, "--no-script", "--seed", str(seed), "--scale", "1",
                                        "--shots", shots, "--record", recording], env=env,
                                       stdout=open(os.path.join(out, "stdout.txt"), "wb"), stderr=subprocess.PIPE,
                                       start_new_session=True)
            try:
                w.find(program)
                break
            except Failure as e:
                if attempt == 2 or program.poll() is None or "no display found" not in str(e):
                    raise
                print(f"window test: started again ({e})", file=sys.stderr)
                wait_display(display)
        poll("the title screen to end", lambda: w.title() == "Lumen - Space View")
        w.shot()
        # At the start-up pace: "M E" typed at full speed chooses the Earth View from the menu,
        # "M S" the Space View again.
        w.keys("m", "e")
        w.wait_title("Lumen - Earth View")
        w.keys("m", "s")
        w.wait_title("Lumen - Space View")
        # A held click on "Menu" opens the view menu, E in it the Earth View; "M S" back.
        w.held_click(576, 470)
        w.keys("e")
        w.wait_title("Lumen - Earth View")
        w.keys("m", "s")
        w.wait_title("Lumen - Space View")
        w.shot()
        # The pace "true" (seven rungs down), all keys in one go; then the menu opens and closes.
        w.keys("p", *["Down"] * 7, "Return")
        w.keys("m")
        w.expect("view menu at the pace true", lambda p: same_in(p, ref["menu"], menu_box))
        w.keys("Escape")
        w.expect("closed menu", lambda p: same_in(p, ref["closed"], menu_box))
        # A date typed at full speed takes at real time.
        w.keys("d")
        w.type("07111991")
        w.keys("Return")
        w.expect("date 11 July 1991 on the date line", lambda p: same_in(p, ref["date"], date_box))
        # Keys into the Find prompt; Enter, and at once "A" with Down, Enter on the text screens.
        w.keys("f")
        w.type("MARS")
        w.expect("MARS in the Find prompt", lambda p: same_in(p, ref["find"], find_box))
        w.keys("Return", "a", "Down", "Return")
        w.expect("object status screen of 11 July 1991", lambda p: p[2] == ref["status"][2])
        if "Space View" in w.title():
            raise Failure(f'a text screen with the window title "{w.title()}"')
        w.keys("Escape", "Escape")
        w.wait_title("Lumen - Space View")
        w.expect("graphics screen", lambda p: p[1] == ref["true"][1])
        # Backwards (one rung below true), then "M E" typed at full speed again.
        w.keys("p", "Down", "Return", "m", "e")
        w.wait_title("Lumen - Earth View")
        w.shot()
        # Esc asks "Quit(y/n)?", Y ends the program.
        w.keys("Escape", "y")
        try:
            status = program.wait(timeout=EFFECT_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not quit on Esc Y")
        if status != 0:
            raise Failure(f"the program ended with status {status}: {program.stderr.read().decode().strip()}")
    finally:
        for p in (program, xvfb):
            if p is not None and p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()

    # The recording played headless draws the same F12 pictures.
    replayed = os.path.join(out, "replayed")
    os.makedirs(replayed)
    run_headless(lumen, data, recording, replayed)
    names = sorted((n for n in os.listdir(replayed) if SHOT_NAME.match(n)), key=shot_order)
    if len(names) != w.count:
        raise Failure(f"the window took {w.count} F12 pictures, the replay of {recording} {len(names)}")
    for k, name in enumerate(names, 1):
        window_shot = os.path.join(out, f"window_{k:02d}.png")
        a, b = read_png(window_shot), read_png(os.path.join(replayed, name))
        if a != b and not cursor_only(a, b):
            raise Failure(f"F12 picture {k}: {window_shot} and the replay's {os.path.join(replayed, name)} differ")
    print(f"{w.count} F12 pictures, the window's and the replay's alike")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    lumen, data, out = sys.argv[1:]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    try:
        session(os.path.abspath(lumen), os.path.abspath(data), os.path.abspath(out))
    except (Failure, subprocess.TimeoutExpired) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    print("window test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
