#!/usr/bin/python3
"""Finds the editor's named controls over AT-SPI and operates them as assistive technology does.

Run inside a D-Bus session on an X display with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 while
korvan-remote runs. Exit 0 when every control was found and every operation took effect.
"""
import re
import subprocess
import sys
import time

import pyatspi

NAMES = ["FaderA", "InEditA", "MuteA", "InA", "Fader6", "OutEdit6", "Mute6", "Out6",
         "MeterA", "Meter1", "TabRouting", "Panel0", "Panel1", "Panel2",
         "Routing1", "BandName", "HPType", "OpMode", "TabXOver"]
# Labels whose text a reader reads, with the text shown at start ("" where any text will do).
LABELS = {"stBank": "Internal", "stNr": "1", "stPresetName": "", "Ledited": "Edited !",
          "stCurConfig": "", "Panel0": "", "Panel1": "", "Panel2": ""}
CAPTION = "Korvan Remote: Stand Alone Mode"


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


def all_nodes(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for child in node:
        yield from all_nodes(child, depth + 1)


def window_titles():
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    return re.findall(r'^\s*0x[0-9a-f]+ "(.*)": \(', out, re.M)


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
    # Status texts are read as text; the name stays the component name.
    for name, shown in LABELS.items():
        try:
            text = text_of(controls[name])
        except (KeyError, NotImplementedError) as e:
            failures.append("%s has no text (%s)" % (name, e))
            continue
        if shown and text.strip() != shown:
            failures.append("%s reads %r" % (name, text))
    # A combo box is found by its name; its item is its text.
    if text_of(controls["OpMode"]) not in ("Mono", "LMH LMH", "LL MM HH", "LH LH LH"):
        failures.append("OpMode reads %r" % text_of(controls["OpMode"]))
    # The page tabs are a page tab list whose tabs switch pages by their action.
    nodes = list(all_nodes(app))
    tabs = [n for n in nodes if n.getRole() == pyatspi.ROLE_PAGE_TAB and n.name == "X-Over"]
    if not tabs or tabs[0].parent.getRole() != pyatspi.ROLE_PAGE_TAB_LIST:
        failures.append("no page tab X-Over in a page tab list")
    else:
        tabs[0].queryAction().doAction(0)
        page = controls["TabXOver"]
        if not wait_for(lambda: page.getState().contains(pyatspi.STATE_SHOWING)):
            failures.append("pressing the X-Over tab did not show its page")
    # The bank menus' grids: 60 items each, four menus.
    grids = [n for n in nodes if n.getRole() == pyatspi.ROLE_LIST and n.parent is not None
             and n.parent.getRole() == pyatspi.ROLE_POPUP_MENU]
    items = [i for g in grids for i in g if re.match(r"^[1-6]?[0-9]( : .*)?$", i.name or "")]
    if len(items) != 240:
        failures.append("%d preset items in the menus, not 240" % len(items))
    # The desktop title is the caption itself.
    titles = window_titles()
    if CAPTION not in titles:
        failures.append("no window titled %r: %r" % (CAPTION, [t for t in titles if "Korvan" in t]))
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
