#!/usr/bin/python3
"""Drives the built reader from outside, as a person would, under Xvfb and openbox.

It clicks at the centres of controls and presses keys with xdotool, closes and maximises windows
through the window manager with wmctrl, and reads what happened from outside only: window titles,
client sizes, size and Motif hints, which of the program's windows are mapped, screenshots of the
client area and the exit status.

    olvenitique_e2e.py [EXECUTABLE]                      every check; ends with "N passed, N failed"
    olvenitique_e2e.py --screenshots DIR [EXECUTABLE]    one PNG of each screen into DIR

The executable may also come from $OLVENITIQUE.
"""

import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from contextlib import contextmanager
from dataclasses import dataclass

TWIPS_PER_PIXEL = 15
POLL = 0.02        # seconds between two looks at the screen
BOUND = 5.0        # longest wait for something that should happen
QUIET = 0.4        # how long to watch for a change after a click that should change nothing
SKIPPED = 77       # the exit status when the tools are missing, which CTest reports as a skip
TOOLS = ("Xvfb", "openbox", "xdotool", "wmctrl", "xwininfo", "xprop", "import")


# ---------------------------------------------------------------------------------------------
# The screens, as their layout tables place them.

def pixels(twips):
    """Twips to pixels, rounded to the nearest, as the program rounds them."""
    return (twips + TWIPS_PER_PIXEL // 2) // TWIPS_PER_PIXEL


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    w: int
    h: int

    @staticmethod
    def twips(left, top, width, height, origin=(0, 0)):
        return Rect(pixels(origin[0] + left), pixels(origin[1] + top), pixels(width), pixels(height))

    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def grown(self, by):
        return Rect(self.x - by, self.y - by, self.w + 2 * by, self.h + 2 * by)


@dataclass(frozen=True)
class Control:
    rect: Rect          # in the client area
    caption: str        # what a person calls it


@dataclass(frozen=True)
class Screen:
    name: str
    title: str
    client: tuple
    controls: dict                  # name -> Control
    pages: int = 0                  # pages, or two-page spreads
    boxes: tuple = ()               # where the pages are drawn
    spreads: bool = False

    def page(self, index):
        return f"{self.unit} {index + 1}"

    @property
    def unit(self):
        return "spread" if self.spreads else "page"


def button(caption, left, top, width, height, origin=(0, 0)):
    return Control(Rect.twips(left, top, width, height, origin), caption)


def reader_buttons(back, next_, exit_, home):
    return {"imgback": button("back", *back), "imgnext": button("next", *next_),
            "imgexit": button("exit", *exit_), "imghome": button("home", *home)}


FRAME1 = (120, 120)
FRAME2 = (3720, 120)
INTRO_TITLE = "Grammaire de Dorvelquin le Jeune - Preface"
SINGLE_PAGE = (Rect(0, 0, pixels(6840), pixels(8595)),)     # everything left of the buttons
SPREAD = (Rect.twips(120, 120, 5640, 7500), Rect.twips(6000, 120, 5640, 7500))

SCREENS = {s.name: s for s in (
    Screen("frmdepart", "Bienvenue dans Olvenit (c)", (441, 191),
           {"Command1": button("Entrer", 5160, 2280, 1215, 375)}),
    Screen("frmchoisir", "Grammaire de Dorvelaquin le Jeune", (482, 422), {
        "btntitre": button("Titre", 120, 360, 1095, 375, FRAME1),
        "Command4": button("Preface", 120, 840, 1095, 375, FRAME1),
        "Command5": button("Introduction", 120, 1320, 1095, 375, FRAME1),
        "btnch1": button("Chapitre 1", 120, 1800, 1095, 375, FRAME1),
        "Command1": button("Dorvelaquin", 120, 360, 1095, 375, FRAME2),
        "Command2": button("Grammaire", 120, 840, 1095, 375, FRAME2),
        "Image1": button("the exit picture", 6360, 5760, 750, 540),
    }),
    Screen("frmtitre", "Grammaire de Dorvelquin le Jeune - Titre", (616, 573),
           reader_buttons((6840, 1200, 1095, 495), (8040, 1200, 1095, 495),
                          (8040, 1800, 735, 495), (7200, 1800, 735, 495)),
           pages=5, boxes=SINGLE_PAGE),
    Screen("frmpreface", "Grammaire de Dorvelquin le Jeune - Preface", (615, 573),
           reader_buttons((6840, 1200, 1095, 495), (8040, 1200, 1095, 495),
                          (7200, 1800, 735, 495), (8040, 1800, 765, 495)),
           pages=8, boxes=SINGLE_PAGE),
    Screen("frmintro", INTRO_TITLE, (785, 561),
           reader_buttons((3720, 7800, 1095, 495), (6960, 7800, 1095, 495),
                          (6000, 7800, 735, 495), (5040, 7800, 735, 495)),
           pages=7, boxes=SPREAD, spreads=True),
    Screen("frmintro2", INTRO_TITLE, (786, 563),
           reader_buttons((3840, 7800, 975, 495), (6960, 7800, 1095, 495),
                          (6000, 7800, 735, 495), (5040, 7800, 735, 495)),
           pages=6, boxes=SPREAD, spreads=True),
    Screen("frmintro3", INTRO_TITLE, (615, 573),
           reader_buttons((6840, 1200, 1095, 495), (8040, 1200, 1095, 495),
                          (7200, 1800, 735, 495), (8040, 1800, 735, 495)),
           pages=1, boxes=SINGLE_PAGE),
)}

MENU_BUTTON = {"frmtitre": "btntitre", "frmpreface": "Command4", "frmintro": "Command5"}

MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 1, 8, 16
MWM_DECOR_ALL, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 1, 32, 64


# ---------------------------------------------------------------------------------------------
# Screenshots.

class Image:
    """An RGB screenshot, 8 bits a channel."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, bytes(data)

    @staticmethod
    def from_ppm(raw):
        tokens, pos = [], 0
        while len(tokens) < 4:
            while raw[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not raw[end:end + 1].isspace():
                end += 1
            tokens.append(raw[pos:end])
            pos = end
        pos += 1
        if tokens[0] != b"P6" or tokens[3] != b"255":
            raise ValueError(f"not an 8-bit PPM: {tokens}")
        width, height = int(tokens[1]), int(tokens[2])
        data = raw[pos:pos + width * height * 3]
        if len(data) != width * height * 3:
            raise ValueError("short PPM")
        return Image(width, height, data)

    def __eq__(self, other):
        return isinstance(other, Image) and (self.width, self.height, self.data) == (
            other.width, other.height, other.data)

    def crop(self, r):
        if r.x < 0 or r.y < 0 or r.x + r.w > self.width or r.y + r.h > self.height:
            raise ValueError(f"{r} is outside a {self.width}x{self.height} screenshot")
        stride = self.width * 3
        rows = (self.data[y * stride + r.x * 3:y * stride + (r.x + r.w) * 3] for y in range(r.y, r.y + r.h))
        return Image(r.w, r.h, b"".join(rows))

    def masked(self, rects):
        """A copy with the given rectangles painted black."""
        data = bytearray(self.data)
        stride = self.width * 3
        for r in rects:
            x0, x1 = max(r.x, 0), min(r.x + r.w, self.width)
            for y in range(max(r.y, 0), min(r.y + r.h, self.height)):
                data[y * stride + x0 * 3:y * stride + x1 * 3] = bytes((x1 - x0) * 3)
        return Image(self.width, self.height, data)

    def colours(self):
        """The distinct colours, stopping at 3."""
        seen = set()
        for i in range(0, len(self.data), 3):
            seen.add(self.data[i:i + 3])
            if len(seen) > 2:
                break
        return seen

    def is_white(self):
        return self.data == b"\xff" * len(self.data)

    def differences(self, other):
        """Where two screenshots differ, in words."""
        if (self.width, self.height) != (other.width, other.height):
            return f"{other.width}x{other.height} instead of {self.width}x{self.height}"
        stride = self.width * 3
        rows = [y for y in range(self.height)
                if self.data[y * stride:(y + 1) * stride] != other.data[y * stride:(y + 1) * stride]]
        if not rows:
            return "no difference"
        return f"{len(rows)} of {self.height} rows differ, from y {rows[0]} to y {rows[-1]}"


# ---------------------------------------------------------------------------------------------
# Outcomes.

class CaseFailed(Exception):
    """A check failed; the case fails and the run goes on."""


class Lost(CaseFailed):
    """The program is not where the run expected it; the rest of that run cannot go on."""


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    @contextmanager
    def case(self, name):
        try:
            yield
        except CaseFailed as failure:
            self._fail(name, str(failure))
            if isinstance(failure, Lost):
                failure.reported = name
                raise
        except Exception as error:      # a broken tool or a bug here: where the program is, is unknown
            self._fail(name, f"{type(error).__name__}: {error}")
            traceback.print_exc(file=sys.stdout)
            lost = Lost(str(error))
            lost.reported = name
            raise lost from error
        else:
            self.passed += 1
            print(f"PASS {name}", flush=True)

    @contextmanager
    def run(self, name):
        """Cases on one process: once it is lost, the rest of them cannot go on."""
        try:
            yield
        except Lost as lost:
            if not getattr(lost, "reported", False):
                self._fail(name, str(lost))
            elif name != lost.reported:
                print(f"  (the rest of {name} is not run)", flush=True)

    def _fail(self, name, message):
        self.failed += 1
        print(f"FAIL {name}: {message}", flush=True)

    def summary(self):
        print(f"{self.passed} passed, {self.failed} failed", flush=True)


def check(condition, message):
    if not condition:
        raise CaseFailed(message)


def poll(probe, bound=BOUND):
    """Asks probe() every POLL seconds until it returns something true; returns that, or None."""
    deadline = time.monotonic() + bound
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(POLL)


# ---------------------------------------------------------------------------------------------
# The X session: Xvfb, openbox and the tools that look at them.

def die_with_parent():
    """Run in each child before exec: it is sent SIGTERM if this driver dies, however it dies."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)     # PR_SET_PDEATHSIG


@dataclass
class Window:
    id: int
    title: str
    x: int            # client area's top left on the screen
    y: int
    width: int
    height: int

    @property
    def size(self):
        return self.width, self.height


class Session:
    def __init__(self, workdir):
        self.workdir = workdir
        self.children = []
        home = os.path.join(workdir, "home")
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        # Nothing of the caller's desktop session may reach the program or the tools.
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "XDG_", "WAYLAND_", "DBUS_", "GDK_"))
                    and k not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DESKTOP_SESSION")}
        self.env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
        })

    def spawn(self, args, log, pass_fds=()):
        with open(os.path.join(self.workdir, log), "ab") as out:
            child = subprocess.Popen(args, env=self.env, cwd=self.workdir, stdin=subprocess.DEVNULL,
                                     stdout=out, stderr=subprocess.STDOUT, preexec_fn=die_with_parent,
                                     pass_fds=pass_fds)
        self.children.append(child)
        return child

    def start(self):
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-dpi", "96",
                    "-nolisten", "tcp", "-noreset"], "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            raise RuntimeError(f"Xvfb did not start: {self.log('xvfb.log')}")
        self.env["DISPLAY"] = f":{int(number)}"
        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        if not poll(lambda: "window id #" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")):
            raise RuntimeError(f"openbox did not start: {self.log('openbox.log')}")

    def stop(self):
        for child in reversed(self.children):
            stop_process(child)
        self.children.clear()

    def log(self, name):
        try:
            with open(os.path.join(self.workdir, name), errors="replace") as f:
                return f.read()[-2000:].strip()
        except OSError:
            return ""

    def run(self, *args, data=False, bound=30):
        result = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                timeout=bound)
        return result.stdout if data else result.stdout.decode(errors="replace")

    # --- looking

    def windows_of(self, pid):
        """The program's top-level windows that are mapped."""
        return [int(w) for w in self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()]

    def properties(self, wid, *names):
        """Some properties of a window, as xprop prints them; a missing one is left out."""
        text = self.run("xprop", "-id", str(wid), *names)
        props, current = {}, None
        for line in text.splitlines():
            if line[:1].isspace() and current:
                props[current] += line.strip() + "\n"
                continue
            match = re.match(r"([A-Z_a-z0-9]+)(\([^)]*\))?(:| =)\s*(.*)", line)
            if not match or "not found" in line or "no such atom" in line:
                current = None
                continue
            current = match.group(1)
            props[current] = match.group(4) + ("\n" if match.group(3) == ":" else "")
        return props

    def window(self, wid):
        """What a person sees of a window, or None if it is gone or not placed yet."""
        info = self.run("xwininfo", "-id", str(wid))
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(-?\d+)\s*$", info, re.M))
        props = self.properties(wid, "_NET_WM_NAME", "WM_NAME", "_NET_FRAME_EXTENTS")
        title = props.get("_NET_WM_NAME", props.get("WM_NAME"))
        if title is None or "_NET_FRAME_EXTENTS" not in props or "Width" not in fields:
            return None
        title = title.strip()
        if title.startswith('"') and title.endswith('"'):
            title = re.sub(r'\\(.)', r'\1', title[1:-1])
        return Window(wid, title, int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                      int(fields["Width"]), int(fields["Height"]))

    def active_window(self):
        value = self.run("xdotool", "getactivewindow").strip()
        return int(value) if value.isdigit() else None

    def shot(self, wid):
        """The client area of a window, or None if it cannot be taken now."""
        # Given a window that is gone, import waits for a window to be picked with the mouse.
        if "Map State: IsViewable" not in self.run("xwininfo", "-id", str(wid)):
            return None
        try:
            raw = self.run("import", "-silent", "-window", str(wid), "-depth", "8", "ppm:-", data=True, bound=5)
            return Image.from_ppm(raw)
        except (ValueError, IndexError, subprocess.TimeoutExpired):
            return None

    def save_shot(self, wid, path, frame):
        args = ["import", "-silent", "-window", str(wid)] + (["-frame"] if frame else [])
        args += ["-define", "png:exclude-chunks=date,time", "+set", "date:create", "+set", "date:modify", path]
        subprocess.run(args, env=self.env, check=True, timeout=30, stdout=subprocess.DEVNULL)

    # --- acting

    def click_at(self, x, y):
        """One left click at a point of the screen; the pointer then leaves, so nothing is hovered."""
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1",
                 "mousemove", "--sync", "0", "0")

    def keys(self, *names):
        self.run("xdotool", "key", *names)

    def close(self, wid):
        self.run("wmctrl", "-ic", hex(wid))

    def maximise(self, wid):
        self.run("wmctrl", "-ir", hex(wid), "-b", "add,maximized_vert,maximized_horz")


