"""Runs the game on the current X display (Xvfb) and gives its window another
size the moment it is mapped, as a player dragging the window's corner would:
    python3 x_window.py WIDTH HEIGHT [X Y] -- COMMAND...
(its top left corner to X, Y: 0, 0 unless given).
The game's window is resizable and Xvfb runs no window manager, so the resize
comes from here, through Xlib (ctypes, no extra package). It waits on X events
(the window being mapped), not on the clock. Exits with the command's status,
or 3 when the window never showed."""
import ctypes
import select
import subprocess
import sys

from x_lib import SUBSTRUCTURE_NOTIFY_MASK, MAP_NOTIFY, open_xlib


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


def name_of(x, display, window):
    name = ctypes.c_char_p()
    if not x.XFetchName(display, window, ctypes.byref(name)) or not name.value:
        return ""
    return name.value.decode("utf-8", "replace")


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    dash = sys.argv.index("--")
    left, top = (int(sys.argv[3]), int(sys.argv[4])) if dash == 5 else (0, 0)
    command = sys.argv[dash + 1:]
    x = open_xlib()
    display = x.XOpenDisplay(None)
    if not display:
        print("x_window: no X display", file=sys.stderr)
        return 3
    # Listen before the game starts, so its window's mapping cannot be missed.
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XFlush(display)
    game = subprocess.Popen(command)
    resized = False
    event = XEvent()
    while not resized and game.poll() is None:
        # Wake on X traffic, or now and then to see whether the game has ended without a window.
        select.select([x.XConnectionNumber(display)], [], [], 0.5)
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == MAP_NOTIFY and name_of(x, display, event.xmap.window) == "Bobbin":
                x.XMoveResizeWindow(display, event.xmap.window, left, top, width, height)
                x.XSync(display, 0)
                resized = True
    status = game.wait()
    if not resized:
        print("x_window: the game's window never showed", file=sys.stderr)
        return status or 3
    return status


if __name__ == "__main__":
    sys.exit(main())
