#!/usr/bin/python3
"""Walks the student's journey through the app as a screen reader sees it: the app runs on X11
(under Xvfb) against the demo backend, and every step goes through the accessibility bus
(AT-SPI): controls are found by their role and name, pressed through their action, and text is
typed into the field that has the focus. On each screen every control a student can operate must
carry a name, every one that is not a text field must offer an action to press it, and every
one must take the keyboard focus as Tab is pressed and show the focus ring there: the pixels
around it, taken from the X server with the control focused and unfocused, change on all four
sides with a contrast of at least 3:1.

    walk.py APP DEMO_SERVER DEMO_CONFIG

Prints the number of controls checked per screen, how many of them showed the ring, and each
fault; exits 1 on a fault. With
WALK_SHOTS=DIR it saves a picture of the app's window on each screen there, with the focus on its
last control; WALK_WINDOW=WIDTHxHEIGHT (e.g. 649x900) sizes the window so before the journey
starts (the display must be large enough); WALK_THEME=dark starts every run of the app with the
dark theme chosen (as the Settings switch stores it); WALK_ONLY=update,student,devices,form,session walks
only the journeys named. Needs a D-Bus session (the accessibility bus is started from it), a
display, pyatspi, python3-xlib, python3-numpy and xdotool."""

import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy
import pyatspi
from gi.repository import Atspi, GLib
from Xlib import X
from Xlib import display as xdisplay

APP, SERVER, CONFIG = sys.argv[1:4]

# Roles a student operates. Anything else is a control when it can be pressed (a tab, a course
# card, a row); the page that holds a screen is a page tab without a press action.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "menu item",
    "check menu item", "radio menu item", "link", "spin button", "slider", "text", "password text",
    "entry",
}
TEXT_ROLES = {"text", "password text", "entry", "spin button"}
PRESS_ACTIONS = {"Press", "Toggle", "Increase", "Decrease", "ShowMenu"}

# The app's log (stdout and stderr) must hold no message of the QML engine: a warning there is
# a screen or a binding that broke. These patterns name the engine's messages.
QML_MESSAGES = re.compile(
    r"\.qml:\d+|\bQML\b|qml:|Binding loop|TypeError|ReferenceError|Cannot instantiate|Cannot assign|"
    r"Unable to assign|is not defined|is not a type|Cannot read property|Component is not ready|"
    r"Type .* unavailable|module .* is not installed")
# Messages of the platform that match those patterns but do not come from the app's QML: the
# list the C++ tests use too, each entry with the reason it is harmless.


def harmless_messages():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "harmless_messages.txt")
    entries, reason = {}, None
    with open(path) as listing:
        for line in listing:
            line = line.rstrip("\n")
            if line.startswith("# why: "):
                reason = line[len("# why: "):]
            elif line and not line.startswith("#"):
                entries[reason] = line
    return entries


HARMLESS = harmless_messages()

faults = []


def check_log(path, run):
    """Adds a fault for every QML engine message in the app's log that is not a known harmless one."""
    with open(path, errors="replace") as log:
        for line in log:
            line = line.rstrip("\n")
            if QML_MESSAGES.search(line) and not any(text in line for text in HARMLESS.values()):
                faults.append(f"{run}: the app logged: {line}")