def stop_process(child):
    if child.poll() is None:
        child.terminate()
        try:
            child.wait(timeout=3)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()


# ---------------------------------------------------------------------------------------------
# The program, seen from outside.

class Program:
    runs = 0

    def __init__(self, session, executable, args=()):
        Program.runs += 1
        self.session = session
        self.log = f"olvenitique-{Program.runs}.log"
        self.process = session.spawn([executable, *args], self.log)
        self.screen = None      # the Screen the run believes is shown
        self.win = None         # and its window

    @property
    def pid(self):
        return self.process.pid

    def stop(self):
        stop_process(self.process)

    def output(self):
        text = self.session.log(self.log)
        return f"; its output: {text}" if text else ""

    def mapped(self):
        found = []
        for wid in self.session.windows_of(self.pid):
            w = self.session.window(wid)
            found.append(w if w else Window(wid, "?", 0, 0, 0, 0))
        return found

    @staticmethod
    def describe(windows):
        if not windows:
            return "no window"
        return ", ".join(f'"{w.title}" {w.width}x{w.height}' for w in windows)

    def expect(self, name):
        """Waits until the screen is the only window of the program mapped, placed by the window
        manager and sized as its layout says."""
        screen = SCREENS[name]
        seen = []
        last = [None]

        def shown():
            if self.process.poll() is not None:
                return "ended"
            seen[:] = self.mapped()
            if len(seen) != 1 or seen[0].title != screen.title or seen[0].size != screen.client:
                last[0] = None
                return None
            placed, last[0] = last[0], seen[0]
            return seen[0] if placed == seen[0] else None      # the same place twice running

        found = poll(shown)
        if found == "ended":
            raise Lost(f'waiting for {name} ("{screen.title}" {screen.client[0]}x{screen.client[1]}), '
                       f"the program ended with status {self.process.returncode}{self.output()}")
        if not found:
            raise Lost(f'waiting for {name} ("{screen.title}" {screen.client[0]}x{screen.client[1]}), '
                       f"after {BOUND:g} s the program has {self.describe(seen)} mapped")
        self.screen, self.win = screen, found
        return found

    def still_alone(self):
        """The shown window is still the program's only one mapped."""
        windows = self.mapped()
        check([w.id for w in windows] == [self.win.id],
              f"{self.screen.name} should be the only window mapped, but there is {self.describe(windows)}")

    def refresh(self):
        """Re-reads where the shown window is, in case it moved."""
        w = self.session.window(self.win.id)
        if w is None:
            raise Lost(f"the window of {self.screen.name} is gone")
        self.win = w
        return w

    def caption(self, control):
        return self.screen.controls[control].caption

    def click(self, control):
        w = self.refresh()
        x, y = self.screen.controls[control].rect.centre()
        self.session.click_at(w.x + x, w.y + y)

    def settle(self, until=None):
        """Screenshots until three running are the same and until(shot) holds of them.
        Returns (shot, True), or (the last shot, False) if that does not come within the bound."""
        deadline = time.monotonic() + BOUND
        previous, same = None, 0
        while True:
            image = self.session.shot(self.win.id)
            same = same + 1 if image is not None and image == previous else 0
            if same >= 2 and (until is None or until(image)):
                return image, True
            previous = image or previous
            if time.monotonic() > deadline:
                return previous, False
            time.sleep(POLL)

    def shot(self):
        image, stable = self.settle()
        if image is None:
            raise Lost(f"{self.screen.name} cannot be seen; the program has {self.describe(self.mapped())} mapped")
        if not stable:
            raise Lost(f"{self.screen.name} never stops changing")
        return image

    def unchanged(self, before, after_what, ignore=()):
        """Watches the window for a while after a click that should change nothing."""
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            image = self.session.shot(self.win.id)
            if image is None:
                self.still_alone()
            elif image.masked(ignore) != before.masked(ignore):
                image, _ = self.settle()
                raise CaseFailed(f"{after_what} changed {self.screen.name}: {before.differences(image)}")
            time.sleep(POLL)
        self.still_alone()

    def ended(self):
        """The exit status, once the program has ended; None if it does not within the bound."""
        if not poll(lambda: self.process.poll() is not None):
            return None
        return self.process.returncode


