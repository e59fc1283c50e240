#!/usr/bin/python3
"""A stand-in for the desktop's screen saver service (org.freedesktop.ScreenSaver) on the
session bus: each SimulateUserActivity is a line "MS activity" of LOG, after "MS ready".

    screen_saver.py LOG
"""
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.ScreenSaver"


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.log = log

    @dbus.service.method(NAME, in_signature="", out_signature="")
    def SimulateUserActivity(self):
        self.note("activity")

    def note(self, what):
        self.log.write("%d %s\n" % (int(time.time() * 1000), what))
        self.log.flush()


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    saver = ScreenSaver(bus, open(sys.argv[1], "a"))
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    saver.note("ready")
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