def actions(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def showing(obj):
    # Visible, scrolled into view or not: a control below the fold is still on the screen.
    return obj.getState().contains(pyatspi.STATE_VISIBLE)


def tree(obj):
    """The objects on screen under obj, in reading order (a list row that scrolls away while it is
    read is left out)."""
    try:
        children = [obj.getChildAtIndex(i) for i in range(obj.childCount)]
    except GLib.GError:
        return
    for child in children:
        try:
            if child is None or not showing(child):
                continue
        except GLib.GError:
            continue
        yield child
        yield from tree(child)


def is_control(obj, role, acts):
    if role == "scroll bar":
        return False  # announced with the view it scrolls
    if role in TEXT_ROLES and obj.parent is not None and obj.parent.getRoleName() == "combo box":
        return False  # the combo box's shown choice, announced with the combo box
    if PRESS_ACTIONS & set(acts):
        return True
    if role in TEXT_ROLES:
        # A text the student cannot edit (a disabled or read-only field) is read, not operated.
        state = obj.getState()
        return state.contains(pyatspi.STATE_EDITABLE) and not state.contains(pyatspi.STATE_READ_ONLY)
    return role in CONTROL_ROLES


def inside(obj, ancestor):
    while obj is not None:
        if obj.path == ancestor.path:
            return True
        obj = obj.parent
    return False


# The focus ring: how far from a control's edge (inside or out) its lines may lie, how thick they
# must be, the share of each side they must cover, and the contrast between the ring's pixels and
# the same pixels unfocused.
RING_REACH = 8
RING_THICKNESS = 2
RING_COVER = 0.6
RING_CONTRAST = 3.0
SIDES = ("top", "bottom", "left", "right")
# Relative luminance of each sRGB channel value, weighted by the channel's share of it.
_LINEAR = numpy.array([c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4
                       for c in range(256)], dtype=numpy.float32)
LIGHT_OF_BLUE, LIGHT_OF_GREEN, LIGHT_OF_RED = 0.0722 * _LINEAR, 0.7152 * _LINEAR, 0.2126 * _LINEAR


class Picture:
    """The app's window as the X server shows it (32-bit pixels, blue first)."""

    def __init__(self, window):
        geometry = window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        data = window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xFFFFFFFF).data
        self.pixels = numpy.frombuffer(data, numpy.uint8).reshape(self.height, -1, 4)[:, :self.width]

    def luminance(self, left, top, right, bottom):
        """The relative luminance of each pixel of the area (right and bottom excluded), by row."""
        area = self.pixels[top:bottom, left:right]
        return LIGHT_OF_BLUE[area[..., 0]] + LIGHT_OF_GREEN[area[..., 1]] + LIGHT_OF_RED[area[..., 2]]


def grown(rect, by):
    left, top, right, bottom = rect
    return left - by, top - by, right + by, bottom + by


def side_band(rect, side):
    """Where a ring's line along one side of rect may lie, without the corners:
    (left, top, right, bottom), right and bottom excluded."""
    left, top, right, bottom = rect
    inset = RING_REACH if min(right - left, bottom - top) > 4 * RING_REACH else 0
    if side in ("top", "bottom"):
        edge = top if side == "top" else bottom - 1
        return left + inset, edge - RING_REACH, right - inset, edge + RING_REACH + 1
    edge = left if side == "left" else right - 1
    return edge - RING_REACH, top + inset, edge + RING_REACH + 1, bottom - inset


def ring_covers(ring, along, across_from, across_to, horizontal):
    """Which places along a side (each the line from across_from to across_to) another control's
    ring may lie over: it lies along that control's edges, up to RING_REACH inside or out."""
    def spans(rect):
        left, top, right, bottom = rect
        return (left, right, top, bottom) if horizontal else (top, bottom, left, right)
    outer_from, outer_to, outer_across_from, outer_across_to = spans(grown(ring, RING_REACH))
    inner_from, inner_to, inner_across_from, inner_across_to = spans(grown(ring, -RING_REACH))
    near = (along + 1 > outer_from) & (along < outer_to) & (across_to > outer_across_from) & (
        across_from < outer_across_to)
    within = (along >= inner_from) & (along + 1 <= inner_to) & (across_from >= inner_across_from) & (
        across_to <= inner_across_to)
    return near & ~within