# ---------------------------------------------------------------------------------------------
# Getting around.

def switch(report, program, control, target, how=None):
    """Clicks a control and checks that the target screen replaces the shown one."""
    how = how or f'clicking "{program.caption(control)}"'
    with report.case(f"{program.screen.name} -> {target} by {how}: title, client size, only window mapped"):
        program.click(control)
        program.expect(target)
        program.shot()
        program.still_alone()


def turn(program, button, times):
    """Turns pages, each click waiting for the page to change."""
    for _ in range(times):
        before = program.shot()
        program.click(button)
        _, turned = program.settle(until=lambda image: image != before)
        if not turned:
            raise Lost(f"{program.caption(button)} changed nothing on {program.screen.name}")


def reach(program, target):
    """From the welcome screen to the target screen, the shortest way."""
    if target == "frmdepart":
        return
    program.click("Command1")
    program.expect("frmchoisir")
    if target != "frmchoisir":
        reader = target if target in MENU_BUTTON else "frmintro"
        program.click(MENU_BUTTON[reader])
        program.expect(reader)
    if target in ("frmintro2", "frmintro3"):
        turn(program, "imgnext", 6)
        program.click("imgnext")
        program.expect("frmintro2")
    if target == "frmintro3":
        program.click("imgback")
        program.expect("frmintro3")
    program.shot()


