#!/usr/bin/env python3
"""What a screen reader meets in the demo window, asked through AT-SPI as a screen reader asks.

atspi_ribbon.sh runs this inside a private X server and session bus. It starts the demo
($QUORVEL) on the xcb platform with Qt's accessibility on, moves through the ribbon with real
key presses and acts through the accessibility interfaces, and checks what is announced:

- Tab into the ribbon: the focus lands on the first item and stays there;
- an item's key binding: its key tip, the key-tip path, its shortcut, as separate parts;
- a button a click toggles: a check box with the checked state and a toggle action, and its
  checked-state events;
- another tab: the new tab is selected and the old one told as no longer selected;
- a collapsed chunk's popup: a grouping of the chunk's items with names and roles, the focus
  moving among them with the keys, and back on the chunk when Escape closes it.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

TIMEOUT = 10  # seconds for anything to happen; a pass takes a small part of that
START_TIMEOUT = 30  # seconds for the demo to start, on a busy machine
SETTLE = 0.3  # seconds to wait for events that must not come

KEY_TAB, KEY_RETURN, KEY_ESCAPE, KEY_RIGHT = 0xFF09, 0xFF0D, 0xFF1B, 0xFF53


class Failure(Exception):
    pass


class Demo:
    """One run of the demo, with the events it sends as (type, role, name, detail1, source)."""

    def __init__(self, *args):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([os.environ["QUORVEL"], *args], env=env)
        self.events = []
        self.app = wait_until(self.find_app, "the demo on the accessibility bus", timeout=START_TIMEOUT)
        # Every question goes to the demo: a cached answer would hide a change told before the
        # cache heard of the object.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.frame = wait_until(lambda: self.find_window("VeskRibbon Quorvel"), "the demo's window", timeout=START_TIMEOUT)
        try:
            wait_until(lambda: has_state(self.frame, pyatspi.STATE_ACTIVE), "the demo's window active")
        except Failure:
            self.close()
            raise
        self.ribbon = find(self.frame, "panel", "Ribbon")

    def find_app(self):
        if self.process.poll() is not None:
            raise Failure(f"the demo exited with status {self.process.returncode}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def find_window(self, name):
        for window in self.app:
            if window is not None and window.name == name:
                return window
        return None

    def heard(self, event):
        if event.host_application != self.app:
            return
        try:
            role, name = event.source.getRoleName(), event.source.name
        except Exception:  # gone by now
            role, name = "?", "?"
        self.events.append((event.type, role, name, event.detail1, event.source))

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    # What the demo told of.

    def focused(self):
        """The (role, name) of every focus event so far, in order."""
        return [(role, name) for kind, role, name, _, _ in self.events if kind == "focus:"]

    def last_focus(self):
        focus = [(role, name, source) for kind, role, name, _, source in self.events if kind == "focus:"]
        return focus[-1] if focus else (None, None, None)

    def wait_focus(self, role, name, what):
        wait_until(lambda: self.last_focus()[:2] == (role, name), what, self)
        return self.last_focus()[2]

    def settle(self):
        """Lets what the demo still sends arrive: a round trip, then a short wait."""
        self.ribbon.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pump(SETTLE)

    def history(self):
        return "\n".join(f"  {kind} {role} '{name}' {detail}" for kind, role, name, detail, _ in self.events[-30:])


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_until(condition, what, demo=None, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        pump(0)
        result = condition()
        if result:
            return result
        if time.monotonic() >= end:
            events = f"\nthe last events:\n{demo.history()}" if demo else ""
            raise Failure(f"no {what} within {timeout} s{events}")
        time.sleep(0.02)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def has_state(accessible, state):
    return accessible.getState().contains(state)


def find(root, role, name):
    """The first descendant of root (breadth first) with that role and name."""
    level = [root]
    while level:
        following = []
        for node in level:
            for child in node:
                if child is None:
                    continue
                if child.getRoleName() == role and child.name == name:
                    return child
                following.append(child)
        level = following
    raise Failure(f"no {role} '{name}' under {root.getRoleName()} '{root.name}'")


def actions(accessible):
    action = accessible.queryAction()
    return {action.getName(i): action.getKeyBinding(i) for i in range(action.nActions)}


def do_action(accessible, name):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        raise Failure(f"'{accessible.name}' has no action {name}: {names}")
    action.doAction(names.index(name))


def inside(accessible, ancestor):
    while accessible is not None:
        if accessible == ancestor:
            return True
        accessible = accessible.parent
    return False


def check(condition, message):
    if not condition:
        raise Failure(message)


def ok(message):
    print(f"ok: {message}", flush=True)


# ---------------------------------------------------------------------------
# The wide window
# ---------------------------------------------------------------------------


def tab_into_the_ribbon(demo):
    """From the edit box on, Tab goes round the window's controls and into the ribbon."""
    find(demo.frame, "text", "").queryComponent().grabFocus()
    demo.wait_focus("text", "", "focus on the edit box")
    for _ in range(40):
        start = len(demo.events)
        key(KEY_TAB)
        wait_until(lambda: any(e[0] == "focus:" for e in demo.events[start:]), "focus event after Tab", demo)
        demo.settle()
        if any(e[0] == "focus:" and inside(e[4], demo.ribbon) for e in demo.events[start:]):
            break
    else:
        raise Failure(f"Tab never reached the ribbon\n{demo.history()}")
    role, name, source = demo.last_focus()
    check((role, name) == ("push button", "Paste"),
          f"Tab into the ribbon ends with the focus on {role} '{name}', not on Paste\n{demo.history()}")
    check(has_state(source, pyatspi.STATE_FOCUSED), "Paste, announced, is not focused")
    ok("Tab into the ribbon announces Paste, and the focus stays on it")

    key(KEY_RIGHT)
    demo.wait_focus("check box", "Format Painter", "focus on Format Painter after Right")
    demo.settle()
    check(demo.last_focus()[:2] == ("check box", "Format Painter"), f"the focus left Format Painter\n{demo.history()}")
    ok("Right moves the focus to Format Painter")