def side_ring(focused, unfocused, rect, side):
    """Along one side: None when too little of it can be seen unfocused, else whether the band
    there holds a line at least RING_THICKNESS pixels thick over RING_COVER of the side, whose
    pixels contrast RING_CONTRAST:1 with the same pixels unfocused. unfocused: (picture, rings)
    pairs, rings being where another control's ring may lie in that picture; each place along the
    side is compared with the pictures where no such ring covers it."""
    band = side_band(rect, side)
    left, top = max(band[0], 0), max(band[1], 0)
    right, bottom = min(band[2], focused.width), min(band[3], focused.height)
    if left >= right or top >= bottom:
        return False
    horizontal = side in ("top", "bottom")
    # Places along the side, and the span across it that each one's line lies in.
    along = numpy.arange(left, right) if horizontal else numpy.arange(top, bottom)
    across_from, across_to = (top, bottom) if horizontal else (left, right)
    lit = focused.luminance(left, top, right, bottom)
    if not horizontal:
        lit = lit.T  # by place along the side, then across it
    seen = numpy.zeros(len(along), bool)
    hits = numpy.zeros(len(along), bool)
    for picture, rings in unfocused:
        usable = numpy.ones(len(along), bool)
        for ring in rings:
            usable &= ~ring_covers(ring, along, across_from, across_to, horizontal)
        if not usable.any():
            continue
        unlit = picture.luminance(left, top, right, bottom)
        if not horizontal:
            unlit = unlit.T
        contrasting = (numpy.maximum(lit, unlit) + 0.05) >= RING_CONTRAST * (numpy.minimum(lit, unlit) + 0.05)
        # A line RING_THICKNESS pixels thick: that many contrasting pixels in a row across the side.
        line = contrasting[:-(RING_THICKNESS - 1) or None].copy()
        for i in range(1, RING_THICKNESS):
            line &= contrasting[i:len(contrasting) - RING_THICKNESS + 1 + i]
        seen |= usable
        hits |= usable & line.any(axis=0)
    if seen.sum() < 0.3 * len(along):
        return None
    return hits.sum() >= RING_COVER * seen.sum()


UNSEEN = "not seen unfocused in the same place"


def set_focus(obj):
    """Gives obj the focus as the program does (not the keyboard); False when it cannot take it."""
    acts = actions(obj)
    if "SetFocus" not in acts:
        return False
    obj.queryAction().doAction(acts.index("SetFocus"))
    return True


def innermost(focused):
    """Of the objects that have the focus (by path, in reading order), the one holding it itself,
    or none: the others (the window, focus scopes) are the ones around it, which come first."""
    return list(focused.values())[-1:]


