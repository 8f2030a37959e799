#!/usr/bin/python3
"""Reads the desktop's accessibility tree over AT-SPI, as a screen reader does.

  atspi_probe.py enable
      turns the desktop's accessibility on (what a screen reader does when it starts)
  atspi_probe.py heading NAME
  atspi_probe.py field NAME
      waits for a heading, or a text field, of that name in any application; exits 0 when it
      was found, otherwise prints the tree and exits 1
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

TIMEOUT_S = 30


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def walk(node, depth=0):
    """Every object below node with its depth; objects that went away are left out."""
    try:
        yield depth, node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                yield from walk(child, depth + 1)
    except GLib.Error:
        return


def find(role, name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        for _, node in walk(app):
            try:
                if node.get_role_name() in role and node.get_name() == name:
                    return node
            except GLib.Error:
                pass
    return None


def wait_for(role, name):
    deadline = time.monotonic() + TIMEOUT_S
    while time.monotonic() < deadline:
        node = find(role, name)
        if node is not None:
            return node
        time.sleep(0.5)
    return None


def dump():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        for depth, node in walk(app):
            try:
                print("  " * depth + node.get_role_name() + ": " + repr(node.get_name()))
            except GLib.Error:
                pass


def main():
    if sys.argv[1:] == ["enable"]:
        enable()
        return 0
    roles = {"heading": ("heading",), "field": ("entry", "text")}[sys.argv[1]]
    if wait_for(roles, sys.argv[2]) is not None:
        return 0
    dump()
    return 1


if __name__ == "__main__":
    sys.exit(main())
