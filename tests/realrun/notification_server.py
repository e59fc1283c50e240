#!/usr/bin/python3
# A small notification server for the real runs: it owns org.freedesktop.Notifications on
# the session bus, records every Notify and CloseNotification as one line of JSON in LOG,
# answers GetCapabilities with or without "actions", and invokes an action on demand:
#   dbus-send --session --print-reply --dest=org.freedesktop.Notifications /test \
#     test.NoticeServer.Invoke string:LABEL
# emits ActionInvoked for the newest open notification offering an action labelled LABEL
# and answers with its key ("" when none offers it).
#
#   notification_server.py LOG [--no-actions]
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log, with_actions):
        super().__init__(bus, PATH)
        self.log = log
        self.with_actions = with_actions
        self.open = {}  # id -> [(key, label)]
        self.last_id = 0

    def record(self, entry):
        with open(self.log, "a") as f:
            f.write(json.dumps(entry) + "\n")

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions"] if self.with_actions else ["body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "test", "1", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        nid = int(replaces) if int(replaces) in self.open else self.last_id + 1
        self.last_id = max(self.last_id, nid)
        pairs = [(str(actions[i]), str(actions[i + 1])) for i in range(0, len(actions) - 1, 2)]
        self.open[nid] = pairs if self.with_actions else []
        self.record({"call": "Notify", "id": nid, "replaces": int(replaces), "summary": str(summary),
                     "body": str(body), "actions": [label for _, label in pairs],
                     "urgency": int(hints.get("urgency", 1)),
                     "suppress_sound": bool(hints.get("suppress-sound", False))})
        return nid

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.record({"call": "CloseNotification", "id": int(nid)})
        if int(nid) in self.open:
            del self.open[int(nid)]
            self.NotificationClosed(nid, 3)

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass


class Control(dbus.service.Object):
    def __init__(self, bus, server):
        super().__init__(bus, "/test")
        self.server = server

    @dbus.service.method("test.NoticeServer", in_signature="s", out_signature="s")
    def Invoke(self, label):
        for nid in sorted(self.server.open, reverse=True):
            for key, shown in self.server.open[nid]:
                if shown == label:
                    self.server.record({"call": "Invoke", "id": nid, "label": label})
                    self.server.ActionInvoked(dbus.UInt32(nid), key)
                    return key
        return ""


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, sys.argv[1], "--no-actions" not in sys.argv[2:])
    Control(bus, server)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)  # held while it lives
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name


main()
