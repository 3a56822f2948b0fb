"""Runs the game on the current X display (Xvfb) and writes the icon its window shows,
the window's _NET_WM_ICON property as task bars read it, to a PNG:
    python3 x_icon.py ICON.png -- COMMAND...
Every top-level window created is watched for its property changes through Xlib (ctypes,
no extra package), so an icon set before or after the window is mapped is seen. It
waits on X events, not on the clock. Exits with the command's status, or 3 when no
window of the game's showed an icon."""
import ctypes
import select
import struct
import subprocess
import sys
import zlib

from x_lib import SUBSTRUCTURE_NOTIFY_MASK, PROPERTY_CHANGE_MASK, CREATE_NOTIFY, PROPERTY_NOTIFY, open_xlib


class XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class XPropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("atom", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xcreatewindow", XCreateWindowEvent), ("xproperty", XPropertyEvent),
                ("pad", ctypes.c_long * 24)]


def icon_of(x, display, window, atom):
    """The first picture of the window's _NET_WM_ICON as (width, height, ARGB values), or None."""
    kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x.XGetWindowProperty(display, window, atom, 0, 1 << 24, 0, 0, ctypes.byref(kind), ctypes.byref(format_),
                            ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
        return None
    try:
        if format_.value != 32 or count.value < 2:
            return None
        # Xlib hands 32-bit items over as C longs.
        values = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong * count.value)).contents
        width, height = values[0], values[1]
        if count.value < 2 + width * height:
            return None
        return width, height, [values[2 + i] & 0xFFFFFFFF for i in range(width * height)]
    finally:
        x.XFree(data)


def write_png(path, width, height, argb):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for v in argb[y * width:(y + 1) * width]:
            raw += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    command = sys.argv[sys.argv.index("--") + 1:]
    x = open_xlib()
    display = x.XOpenDisplay(None)
    if not display:
        print("x_window: no X display", file=sys.stderr)  # the words xvfb.bash retries on
        return 3
    atom = x.XInternAtom(display, b"_NET_WM_ICON", 0)
    # Listen before the game starts, so its window's creation cannot be missed.
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XFlush(display)
    game = subprocess.Popen(command)
    icon = None
    event = XEvent()
    while icon is None and game.poll() is None:
        select.select([x.XConnectionNumber(display)], [], [], 0.5)
        while icon is None and x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == CREATE_NOTIFY:
                window = event.xcreatewindow.window
                x.XSelectInput(display, window, PROPERTY_CHANGE_MASK)
                x.XSync(display, 0)
                icon = icon_of(x, display, window, atom)  # set before we listened
            elif event.type == PROPERTY_NOTIFY and event.xproperty.atom == atom:
                icon = icon_of(x, display, event.xproperty.window, atom)
    status = game.wait()
    if icon is None:
        print("x_icon: no window of the game showed an icon", file=sys.stderr)
        return status or 3
    write_png(out, *icon)
    return status


if __name__ == "__main__":
    sys.exit(main())
