#!/usr/bin/python3
"""Chooses Help > Hints in a running korvan-remote over AT-SPI, as a user would from the menu.

Run inside a D-Bus session on an X display with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1."""
import sys
import time

import pyatspi


def find(node, name, role, depth=0):
    if node is None or depth > 40:
        return None
    if node.name == name and node.getRole() == role:
        return node
    for child in node:
        hit = find(child, name, role, depth + 1)
        if hit is not None:
            return hit
    return None


def main():
    end = time.time() + 20
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "korvan-remote":
                hints = find(app, "Hints", pyatspi.ROLE_MENU_ITEM)
                if hints is not None:
                    hints.queryAction().doAction(0)
                    return 0
        time.sleep(0.3)
    print("Help > Hints not found on the accessibility bus")
    return 1


if __name__ == "__main__":
    sys.exit(main())