class RingCheck:
    """The focus ring check of one Tab pass. Each control the pass reaches is pictured focused
    and compared, side by side, with a picture of it unfocused and in the same place: the one
    before the pass, the one before it took the focus or the one after it gave it up. A picture
    where another control's ring lies over a side is not used for that side. A control whose
    sides no such picture shows is then focused by the program, which takes the ring away: that
    picture shows what is there without it."""

    def __init__(self, app, controls, focused):
        self.app, self.controls = app, controls
        self.results = {}  # path: None (the ring is there), or what is missing
        self.previous = None  # (path, rect, picture, unfocused pictures) of the last step
        self.unseen = {}  # path: (rect, picture, unfocused pictures) of its last step judged UNSEEN
        self.steps = 0
        self.baseline = app.picture()
        self.baseline_rects = {path: app.rect(obj) for path, obj in controls.items()}
        # What has the focus may wear the ring from an earlier pass, or none (a screen gives the
        # focus without the keyboard): its ring is kept off the controls' sides.
        self.baseline_focus = [(obj.path, obj, rect) for obj in innermost(focused) if (rect := app.rect(obj))]
        self.baseline_ringed = set()  # the controls that wore the ring in the picture before the pass

    def pending(self):
        return self.previous is not None and self.results.get(self.previous[0], "") is not None

    def step(self, focused):
        """After a Tab: pictures the window with the control that has the focus now (focused:
        the objects that have it, by path)."""
        picture = self.app.picture()
        path = next((p for p in focused if p in self.controls), None)
        rect = self.app.rect(self.controls[path]) if path else None
        rings = [r for r in (self.app.rect(obj) for obj in innermost(focused)) if r]
        unfocused = []
        if self.baseline_focus and self.steps == 0:
            # The first step took the focus from what had it: if no ring left it, it wore none.
            held, held_obj, held_rect = self.baseline_focus[0]
            if held != path and self.app.rect(held_obj) == held_rect:
                if any(side_ring(self.baseline, [(picture, rings)], held_rect, side) for side in SIDES):
                    self.baseline_ringed.add(held)
                else:
                    self.baseline_focus = []
        self.steps += 1
        if self.previous:
            last_path, last_rect, last_picture, last_unfocused = self.previous
            if last_path != path and self.app.rect(self.controls[last_path]) == last_rect:
                # Nothing moved since the last step: its control is unfocused here, and the one
                # focused now was unfocused there.
                last_unfocused.append((picture, rings))
                if path:
                    unfocused.append((last_picture, [last_rect]))
            self.judge(last_path, last_rect, last_picture, last_unfocused)
        if path and rect and self.baseline_rects.get(path) == rect and path not in self.baseline_ringed:
            unfocused.append((self.baseline, [r for p, _, r in self.baseline_focus if p != path]))
        self.previous = (path, rect, picture, unfocused) if path else None

    def finish(self):
        if self.previous:
            self.judge(*self.previous)
            self.previous = None

    def look_again(self):
        """Focuses each control not yet seen unfocused by the program, which takes the ring away,
        and compares it with its picture from the pass when it is still in the same place."""
        for path, (rect, focused, unfocused) in list(self.unseen.items()):
            obj = self.controls[path]
            if self.results.get(path) != UNSEEN:
                continue
            if obj.getState().contains(pyatspi.STATE_FOCUSED):
                # It kept the focus from the pass, and its ring: the focus leaves it first.
                others = [each for other, each in self.controls.items() if other != path]
                if others:
                    set_focus(others[0])
            if not set_focus(obj):
                continue
            time.sleep(0.15)
            if self.app.rect(obj) == rect:
                self.judge(path, rect, focused, unfocused + [(self.app.picture(), [])])

    def judge(self, path, rect, focused, unfocused):
        if path is None or self.results.get(path, "") is None:
            return  # already seen with its ring
        if not rect:
            self.results[path] = "it is not on screen"
            return
        missing, unseen = [], []
        for side in SIDES:
            ringed = side_ring(focused, unfocused, rect, side)
            if ringed is None:
                unseen.append(side)
            elif not ringed:
                missing.append(side)
        if missing:
            self.results[path] = "no ring on its " + ", ".join(missing) + " side" + ("s" if len(missing) > 1 else "")
        elif unseen:
            # Another ring lay over these sides, or the page moved, in every picture of it
            # unfocused: a later step may tell.
            self.results.setdefault(path, UNSEEN)
            self.unseen[path] = (rect, focused, unfocused)
        else:
            self.results[path] = None


