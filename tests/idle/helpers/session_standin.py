#!/usr/bin/python3
"""Stand-ins for a desktop session's idle services on a private bus, driven by files:

  session_standin.py STATE_DIR SERVICE,...

STATE_DIR/activity   its modification time is the user's last input (touch it for input)
STATE_DIR/inhibited  present: a program inhibits idle (GNOME's session manager, Plasma's power
                     management inhibitors)
STATE_DIR/locked     present: the desktop's locker is active (GNOME's and the freedesktop screen
                     saver interfaces)
STATE_DIR/lockedhint present: logind's LockedHint of the session

SERVICE is one of gnome (idle monitor, session manager, GNOME screen saver), kde (freedesktop
screen saver, power management inhibitors), logind. Writes STATE_DIR/ready once every name is
owned and appends each call to STATE_DIR/calls.
"""
import os
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

STATE = sys.argv[1]
SERVICES = sys.argv[2].split(",")
STARTED = time.time()


def path(name):
    return os.path.join(STATE, name)


def present(name):
    return os.path.exists(path(name))


def idle_ms():
    try:
        last = os.stat(path("activity")).st_mtime
    except FileNotFoundError:
        last = STARTED
    return max(0, int((time.time() - last) * 1000))


def note(call):
    with open(path("calls"), "a") as f:
        f.write(call + "\n")


class MutterIdle(dbus.service.Object):
    @dbus.service.method("org.gnome.Mutter.IdleMonitor", out_signature="t")
    def GetIdletime(self):
        note("GetIdletime")
        return dbus.UInt64(idle_ms())


class GnomeSession(dbus.service.Object):
    @dbus.service.method("org.gnome.SessionManager", in_signature="u", out_signature="b")
    def IsInhibited(self, flags):
        note("IsInhibited %d" % flags)
        return dbus.Boolean(bool(flags & 8) and present("inhibited"))


class GnomeScreenSaver(dbus.service.Object):
    @dbus.service.method("org.gnome.ScreenSaver", out_signature="b")
    def GetActive(self):
        note("GnomeGetActive")
        return dbus.Boolean(present("locked"))


class FreedesktopScreenSaver(dbus.service.Object):
    @dbus.service.method("org.freedesktop.ScreenSaver", out_signature="u")
    def GetSessionIdleTime(self):
        note("GetSessionIdleTime")
        return dbus.UInt32(idle_ms())

    @dbus.service.method("org.freedesktop.ScreenSaver", out_signature="b")
    def GetActive(self):
        note("GetActive")
        return dbus.Boolean(present("locked"))


class PowerInhibit(dbus.service.Object):
    @dbus.service.method("org.freedesktop.PowerManagement.Inhibit", out_signature="b")
    def HasInhibit(self):
        note("HasInhibit")
        return dbus.Boolean(present("inhibited"))


class LogindSession(dbus.service.Object):
    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        note("Get %s %s" % (interface, name))
        if interface == "org.freedesktop.login1.Session" and name == "LockedHint":
            return dbus.Boolean(present("lockedhint"), variant_level=1)
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.UnknownProperty")


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = []

    def own(name, cls, obj_path):
        keep.append(dbus.service.BusName(name, bus, do_not_queue=True))
        keep.append(cls(bus, obj_path))

    for service in SERVICES:
        if service == "gnome":
            own("org.gnome.Mutter.IdleMonitor", MutterIdle, "/org/gnome/Mutter/IdleMonitor/Core")
            own("org.gnome.SessionManager", GnomeSession, "/org/gnome/SessionManager")
            own("org.gnome.ScreenSaver", GnomeScreenSaver, "/org/gnome/ScreenSaver")
        elif service == "kde":
            own("org.freedesktop.ScreenSaver", FreedesktopScreenSaver, "/org/freedesktop/ScreenSaver")
            own("org.freedesktop.PowerManagement.Inhibit", PowerInhibit, "/org/freedesktop/PowerManagement/Inhibit")
        elif service == "logind":
            own("org.freedesktop.login1", LogindSession, "/org/freedesktop/login1/session/auto")
        else:
            sys.exit("unknown service " + service)
    with open(path("ready"), "w") as f:
        f.write("ready\n")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