def key_bindings(demo):
    cases = [
        (("push button", "Paste"), "Press", "V;Alt:H:V;Ctrl+V"),
        (("check box", "Format Painter"), "Toggle", "FP;Alt:H:F:P;Ctrl+Shift+C"),
        (("page tab", "Home"), "Press", "H;Alt:H;"),
        (("push button", "Font Dialog"), "Press", "FN;Alt:H:F:N;"),
    ]
    for (role, name), action, expected in cases:
        found = actions(find(demo.ribbon, role, name))
        check(found.get(action) == expected,
              f"{role} '{name}': key binding of {action} is {found.get(action)!r}, not {expected!r} ({found})")
    ok("key bindings come as key tip; key-tip path; shortcut")


def toggling_button(demo):
    bold = find(demo.ribbon, "check box", "Bold")
    check(not has_state(bold, pyatspi.STATE_CHECKED), "Bold is checked at the start")
    check("Toggle" in actions(bold), f"Bold has no Toggle action: {actions(bold)}")
    for checked in (1, 0):
        count = len(demo.events)
        do_action(bold, "Toggle")
        wait_until(lambda: ("object:state-changed:checked", "check box", "Bold", checked)
                   in [e[:4] for e in demo.events[count:]], f"checked={checked} event from Bold", demo)
        check(has_state(bold, pyatspi.STATE_CHECKED) == bool(checked), f"Bold's checked state is not {checked}")
    ok("Bold is a check box whose Toggle checks and unchecks it, with checked-state events")


def tab_change(demo):
    home, view = find(demo.ribbon, "page tab", "Home"), find(demo.ribbon, "page tab", "View")
    count = len(demo.events)
    do_action(view, "Press")
    for name, selected in (("View", 1), ("Home", 0)):
        wait_until(lambda: ("object:state-changed:selected", "page tab", name, selected)
                   in [e[:4] for e in demo.events[count:]], f"selected={selected} event from the {name} tab", demo)
    check(has_state(view, pyatspi.STATE_SELECTED) and not has_state(home, pyatspi.STATE_SELECTED),
          "after the change View is not selected, or Home still is")
    ok("a tab change selects View and tells that Home is no longer selected")