def boxes_of(screen, image):
    return [image.crop(box) for box in screen.boxes]


def pages_area(screen, image):
    return b"".join(crop.data for crop in boxes_of(screen, image))


# ---------------------------------------------------------------------------------------------
# The checks.

@contextmanager
def fresh(report, session, executable, name, args=()):
    """A run of its own of the program, stopped at the end whatever happens."""
    program = Program(session, executable, args)
    try:
        with report.run(name):
            yield program
    finally:
        program.stop()


def startup_cases(report, session, executable):
    # Qt's own options would retitle, move or mirror the window if the program passed them on.
    name = "startup: the toolkit's own options on the command line change nothing"
    options = ("-qwindowtitle", "Elsewhere", "-qwindowgeometry", "300x100+5+5", "-reverse")
    with fresh(report, session, executable, name) as plain, report.case("startup: a plain run, to compare the next with"):
        plain.expect("frmdepart")
        looks, place = plain.shot(), (plain.win.x, plain.win.y)
    with fresh(report, session, executable, name, options) as program, report.case(name):
        w = program.expect("frmdepart")
        check((w.x, w.y) == place, f"the welcome window is at {w.x},{w.y}, not at {place[0]},{place[1]}")
        image = program.shot()
        check(image == looks, f"the welcome screen looks otherwise: {looks.differences(image)}")
    for key in ("Return", "space"):
        name = f"startup: {key} as soon as the welcome screen opens shows the menu"
        with fresh(report, session, executable, name) as program, report.case(name):
            program.expect("frmdepart")
            keys_to_menu(session, program, key)
    with fresh(report, session, executable, "startup") as program:
        welcome_cases(report, session, program)
        with report.case("startup: Tab then Return on the welcome screen shows the menu"):
            keys_to_menu(session, program, "Tab", "Return")


