#!/usr/bin/env python3
"""Small X helpers for the real-window tests, through the X library itself (ctypes).

  xprobe.py colours [WINDOW]   prints how many distinct colours a 64 x 64 sample grid of the
                               window (default: the root window) shows
  xprobe.py host W H           makes and maps a plain black window of W x H, prints its id, and
                               keeps it until standard input closes; then prints the number of
                               distinct colours seen in it and destroys it
"""
import ctypes
import sys
import time

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XDestroyImage = None


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("cls", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(XWindowAttributes)]

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def colours(display, window):
    attrs = XWindowAttributes()
    if not x.XGetWindowAttributes(display, window, ctypes.byref(attrs)):
        return -1
    img = x.XGetImage(display, window, 0, 0, attrs.width, attrs.height, ALL_PLANES, ZPIXMAP)
    if not img:
        return -1
    im = XImage.from_address(img)
    if im.bits_per_pixel != 32:
        return -1
    seen = set()
    for gy in range(64):
        y = gy * im.height // 64
        for gx in range(64):
            px = gx * im.width // 64
            off = y * im.bytes_per_line + px * 4
            seen.add(ctypes.c_uint32.from_address(im.data + off).value & 0xFFFFFF)
    return len(seen)


def main():
    display = x.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 1
    if sys.argv[1] == "colours":
        window = int(sys.argv[2], 0) if len(sys.argv) > 2 else x.XDefaultRootWindow(display)
        print(colours(display, window))
        return 0
    if sys.argv[1] == "host":
        w, h = int(sys.argv[2]), int(sys.argv[3])
        window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 10, 10, w, h, 0, 0, 0)
        x.XMapWindow(display, window)
        x.XSync(display, 0)
        print(window, flush=True)
        sys.stdin.read()
        print(colours(display, window), flush=True)
        x.XDestroyWindow(display, window)
        x.XSync(display, 0)
        time.sleep(0.2)
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