class App:
    def __init__(self, user, password="demo1234", base=None, platform=None, run=None):
        self.root = None
        self.run = run or user
        self.data = tempfile.mkdtemp(prefix="lms-walk-")
        if os.environ.get("WALK_THEME", "light") == "dark":
            with open(os.open(os.path.join(self.data, "preferences.ini"), os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
                f.write("[General]\nis_dark_theme=true\n")
        base = base or BASE
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LMS_DATA_DIR=self.data, QTWEBENGINE_DISABLE_SANDBOX="1",
                   LMS_API_BASE_URL=base, LMS_OFFICE_VIEWER_URL=base, LMS_PDF_VIEWER_URL=base,
                   LMS_SYSTEM_ACCESS_TOKEN="demo12345", QT_LOGGING_RULES="*.debug=false")
        if platform:
            env["LMS_PLATFORM"] = platform
        self.log_path = os.path.join(self.data, "app.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([APP, "--config", CONFIG], env=env, stdout=self.log, stderr=self.log)
        self.root = self.wait(self.find_app, 30, "the app on the accessibility bus")
        # States change without an event (a control scrolled or laid out later): ask each time.
        self.root.set_cache_mask(Atspi.Cache.NONE)
        self.window = self.wait(self.find_window, 30, "the app's window")
        self.display = xdisplay.Display()
        self.x_window = self.display.create_resource_object("window", int(self.window))
        if os.environ.get("WALK_WINDOW"):
            self.resize(*(int(side) for side in os.environ["WALK_WINDOW"].split("x")))
        self.user, self.password = user, password

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def find_window(self):
        # X11 window ids, decimal; an error (a window going away while it is searched) is no id.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                "--name", "Quillbrook LMS"], capture_output=True, text=True)
        return found.stdout.split()[0] if found.stdout.split() else None

    def resize(self, width, height):
        """Sizes the window and waits until the app has taken the new size."""
        subprocess.run(["xdotool", "windowsize", self.window, str(width), str(height)], check=True)

        def resized():
            for frame in (self.root.getChildAtIndex(i) for i in range(self.root.childCount)):
                extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if (extents.width, extents.height) == (width, height):
                    return True
            return False
        self.wait(resized, 15, f"the window at {width}x{height}")

    def picture(self):
        return Picture(self.x_window)

    def rect(self, obj):
        """Where obj is in the window, cut to the window: (left, top, right, bottom), right and
        bottom excluded; None when none of it is in the window."""
        try:
            extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except (GLib.GError, NotImplementedError):
            return None
        origin = self.display.screen().root.translate_coords(self.x_window, 0, 0)
        geometry = self.x_window.get_geometry()
        left, top = max(extents.x - origin.x, 0), max(extents.y - origin.y, 0)
        right = min(extents.x - origin.x + extents.width, geometry.width)
        bottom = min(extents.y - origin.y + extents.height, geometry.height)
        return (left, top, right, bottom) if left < right and top < bottom else None

    def close(self):
        self.display.close()
        self.process.terminate()
        self.process.wait(10)
        self.log.close()
        check_log(self.log_path, self.run)
        shutil.rmtree(self.data, ignore_errors=True)

    def wait(self, probe, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = probe()
            if found:
                return found
            time.sleep(0.2)
        self.dump()
        raise SystemExit(f"walk: timed out waiting for {what}")

    def objects(self):
        return list(tree(self.root)) if self.root else []

    def find(self, name, roles=None, seconds=15):
        """The first object on screen with this name (or a name starting with it, given "Name*")."""
        def probe():
            for obj in self.objects():
                matches = obj.name.startswith(name[:-1]) if name.endswith("*") else obj.name == name
                if matches and (roles is None or obj.getRoleName() in roles):
                    return obj
            return None
        return self.wait(probe, seconds, f'"{name}"')

    def press(self, name, roles=None):
        obj = self.find(name, roles)
        acts = actions(obj)
        obj.queryAction().doAction(next(i for i, a in enumerate(acts) if a in PRESS_ACTIONS))
        time.sleep(0.4)

    def type_into(self, name, text, roles=TEXT_ROLES):
        field = self.find(name, roles)
        field.queryAction().doAction(actions(field).index("SetFocus"))
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid),
                        "--name", "Quillbrook LMS", "windowfocus", "--sync"], check=False, stdout=subprocess.DEVNULL)
        time.sleep(0.2)
        subprocess.run(["xdotool", "type", "--delay", "5", text], check=True)

    def focused(self):
        """The objects on screen that have the focus, by path."""
        return {obj.path: obj for obj in self.objects() if obj.getState().contains(pyatspi.STATE_FOCUSED)}

    def controls(self):
        found = {}
        for obj in self.objects():
            try:
                if is_control(obj, obj.getRoleName(), actions(obj)):
                    found[obj.path] = obj
            except GLib.GError:
                pass  # scrolled away while it was read
        return found

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True)
        time.sleep(0.4)

    def scroll(self, clicks):
        """Turns the mouse wheel over the middle of the window (down for clicks > 0)."""
        subprocess.run(["xdotool", "mousemove", "550", "400", "click", "--repeat", str(abs(clicks)),
                        "--delay", "10", "5" if clicks > 0 else "4"], check=True)
        time.sleep(0.5)

    def visit(self, name, screen, roles=None):
        """Opens a screen with a Back button, checks it and goes back."""
        self.press(name, roles)
        self.find("Back", {"push button"})
        self.check(screen)
        self.press("Back", {"push button"})

    def check(self, screen):
        """Checks every control of the screen, scrolling down until no new one shows up; prints how
        many there were."""
        time.sleep(0.6)  # let transitions and lazy rows settle
        seen = self.controls()
        for _ in range(8):
            self.scroll(6)
            more = {path: obj for path, obj in self.controls().items() if path not in seen}
            if not more:
                break
            seen.update(more)
        self.scroll(-60)
        # An open dialog or sheet is the screen: the page behind it is out of reach until it
        # closes, and was checked on its own.
        dialogs = [obj for obj in self.objects() if obj.getRoleName() == "dialog"]
        if dialogs:
            seen = {path: obj for path, obj in seen.items() if any(inside(obj, d) for d in dialogs)}
        for obj in seen.values():
            role, acts = obj.getRoleName(), actions(obj)
            name = (obj.name or "").strip()
            if role == "password text":
                # Qt Quick keeps a password field's name to itself; screen readers announce its
                # description (the hint) instead.
                name = name or (obj.description or "").strip()
            where = f"{screen}: {role}"
            if not name:
                faults.append(f"{where} without a name (actions {acts})")
            if role not in TEXT_ROLES and not PRESS_ACTIONS & set(acts):
                faults.append(f'{where} "{name}" has no press action (actions {acts})')
        self.check_tab_order(screen, seen)
        print(f"walk: {screen}: {len(seen)} controls checked", flush=True)
        if os.environ.get("WALK_DUMP"):
            self.dump()

    def check_tab_order(self, screen, controls):
        """Presses Tab until every control has had the keyboard focus. Qt Quick 6.4 does not
        announce a disabled control as such, so the journey enables what it checks."""
        # A read-only field need not take the focus: Qt Quick 6.4 announces a disabled field (the
        # e-mail address on the profile) as read-only, not as disabled.
        expected = {path for path, obj in controls.items()
                    if not (obj.getRoleName() in TEXT_ROLES and obj.getState().contains(pyatspi.STATE_READ_ONLY))}
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid),
                        "--name", "Quillbrook LMS", "windowfocus", "--sync"], check=False, stdout=subprocess.DEVNULL)
        ring = RingCheck(self, {path: controls[path] for path in expected}, self.focused())
        reached = set()
        for _ in range(len(controls) + 7):
            if expected <= reached and not ring.pending():
                break
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            time.sleep(0.15)
            focused = self.focused()
            if os.environ.get("WALK_TAB_TRACE"):
                print("    tab:", [(o.getRoleName(), o.name) for o in focused.values()], flush=True)
            reached |= set(focused)
            ring.step(focused)
        ring.finish()
        if os.environ.get("WALK_SHOTS"):  # a picture of each screen, its last control focused
            subprocess.run(["import", "-window", self.window, os.path.join(os.environ["WALK_SHOTS"], screen + ".png")])
        ring.look_again()
        for path in sorted(expected - reached):
            obj = controls[path]
            faults.append(f'{screen}: {obj.getRoleName()} "{obj.name}" is not reached with Tab')
        judged = {path: result for path, result in ring.results.items() if path in expected & reached}
        unseen = []
        for path, result in sorted(judged.items()):
            obj = controls[path]
            if result == UNSEEN:
                unseen.append(f'{obj.getRoleName()} "{obj.name}"')
            elif result is not None:
                faults.append(f'{screen}: {obj.getRoleName()} "{obj.name}" shows no focus ring: {result}')
        ringed = sum(1 for result in judged.values() if result is None)
        note = f" ({len(unseen)} {UNSEEN}: {', '.join(unseen)})" if unseen else ""
        print(f"walk: {screen}: focus ring {ringed}/{len(expected & reached)} controls{note}", flush=True)

    def dump(self):
        for obj in self.objects():
            print(f"    {obj.getRoleName()} {obj.name!r} {actions(obj)}", file=sys.stderr)

    def sign_in(self):
        self.find("Login", {"push button"}, 40)
        self.check("sign-in")
        self.type_into("Enter Your Email / Username / Phone", self.user)
        self.type_into("", self.password, {"password text"})
        self.press("Login", {"push button"})