# ---------------------------------------------------------------------------
# The narrow window
# ---------------------------------------------------------------------------


def collapsed_chunk_popup(demo):
    font = find(demo.ribbon, "panel", "Font")
    check(has_state(font, pyatspi.STATE_COLLAPSED), "the Font chunk is not collapsed in the narrow window")
    # The window gives the ribbon the focus as it opens; Right goes from item to item to Font.
    for _ in range(20):
        before = len(demo.focused())
        key(KEY_RIGHT)
        wait_until(lambda: len(demo.focused()) > before, "focus event after Right", demo)
        if demo.last_focus()[:2] == ("panel", "Font"):
            break
    else:
        raise Failure(f"Right never reached the Font chunk\n{demo.history()}")
    key(KEY_RETURN)
    bold = demo.wait_focus("check box", "Bold", "focus on Bold in the open popup")
    popup = bold.parent
    check(popup.getRoleName() == "panel" and popup.name == "Font", f"Bold's parent is {popup.getRoleName()} '{popup.name}'")
    check(popup.parent == demo.app and popup != demo.frame, "the popup is not a window of its own")
    items = [(c.getRoleName(), c.name) for c in popup]
    for expected in [("check box", "Bold"), ("check box", "Italic"), ("push button", "Underline"),
                     ("push button", "Font Dialog")]:
        check(expected in items, f"the popup lacks {expected}: {items}")
    check(has_state(bold, pyatspi.STATE_SHOWING), "Bold in the popup is not showing")
    ok(f"the popup of the collapsed Font chunk shows its {len(items)} items, named and with roles")

    key(KEY_RIGHT)
    italic = demo.wait_focus("check box", "Italic", "focus on Italic after Right in the popup")
    check(has_state(italic, pyatspi.STATE_FOCUSED), "Italic, announced, is not focused")
    ok("Right in the popup moves the focus to Italic")

    key(KEY_ESCAPE)
    demo.wait_focus("panel", "Font", "focus back on the Font chunk after Escape")
    wait_until(lambda: demo.find_window("Font") is None, "popup gone after Escape", demo)
    ok("Escape closes the popup and the focus is back on the Font chunk")


def main():
    if "QUORVEL" not in os.environ:
        print("QUORVEL must name the demo program", file=sys.stderr)
        return 2
    started = time.monotonic()
    failures = []
    kinds = ["focus:", "object:state-changed:focused", "object:state-changed:checked", "object:state-changed:selected"]

    def run(args, steps):
        # Each step checks one thing; one that fails does not stop the others.
        # A start that never gets the window active is tried once more: that is the X server's
        # focus on a busy machine, not what is checked here.
        for attempt in (1, 2):
            try:
                demo = Demo(*args)
                break
            except Failure as failure:
                if attempt == 2 or "active" not in str(failure):
                    failures.append(f"the demo {' '.join(args)}: {failure}")
                    return
                print(f"the demo {' '.join(args)}: {failure}; starting it again", file=sys.stderr, flush=True)
        for kind in kinds:
            pyatspi.Registry.registerEventListener(demo.heard, kind)
        try:
            demo.settle()
            for step in steps:
                try:
                    step(demo)
                except Failure as failure:
                    print(f"FAIL ({step.__name__}): {failure}", file=sys.stderr, flush=True)
                    failures.append(step.__name__)
        finally:
            for kind in kinds:
                pyatspi.Registry.deregisterEventListener(demo.heard, kind)
            demo.close()

    run([], [tab_into_the_ribbon, key_bindings, toggling_button, tab_change])
    run(["--width", "300"], [collapsed_chunk_popup])
    if failures:
        print(f"FAILED: {', '.join(failures)}", file=sys.stderr)
        return 1
    print(f"all checks passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