def keys_to_menu(session, program, *keys):
    wid = program.win.id
    check(poll(lambda: session.active_window() == wid), "the welcome window never gets the keyboard focus")
    session.keys(*keys)
    program.expect("frmchoisir")
    program.still_alone()


def welcome_cases(report, session, program):
    screen = SCREENS["frmdepart"]
    with report.case("startup: only the welcome window is mapped, titled and sized right"):
        w = program.expect("frmdepart")
        check(w.title == screen.title, f'the title is "{w.title}"')
        check(w.size == screen.client, f"the client is {w.width}x{w.height}")
        program.shot()
        program.still_alone()
    props = session.properties(program.win.id, "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS")
    with report.case("startup: the welcome window's size hints fix it at 441x191 (min = max)"):
        hints = props.get("WM_NORMAL_HINTS", "")
        low = re.search(r"minimum size: (\d+) by (\d+)", hints)
        high = re.search(r"maximum size: (\d+) by (\d+)", hints)
        check(low and high, f"WM_NORMAL_HINTS has no minimum and maximum size: {hints.strip() or 'none'}")
        check(low.groups() == high.groups() == ("441", "191"),
              f"minimum {'x'.join(low.groups())}, maximum {'x'.join(high.groups())}")
    with report.case("startup: the welcome window's Motif hints allow neither minimising nor maximising"):
        motif = props.get("_MOTIF_WM_HINTS")
        check(motif, "the window has no _MOTIF_WM_HINTS")
        flags, functions, decorations = [int(v, 0) for v in motif.split(",")[:3]]

        def allowed(field, flag, all_bit, bit):
            if not flags & flag:
                return True
            return bool(field & bit) != bool(field & all_bit)    # the ALL bit turns the list round

        wrong = [what for what, ok in (
            ("the minimise function", allowed(functions, MWM_HINTS_FUNCTIONS, MWM_FUNC_ALL, MWM_FUNC_MINIMIZE)),
            ("the maximise function", allowed(functions, MWM_HINTS_FUNCTIONS, MWM_FUNC_ALL, MWM_FUNC_MAXIMIZE)),
            ("the minimise button", allowed(decorations, MWM_HINTS_DECORATIONS, MWM_DECOR_ALL, MWM_DECOR_MINIMIZE)),
            ("the maximise button", allowed(decorations, MWM_HINTS_DECORATIONS, MWM_DECOR_ALL, MWM_DECOR_MAXIMIZE)),
        ) if ok]
        check(not wrong, f"_MOTIF_WM_HINTS = {motif} allows {', '.join(wrong)}")