def start_server(*options):
    log = tempfile.NamedTemporaryFile(prefix="lms-walk-server-", suffix=".log")
    server = subprocess.Popen([SERVER, *options], stdout=log, stderr=subprocess.DEVNULL)
    for _ in range(100):
        with open(log.name) as f:
            first = f.readline().strip()
        if first.startswith("http://"):
            return server, first
        time.sleep(0.1)
    raise SystemExit("walk: the demo backend did not start")


def stop_server(server):
    server.terminate()
    server.wait(10)


def password_recovery(app):
    """The three panels of a forgotten password: the e-mail, the code the demo sends, the new
    password; then back to sign-in."""
    app.press("Forgot Password ?")
    app.find("Back", {"push button"})
    app.check("forgot password")
    app.type_into("Enter Your Email", "student@quillbrook.test")
    app.press("Submit", {"push button"})
    app.find("Digit 1 of 6", TEXT_ROLES)
    app.check("verify code")
    app.type_into("Digit 1 of 6", "123456")  # the boxes move on by themselves; the sixth checks
    app.find("Reset Password", {"push button"})
    app.check("reset password")
    app.press("Back", {"push button"})


def student_journey():
    app = App("student")
    try:
        app.find("Login", {"push button"}, 40)
        password_recovery(app)
        app.sign_in()

        app.find("Enrolled*", {"page tab"}, 30)
        for tab in ("Enrolled*", "Unenrolled*", "Expired*"):
            app.press(tab, {"page tab"})
            app.check(f"My Courses, {tab[:-1]} tab")
        app.press("Enrolled*", {"page tab"})
        app.press("Reminders", {"list item"})
        app.check("Reminders")
        app.press("Profile", {"list item"})
        app.find("Edit Your Profile")
        app.check("Profile")
        app.press("My Courses", {"list item"})

        app.press("Mathematics Algebra Foundations", {"list item"})
        app.find("Lectures", {"page tab"})
        app.check("course detail")
        app.press("Chapter 1: Linear equations*")
        app.find("Solving linear equations*")
        app.check("chapter contents")
        app.visit("Linear equations handbook*", "study material")
        app.visit("Solving linear equations*", "recorded video")
        app.press("Chapter 1 quiz*")
        app.find("Attempt")
        app.check("exam choices")
        app.visit("Attempt", "exam")
        app.find("Solving linear equations*")
        app.press("Back", {"push button"})

        app.press("Profile", {"list item"})
        app.press("Edit Your Profile")
        app.find("Update", {"push button"})
        app.check("edit profile")
        app.press("Change profile picture", {"push button"})
        app.find("From Gallery")
        app.check("picture source sheet")
        app.key("Escape")
        app.press("Cancel", {"push button"})
        app.press("Help Desk")
        app.find("Filters")
        app.check("support tickets")
        app.press("0001*", {"list item"})
        app.type_into("Enter here...", "Thank you")  # "Send Reply" is enabled once there is a reply
        app.check("support ticket")
        app.press("Back", {"push button"})
        app.visit("Add ticket", "new support ticket", {"push button"})
        app.find("Filters")
        app.press("Back", {"push button"})
        app.visit("Settings", "settings")
    finally:
        app.close()


