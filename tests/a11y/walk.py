#!/usr/bin/python3
"""Walks the student's journey through the app as a screen reader sees it: the app runs on X11
(under Xvfb) against the demo backend, and every step goes through the accessibility bus
(AT-SPI): controls are found by their role and name, pressed through their action, and text is
typed into the field that has the focus. On each screen every control a student can operate must
carry a name, every one that is not a text field must offer an action to press it, and every
one must take the keyboard focus as Tab is pressed.

    walk.py APP DEMO_SERVER DEMO_CONFIG

Prints the number of controls checked per screen and each fault; exits 1 on a fault. With
WALK_SHOTS=DIR it saves a picture of each screen there, with the focus on its last control. Needs a
D-Bus session (the accessibility bus is started from it), a display, pyatspi and xdotool."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi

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

faults = []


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
    """The objects on screen under obj, in reading order."""
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is None or not showing(child):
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


class App:
    def __init__(self, user, password="demo1234"):
        self.root = None
        self.data = tempfile.mkdtemp(prefix="lms-walk-")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LMS_DATA_DIR=self.data, QTWEBENGINE_DISABLE_SANDBOX="1",
                   LMS_API_BASE_URL=BASE, LMS_OFFICE_VIEWER_URL=BASE, LMS_PDF_VIEWER_URL=BASE,
                   LMS_SYSTEM_ACCESS_TOKEN="demo12345", QT_LOGGING_RULES="*.debug=false")
        self.log = open(os.path.join(self.data, "app.log"), "w")
        self.process = subprocess.Popen([APP, "--config", CONFIG], env=env, stdout=self.log, stderr=self.log)
        self.root = self.wait(self.find_app, 30, "the app on the accessibility bus")
        # States change without an event (a control scrolled or laid out later): ask each time.
        self.root.set_cache_mask(Atspi.Cache.NONE)
        self.user, self.password = user, password

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        self.log.close()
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

    def controls(self):
        return {obj.path: obj for obj in self.objects() if is_control(obj, obj.getRoleName(), actions(obj))}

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
        if os.environ.get("WALK_SHOTS"):  # a picture of each screen, its last control focused
            subprocess.run(["import", "-window", "root", os.path.join(os.environ["WALK_SHOTS"], screen + ".png")])
        print(f"walk: {screen}: {len(seen)} controls checked", flush=True)
        if os.environ.get("WALK_DUMP"):
            self.dump()

    def check_tab_order(self, screen, controls):
        """Presses Tab until every control has had the keyboard focus (with an open dialog, every
        control in it: the page behind is out of reach until it closes). Qt Quick 6.4 does not
        announce a disabled control as such, so the journey enables what it checks."""
        dialogs = [obj for obj in self.objects() if obj.getRoleName() == "dialog"]
        if dialogs:
            controls = {path: obj for path, obj in controls.items() if any(inside(obj, d) for d in dialogs)}
        # A read-only field need not take the focus: Qt Quick 6.4 announces a disabled field (the
        # e-mail address on the profile) as read-only, not as disabled.
        expected = {path for path, obj in controls.items()
                    if not (obj.getRoleName() in TEXT_ROLES and obj.getState().contains(pyatspi.STATE_READ_ONLY))}
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid),
                        "--name", "Quillbrook LMS", "windowfocus", "--sync"], check=False, stdout=subprocess.DEVNULL)
        reached = set()
        for _ in range(len(controls) + 6):
            if expected <= reached:
                break
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            time.sleep(0.15)
            focused = {obj.path: obj for obj in self.objects() if obj.getState().contains(pyatspi.STATE_FOCUSED)}
            if os.environ.get("WALK_TAB_TRACE"):
                print("    tab:", [(o.getRoleName(), o.name) for o in focused.values()], flush=True)
            reached |= set(focused)
        for path in sorted(expected - reached):
            obj = controls[path]
            faults.append(f'{screen}: {obj.getRoleName()} "{obj.name}" is not reached with Tab')

    def dump(self):
        for obj in self.objects():
            print(f"    {obj.getRoleName()} {obj.name!r} {actions(obj)}", file=sys.stderr)

    def sign_in(self):
        self.find("Login", {"push button"}, 40)
        self.check("sign-in")
        self.type_into("Enter Your Email / Username / Phone", self.user)
        self.type_into("", self.password, {"password text"})
        self.press("Login", {"push button"})


def start_server():
    log = tempfile.NamedTemporaryFile(prefix="lms-walk-server-", suffix=".log")
    server = subprocess.Popen([SERVER], stdout=log, stderr=subprocess.DEVNULL)
    for _ in range(100):
        with open(log.name) as f:
            first = f.readline().strip()
        if first.startswith("http://"):
            return server, first
        time.sleep(0.1)
    raise SystemExit("walk: the demo backend did not start")


def student_journey():
    app = App("student")
    try:
        app.find("Login", {"push button"}, 40)
        app.visit("Forgot Password ?", "forgot password")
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


server, BASE = start_server()
try:
    student_journey()
    landing_journey("devices", "Reset", "devices")
    landing_journey("form", "Preferred name", "form")
finally:
    server.terminate()
for fault in faults:
    print(f"walk: {fault}")
sys.exit(1 if faults else 0)