def menu_noop_cases(report, program):
    menu = SCREENS["frmchoisir"]
    # Focus and the pressed look may move between the push buttons; nothing else may change.
    buttons = [c.rect.grown(3) for name, c in menu.controls.items() if name != "Image1"]
    for control in ("btnch1", "Command1", "Command2"):
        caption = program.caption(control)
        with report.case(f'frmchoisir: clicking "{caption}" changes nothing'):
            before = program.shot()
            program.click(control)
            program.unchanged(before, f'clicking "{caption}"', ignore=buttons)
            again = program.shot()
            program.click(control)
            program.unchanged(again, f'clicking "{caption}" a second time')


def reader_tour(report, program, name):
    """Every page of a reader forward and back, from its first page to its last and back again.
    Returns the pages seen, in order."""
    screen = SCREENS[name]
    first = program.shot()

    if name != "frmintro2":      # there, back on the first spread opens frmintro3
        with report.case(f"{name}: back on the first {screen.unit} changes nothing"):
            program.click("imgback")
            program.unchanged(first, "back")

    pages, new, again = [first], [], []
    with report.case(f"{name}: next shows a new {screen.unit} each time"
                     + (", new in both boxes" if screen.spreads else "")):
        for i in range(1, screen.pages):
            previous = pages[-1]
            program.click("imgnext")
            image, turned = program.settle(
                until=lambda im: all(a != b for a, b in zip(boxes_of(screen, im), boxes_of(screen, previous))))
            if not turned:
                same = [side for side, a, b in zip(("left", "right"), boxes_of(screen, image),
                                                   boxes_of(screen, previous)) if a == b]
                new.append(f"from {screen.page(i - 1)} to {screen.page(i)} the "
                           + (" and ".join(same) + " box" if screen.spreads else "page") + " stays the same")
            pages.append(image)
            for button, expected, where in (("imgback", previous, screen.page(i - 1)),
                                            ("imgnext", image, screen.page(i))):
                program.click(button)
                shown, ok = program.settle(until=lambda im: im == expected)
                if not ok:
                    again.append(f"{program.caption(button)} to {where}: {expected.differences(shown)}")
        areas = [pages_area(screen, p) for p in pages]
        twins = [f"{screen.page(a)} and {screen.page(b)}" for a in range(len(areas))
                 for b in range(a + 1, len(areas)) if areas[a] == areas[b]]
        check(not new, "; ".join(new))
        check(not twins, "these look the same: " + "; ".join(twins))
    with report.case(f"{name}: next then back shows exactly what was there before, on every "
                     f"{screen.unit}"):
        check(not again, "; ".join(again))

    if name != "frmintro":      # there, next on the last spread opens frmintro2
        with report.case(f"{name}: next on the last {screen.unit} changes nothing"):
            program.click("imgnext")
            program.unchanged(pages[-1], "next")

    if screen.pages > 1:
        with report.case(f"{name}: back from the last {screen.unit} shows the same ones "
                         "again down to the first"):
            for i in range(screen.pages - 2, -1, -1):
                program.click("imgback")
                shown, ok = program.settle(until=lambda im: im == pages[i])
                check(ok, f"back to {screen.page(i)}: {pages[i].differences(shown)}")
    return pages