def landing_journey(user, landmark, screen):
    """Signs in as an account that lands on a screen of its own, and checks that screen."""
    app = App(user)
    try:
        app.sign_in()
        app.find(landmark, None, 30)
        app.check(screen)
    finally:
        app.close()


def update_prompts():
    """A backend that announces a newer app: Android and iOS stop on the update prompt, macOS
    never shows it and goes on to sign-in."""
    with open(CONFIG) as f:
        settings = re.sub(r"(?m)^appVersion=.*$", "appVersion=99.0.0", f.read())
    settings_file = tempfile.NamedTemporaryFile("w", prefix="lms-walk-settings-", suffix=".ini")
    settings_file.write(settings)
    settings_file.flush()
    server, base = start_server("--settings", settings_file.name)
    try:
        for platform, store in (("android", "playstore"), ("ios", "appstore")):
            app = App("student", base=base, platform=platform, run=f"update prompt, {platform}")
            try:
                app.find("Update", {"push button"}, 40)
                app.find(f"Kindly update your application to latest from {store}.")
                app.check(f"update prompt, {platform}")
            finally:
                app.close()
        app = App("student", base=base, platform="macos", run="update prompt, macos")
        try:
            app.find("Login", {"push button"}, 40)
            if any(obj.name == "App is not up to date" for obj in app.objects()):
                faults.append("update prompt, macos: the prompt is shown")
            print("walk: update prompt, macos: none, sign-in follows", flush=True)
        finally:
            app.close()
    finally:
        stop_server(server)
        settings_file.close()


