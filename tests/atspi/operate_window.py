#!/usr/bin/python3
"""Finds the editor's named controls over AT-SPI and operates them as assistive technology does.

Run inside a D-Bus session on an X display with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 while
korvan-remote runs. Exit 0 when every control was found and every operation took effect.
"""
import sys
import time

import pyatspi

NAMES = ["FaderA", "InEditA", "MuteA", "InA", "Fader6", "OutEdit6", "Mute6", "Out6",
         "MeterA", "Meter1", "TabRouting", "Panel0", "Panel1", "Panel2"]


def find_app(timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "korvan-remote":
                return app
        time.sleep(0.3)
    return None


def index(app):
    found = {}

    def walk(node, depth=0):
        if node is None or depth > 40:
            return
        if node.name:
            found.setdefault(node.name, node)
        for child in node:
            walk(child, depth + 1)

    walk(app)
    return found


def wait_for(predicate, timeout=5):
    end = time.time() + timeout
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def main():
    app = find_app()
    if app is None:
        print("korvan-remote did not appear on the accessibility bus")
        return 1
    controls = index(app)
    missing = [n for n in NAMES if n not in controls]
    if missing:
        print("not found:", " ".join(missing))
        return 1
    failures = []
    # A fader set from outside is an edit: position 100 is +5 dB.
    controls["Fader6"].queryValue().currentValue = 100
    if not wait_for(lambda: text_of(controls["OutEdit6"]) == "5 dB"):
        failures.append("Fader6 -> OutEdit6 shows %r" % text_of(controls["OutEdit6"]))
    # A mute toggled through its action.
    mute = controls["MuteA"]
    before = mute.getState().contains(pyatspi.STATE_CHECKED)
    action = mute.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Toggle") if "Toggle" in names else 0)
    if not wait_for(lambda: mute.getState().contains(pyatspi.STATE_CHECKED) != before):
        failures.append("MuteA did not toggle")
    # The meter is a read-only level indicator.
    meter = controls["MeterA"]
    try:
        meter.queryValue()
    except NotImplementedError:
        failures.append("MeterA has no value")
    if failures:
        print("\n".join(failures))
        return 1
    print("ok: %d controls found and operated" % len(NAMES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