def blank_cases(report, pages, name, cases):
    screen = SCREENS[name]
    for index, side in cases:
        where = screen.page(index if index >= 0 else screen.pages + index)
        with report.case(f"{name}: on {'the last spread' if index < 0 else where} the {side} box is blank"
                         " and the other is a page"):
            left, right = boxes_of(screen, pages[index])
            blank, page = (left, right) if side == "left" else (right, left)
            inner = Rect(1, 1, blank.width - 2, blank.height - 2)     # the outline may differ
            check(blank.crop(inner).is_white(), f"the {side} box of {where} is not all white")
            check(len(page.colours()) > 2, f"the other box of {where} is not a page")


def tour_cases(report, session, executable):
    """One run through every screen, every page forward and back, and back to the menu."""
    first = {}      # each reader's screenshot as it first opened

    def as_at_first(name, left_on=None):
        where = f"left on {SCREENS[name].page(left_on)} and opened again" if left_on else "opened again"
        with report.case(f"{name}: {where}, it shows its first {SCREENS[name].unit} as at first"):
            image = program.shot()
            check(image == first[name], first[name].differences(image))

    with fresh(report, session, executable, "the tour") as program:
        with report.case("tour: the welcome screen opens"):
            program.expect("frmdepart")
        switch(report, program, "Command1", "frmchoisir")
        menu_noop_cases(report, program)

        for reader in ("frmtitre", "frmpreface"):
            switch(report, program, MENU_BUTTON[reader], reader)
            first[reader] = reader_tour(report, program, reader)[0]
            turn(program, "imgnext", 2)
            switch(report, program, "imghome", "frmchoisir")
            switch(report, program, MENU_BUTTON[reader], reader)
            as_at_first(reader, left_on=2)
            switch(report, program, "imghome", "frmchoisir")

        switch(report, program, "Command5", "frmintro")
        pages = reader_tour(report, program, "frmintro")
        first["frmintro"] = pages[0]
        blank_cases(report, pages, "frmintro", [(0, "left"), (-1, "right")])
        turn(program, "imgnext", 6)
        switch(report, program, "imgnext", "frmintro2", "next on the last spread")
        pages = reader_tour(report, program, "frmintro2")
        first["frmintro2"] = pages[0]
        blank_cases(report, pages, "frmintro2", [(0, "left")])
        switch(report, program, "imgback", "frmintro3", "back on the first spread")
        first["frmintro3"] = program.shot()
        with report.case("frmintro3: shows a page"):
            check(len(boxes_of(SCREENS["frmintro3"], first["frmintro3"])[0].colours()) > 2,
                  "the page box is one colour")
        for button in ("imgnext", "imgback"):
            with report.case(f"frmintro3: {program.caption(button)} changes nothing"):
                before = program.shot()
                program.click(button)
                program.unchanged(before, program.caption(button))
        switch(report, program, "imghome", "frmchoisir")

        # Each part of the introduction left from inside it, then opened again.
        switch(report, program, "Command5", "frmintro")
        turn(program, "imgnext", 2)
        switch(report, program, "imghome", "frmchoisir")
        switch(report, program, "Command5", "frmintro")
        as_at_first("frmintro", left_on=2)
        turn(program, "imgnext", 6)
        switch(report, program, "imgnext", "frmintro2", "next on the last spread")
        as_at_first("frmintro2")
        turn(program, "imgnext", 2)
        switch(report, program, "imghome", "frmchoisir")
        switch(report, program, "Command5", "frmintro")
        turn(program, "imgnext", 6)
        switch(report, program, "imgnext", "frmintro2", "next on the last spread")
        as_at_first("frmintro2", left_on=2)
        switch(report, program, "imgback", "frmintro3", "back on the first spread")
        as_at_first("frmintro3")
        switch(report, program, "imghome", "frmchoisir")