def session_journey():
    """The failure view and the session-expired dialog: signed in, the backend goes away (NO
    CONNECTION with Retry), comes back having forgotten every session (a restart), and Retry meets
    a session that cannot be renewed."""
    server, base = start_server()
    port = base.rsplit(":", 1)[1]
    app = App("student", base=base, run="session")
    try:
        app.sign_in()
        app.find("Enrolled*", {"page tab"}, 30)
        stop_server(server)
        app.press("Reminders", {"list item"})
        app.find("Retry", {"push button"}, 40)
        app.check("no connection")
        server, _ = start_server("--port", port)
        app.press("Retry", {"push button"})
        app.find("Ok", {"push button"}, 40)
        app.find("Please login again")
        app.check("session expired")
        app.press("Ok", {"push button"})
        app.find("Login", {"push button"})
    finally:
        app.close()
        stop_server(server)


def form_journey():
    """The backend's form with every field kind, and the calendar its date field opens."""
    app = App("form")
    try:
        app.sign_in()
        app.find("Preferred name", None, 30)
        app.check("form")
        app.press("Date of birth", TEXT_ROLES)
        app.find("Previous month", {"push button"})
        app.check("date picker")
        today = datetime.date.today()
        app.press(f"{today:%a %b} {today.day} {today.year}", {"push button"})  # a day is picked by its name
        app.wait(lambda: not any(obj.name == "Previous month" for obj in app.objects()), 10, "the calendar to close")
    finally:
        app.close()


JOURNEYS = {
    "update": update_prompts,
    "student": student_journey,
    "devices": lambda: landing_journey("devices", "Reset", "devices"),
    "form": form_journey,
    "session": session_journey,
}
started = time.monotonic()
server, BASE = start_server()
try:
    # WALK_ONLY=session,update walks only those journeys (while working on a screen).
    for name, journey in JOURNEYS.items():
        if name in os.environ.get("WALK_ONLY", name).split(","):
            journey()
finally:
    stop_server(server)
print(f"walk: {time.monotonic() - started:.0f} s", flush=True)
for fault in faults:
    print(f"walk: {fault}")
sys.exit(1 if faults else 0)
