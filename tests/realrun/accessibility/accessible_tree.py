#!/usr/bin/python3
"""Dumps a program's accessibility tree from the AT-SPI registry and checks it against a
table of expected rows "role | name | states", met in order, depth first: the controls'
creation order. A state written "!state" must be absent; the name "*" is any name. Prints the dump on a mismatch.

    accessible_tree.py PROGRAM TABLE [WINDOW-TITLE]
    accessible_tree.py PROGRAM --explained WINDOW-TITLE
    accessible_tree.py PROGRAM --tooltip TEXT

--explained: every control of the window's dialog surface has a name and a description,
and no two share a name. --tooltip: a tooltip reading TEXT is up (the pointer is on a control).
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


def explained_faults(root):
    """Each control under the window's dialog surface without a name or a description, and
    each name two controls share; the menu bar, outside the surface, is left out."""
    faults, names = [], {}

    def walk(acc, inside):
        role = acc.getRoleName()
        if role == "panel":
            inside = True
        elif inside:
            name, description = acc.name or "", acc.description or ""
            control = "%s %r" % (role, name)
            if not name:
                faults.append("%s: no name" % control)
            if not description:
                faults.append("%s: no description" % control)
            if name and name in names:
                faults.append("%s: the name of another %s too" % (control, names[name]))
            names.setdefault(name, role)
            if role == "combo box":
                return
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                walk(child, inside)

    walk(root, False)
    if not names:
        faults.append("no controls in the window")
    return faults


def check_explained(app, title):
    faults = ["no window %s" % title]
    for attempt in range(25):
        root = window(app, title)
        if root is not None:
            faults = explained_faults(root)
            if not faults:
                print("%s: every control of %s is named and described" % (app.name, title))
                return 0
        time.sleep(0.2)
    print("%s, window %s:" % (app.name, title))
    for fault in faults:
        print("  " + fault)
    return 1


def tooltip_up(app, text):
    for attempt in range(40):
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.getRoleName() == "tool tip" and (child.name or "") == text:
                print("%s: the tooltip %r is up" % (app.name, text))
                return 0
        time.sleep(0.1)
    shown = [(c.getRoleName(), c.name) for c in (app.getChildAtIndex(i) for i in range(app.childCount)) if c]
    print("no tooltip %r; the windows: %s" % (text, shown))
    return 1


def main():
    program, table = sys.argv[1], sys.argv[2]
    if table in ("--explained", "--tooltip"):
        app = application(program)
        if app is None:
            print("no application %s on the accessibility bus" % program)
            return 1
        return check_explained(app, sys.argv[3]) if table == "--explained" else tooltip_up(app, sys.argv[3])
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