def ending_cases(report, session, executable):
    """The exit picture and the close box, each in a fresh run of the program."""
    cases = [("frmchoisir", "exit picture")]
    cases += [(reader, "exit picture") for reader in ("frmtitre", "frmpreface", "frmintro", "frmintro2", "frmintro3")]
    cases += [(screen, "close") for screen in SCREENS]
    for screen, how in cases:
        name = (f"exit: the exit picture on {screen} ends the program with status 0" if how == "exit picture"
                else f"close: closing {screen}'s window ends the program with status 0")
        with fresh(report, session, executable, name) as program, report.case(name):
            program.expect("frmdepart")
            reach(program, screen)
            if how == "exit picture":
                program.click("Image1" if screen == "frmchoisir" else "imgexit")
            else:
                session.close(program.win.id)
            status = program.ended()
            check(status is not None,
                  f"after {BOUND:g} s it still runs, with {program.describe(program.mapped())} mapped")
            check(status == 0, f"the status is {status}{program.output()}")


def maximise_cases(report, session, executable):
    """Maximising leaves every control where it was, from the client area's top left."""
    for name in SCREENS:
        title = ("maximise: the welcome window stays 441x191" if name == "frmdepart"
                 else f"maximise: {name} keeps every control where it was")
        with fresh(report, session, executable, title) as program, report.case(title):
            program.expect("frmdepart")
            reach(program, name)
            maximised(program, SCREENS[name])


def maximised(program, screen):
    before = program.shot()
    program.session.maximise(program.win.id)
    if screen.name == "frmdepart":
        program.unchanged(before, "maximising")
        w = program.refresh()
        check(w.size == screen.client, f"it is now {w.width}x{w.height}")
        return

    grown = poll(lambda: (w := program.refresh()).width > screen.client[0] and w.height > screen.client[1])
    check(grown, f"after {BOUND:g} s the client is still {program.win.width}x{program.win.height}")
    state = program.session.properties(program.win.id, "_NET_WM_STATE").get("_NET_WM_STATE", "")
    check("MAXIMIZED_VERT" in state and "MAXIMIZED_HORZ" in state, f"_NET_WM_STATE = {state}")
    image, _ = program.settle(until=lambda im: im.width == program.win.width)
    original = Rect(0, 0, *screen.client)
    check(image.width == program.win.width, "no screenshot of the maximised window")
    check(image.crop(original) == before,
          f"in the first {original.w}x{original.h} of the client, {before.differences(image.crop(original))}")

    # The controls still answer where they were.
    if screen.name == "frmchoisir":
        program.click("btntitre")
        program.expect("frmtitre")
        return
    if screen.pages > 1:
        program.click("imgnext")
        _, ok = program.settle(until=lambda im: pages_area(screen, im) != pages_area(screen, image))
        check(ok, "next, clicked where it was, turns no page")
        program.click("imgback")
        back, ok = program.settle(until=lambda im: im == image)
        check(ok, f"back, clicked where it was, does not turn back: {image.differences(back)}")
    program.click("imghome")
    program.expect("frmchoisir")


def screenshots(session, executable, directory):
    """One picture of each screen as it opens, with its window frame."""
    os.makedirs(directory, exist_ok=True)
    for name in SCREENS:
        program = Program(session, executable)
        try:
            program.expect("frmdepart")
            reach(program, name)
            # With the keyboard focus, so that the frame is drawn as the active one.
            if not poll(lambda: session.active_window() == program.win.id):
                raise Lost(f"{name} never gets the keyboard focus")
            program.shot()
            path = os.path.join(directory, f"{name}.png")
            session.save_shot(program.win.id, path, frame=True)
            print(f"wrote {path}", flush=True)
        finally:
            program.stop()
    return 0


# ---------------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable", nargs="?", default=os.environ.get("OLVENITIQUE"),
                        help="the built olvenitique (default: $OLVENITIQUE)")
    parser.add_argument("--screenshots", metavar="DIR", help="write one PNG of each screen into DIR and stop")
    args = parser.parse_args()
    if not args.executable:
        parser.error("give the executable, or set OLVENITIQUE")
    executable = os.path.abspath(args.executable)
    if not os.access(executable, os.X_OK):
        parser.error(f"{executable} is not an executable")
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (scripts/setup.sh installs them)", file=sys.stderr)
        return SKIPPED

    def on_signal(number, _frame):
        raise SystemExit(128 + number)

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)

    with tempfile.TemporaryDirectory(prefix="olvenitique-e2e-") as workdir:
        session = Session(workdir)
        try:
            session.start()
            if args.screenshots:
                try:
                    return screenshots(session, executable, os.path.abspath(args.screenshots))
                except Lost as lost:
                    print(f"no screenshots: {lost}", file=sys.stderr)
                    return 1
            report = Report()
            startup_cases(report, session, executable)
            tour_cases(report, session, executable)
            ending_cases(report, session, executable)
            maximise_cases(report, session, executable)
            report.summary()
            return 1 if report.failed else 0
        finally:
            session.stop()


if __name__ == "__main__":
    sys.exit(main())
