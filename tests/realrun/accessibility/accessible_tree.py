#!/usr/bin/python3
"""Dumps a program's accessibility tree from the AT-SPI registry and checks it against a
table of expected rows "role | name | states", met in order, depth first: the controls'
creation order. A state written "!state" must be absent; the name "*" is any name. Prints the dump on a mismatch.

    accessible_tree.py PROGRAM TABLE [WINDOW-TITLE]
"""
import sys
import time

import pyatspi

STATES = {
    "checked": pyatspi.STATE_CHECKED,
    "mixed": pyatspi.STATE_INDETERMINATE,
    "checkable": pyatspi.STATE_CHECKABLE,
    "sensitive": pyatspi.STATE_SENSITIVE,
    "focusable": pyatspi.STATE_FOCUSABLE,
}


def rows(acc, out):
    state = acc.getState()
    held = {name for name, st in STATES.items() if state.contains(st)}
    out.append((acc.getRoleName(), acc.name or "", held))
    if acc.getRoleName() == "combo box":
        return  # its list items are the combo's own
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            rows(child, out)


def application(name):
    for _ in range(50):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and (app.name or "").lower() == name:
                return app
        time.sleep(0.1)
    return None


def window(app, title):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and (child.name or "") == title:
            return child
    return None


def expected_rows(path):
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        role, name, states = (part.strip() for part in line.split("|"))
        yield role, name, [s for s in states.split(",") if s]


def matches(row, want):
    role, name, held = row
    wrole, wname, wstates = want
    if role != wrole or (name != wname and wname != "*"):
        return False
    for s in wstates:
        if s.startswith("!"):
            if s[1:] in held:
                return False
        elif s not in held:
            return False
    return True


def first_mismatch(root, table):
    """The first expected row not met in order, with the dump; None when all are met."""
    dump = []
    rows(root, dump)
    at = 0
    for want in expected_rows(table):
        while at < len(dump) and not matches(dump[at], want):
            at += 1
        if at == len(dump):
            return want, dump
        at += 1
    return None


def main():
    program, table = sys.argv[1], sys.argv[2]
    title = sys.argv[3] if len(sys.argv) > 3 else None
    app = application(program)
    if app is None:
        print("no application %s on the accessibility bus" % program)
        return 1
    # The tree follows the program a moment later on a busy machine: look again a while.
    for attempt in range(50):
        root = window(app, title) if title else app
        mismatch = first_mismatch(root, table) if root is not None else ((title, "", []), [])
        if mismatch is None:
            print("%s: %s matched" % (program, table.rsplit("/", 1)[-1]))
            return 0
        time.sleep(0.2)
    want, dump = mismatch
    print("not found in order: %s | %s | %s" % (want[0], want[1], ",".join(want[2])))
    for role, name, held in dump:
        print("  %s | %s | %s" % (role, name, ",".join(sorted(held))))
    return 1


sys.exit(main())
