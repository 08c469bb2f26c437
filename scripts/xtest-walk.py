#!/usr/bin/env python3
"""Walks an input script through a real client window with XTest, as a person with a mouse.

Usage, on a display (or inside xvfb-run) where the client's window is opening or open:

    scripts/xtest-walk.py [--title Kelvoran] [--pace 1.5] [--shots DIR] [--close-after S] SCRIPT

SCRIPT uses the client's input-script lines (see the README): each `at FRAME ...` line is played
FRAME / 30 * PACE seconds after the window appears (PACE above 1 leaves a loaded machine more
time).  `tap` is a left click, `drag` a press, STEPS pointer moves a frame apart and a release,
`type` and `key` are key presses (`\\n` is Return), `screenshot FILE.png` grabs the window into
DIR, and `accel` presses F9, the window's one shake sample.  One line of the walker's own,
`at FRAME tapmoving X1 Y1 X2 Y2`, taps whatever moves inside that box as soon as it lies wholly
inside (a drifting target, whose place depends on how long the run took and whose speed on the
client's frame rate; nothing else in the box may move); written as the comment `# xtest: at FRAME ...`, a line of the walker's
own replaces the script's lines of that frame in the window and is skipped by the client;
`wait SECONDS`, also the walker's own, leaves the window that much more time.  The lines after a
`wait` or a `tapmoving` keep their spacing from its end.
Coordinates are design points from the lower left, mapped onto the window as the client
letterboxes its 640 x 960 design area.
After the last line (and CLOSE_AFTER more seconds) the window gets the window manager's close
request.  Needs libX11 and libXtst only.  Example:

    xvfb-run -a -s "-noreset -screen 0 1280x1280x24" sh -c \\
      './run.sh --account-server http://127.0.0.1:8190/relay-kv-master & c=$!;
       scripts/xtest-walk.py --shots /tmp/shots tests/data/arena/arena.script; wait $c'
"""
import argparse
import ctypes
import ctypes.util
import os
import struct
import sys
import time
import zlib

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Window = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(Window)]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", Window), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):  # the leading fields only; the image is read, never changed
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]

DESIGN_W, DESIGN_H = 640.0, 960.0
IS_VIEWABLE = 2
CLIENT_MESSAGE = 33


class Walker:
    def __init__(self, title, pace, shots):
        self.d = x11.XOpenDisplay(None)
        if not self.d:
            sys.exit("xtest-walk: no X display (set DISPLAY or run under xvfb-run)")
        self.root = x11.XDefaultRootWindow(self.d)
        self.title = title.encode()
        self.pace = pace
        self.shots = shots
        self.win = 0

    def find(self, parent):
        root, par = Window(), Window()
        kids = ctypes.POINTER(Window)()
        n = ctypes.c_uint()
        if not x11.XQueryTree(self.d, parent, ctypes.byref(root), ctypes.byref(par), ctypes.byref(kids),
                              ctypes.byref(n)):
            return 0
        found = 0
        for i in range(n.value):
            w = kids[i]
            name = ctypes.c_char_p()
            if x11.XFetchName(self.d, w, ctypes.byref(name)) and name.value is not None:
                hit = name.value == self.title
                x11.XFree(name)
                if hit and self.attributes(w).map_state == IS_VIEWABLE:
                    found = w
                    break
            found = self.find(w)
            if found:
                break
        if kids:
            x11.XFree(kids)
        return found

    def attributes(self, w):
        a = XWindowAttributes()
        x11.XGetWindowAttributes(self.d, w, ctypes.byref(a))
        return a

    def wait_for_window(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.win = self.find(self.root)
            if self.win:
                return
            time.sleep(0.2)
        sys.exit("xtest-walk: no viewable window titled %r within %d s" % (self.title.decode(), seconds))

    def to_window(self, x, y):
        a = self.attributes(self.win)
        scale = min(a.width / DESIGN_W, a.height / DESIGN_H)
        px = (a.width - DESIGN_W * scale) / 2 + x * scale
        py = a.height - ((a.height - DESIGN_H * scale) / 2 + y * scale)
        return int(round(px)), int(round(py))

    def to_root(self, x, y):
        px, py = self.to_window(x, y)
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), Window()
        x11.XTranslateCoordinates(self.d, self.win, self.root, px, py,
                                  ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(child))
        return rx.value, ry.value

    def move(self, x, y):
        rx, ry = self.to_root(x, y)
        xtst.XTestFakeMotionEvent(self.d, -1, rx, ry, 0)
        x11.XFlush(self.d)

    def button(self, down):
        xtst.XTestFakeButtonEvent(self.d, 1, 1 if down else 0, 0)
        x11.XFlush(self.d)

    def tap(self, x, y):
        self.move(x, y)
        time.sleep(0.02)
        self.button(True)
        time.sleep(0.05)
        self.button(False)

    def drag(self, x1, y1, x2, y2, steps):
        self.move(x1, y1)
        self.button(True)
        for i in range(1, steps + 1):
            time.sleep(self.pace / 30.0)
            self.move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)
        time.sleep(self.pace / 30.0)
        self.button(False)

    def key(self, name):
        code = x11.XKeysymToKeycode(self.d, x11.XStringToKeysym(name.encode()))
        if code == 0:
            sys.exit("xtest-walk: no key for %r" % name)
        xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        x11.XFlush(self.d)
        time.sleep(0.02)
        xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        x11.XFlush(self.d)
        time.sleep(0.03)

    def type(self, text):
        i = 0
        while i < len(text):
            if text.startswith("\\n", i):
                self.key("Return")
                i += 2
                continue
            c = text[i]
            self.key(c if c.isalnum() else {" ": "space", ".": "period", "-": "minus", "_": "underscore",
                                             "@": "at"}.get(c, c))
            i += 1

    def grab(self):
        """The window's pixels: width, height, bytes a row and the rows (4 bytes a pixel, BGRX)."""
        a = self.attributes(self.win)
        x11.XSync(self.d, 0)
        p = x11.XGetImage(self.d, self.win, 0, 0, a.width, a.height, 0xFFFFFFFF, 2)  # ZPixmap
        if not p:
            sys.exit("xtest-walk: could not read the window")
        img = XImage.from_address(p)
        if img.bits_per_pixel != 32:
            sys.exit("xtest-walk: %d bits a pixel is not read" % img.bits_per_pixel)
        width, height, stride = img.width, img.height, img.bytes_per_line
        raw = ctypes.string_at(img.data, stride * height)
        x11.XFree(img.data)
        x11.XFree(p)
        return width, height, stride, raw

    def changed(self, before, after, box, stride, height):
        """The window pixels that changed between two grabs inside `box` (window pixels x1, y1,
        x2, y2), every second pixel of every second row."""
        ax, ay, bx, by = box
        points = []
        for y in range(max(0, min(ay, by)), min(height, max(ay, by)), 2):
            row = y * stride
            for x in range(max(0, min(ax, bx)), max(ax, bx), 2):
                i = row + 4 * x
                if abs(before[i] - after[i]) + abs(before[i + 1] - after[i + 1]) + abs(before[i + 2] - after[i + 2]) > 60:
                    points.append((x, y))
        return points

    def tap_moving(self, x1, y1, x2, y2, seconds=30.0):
        """Taps what moves inside the design box (x1, y1)-(x2, y2) once it lies wholly inside:
        grabs of the window 0.1 s apart, each compared with the one 0.15 s before it, until the
        pixels that changed (where the target was and where it is) keep clear of the box's
        edges; the press goes to their middle at once.  For a target that drifts, whose place
        depends on how long the run has taken and whose speed on the client's frame rate; the
        box should hold nothing else that moves, and be wider than the target by the way it
        moves in a few tenths of a second."""
        (ax, ay), (bx, by) = self.to_window(x1, y1), self.to_window(x2, y2)
        box = (ax, ay, bx, by)
        left, right = min(ax, bx), max(ax, bx)
        margin = max(4, (right - left) // 40)
        grabs = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            _, height, stride, raw = self.grab()
            now = time.monotonic()
            grabs.append((now, raw))
            while len(grabs) > 2 and now - grabs[1][0] >= 0.15:
                grabs.pop(0)
            if now - grabs[0][0] < 0.15:
                time.sleep(0.05)
                continue
            points = self.changed(grabs[0][1], raw, box, stride, height)
            if len(points) < 8:
                time.sleep(0.1)
                continue
            xs = sorted(p[0] for p in points)
            ys = sorted(p[1] for p in points)
            # The few outermost changes on each side are taken for noise.
            cut = len(xs) // 50
            lo, hi = xs[cut], xs[-1 - cut]
            if lo < left + margin or hi > right - margin:
                time.sleep(0.1)
                continue
            px, py = (lo + hi) // 2, ys[len(ys) // 2]
            print("xtest-walk: the moving target at window pixel (%d, %d), %d pixels wide" % (px, py, hi - lo),
                  flush=True)
            rx, ry, child = ctypes.c_int(), ctypes.c_int(), Window()
            x11.XTranslateCoordinates(self.d, self.win, self.root, px, py, ctypes.byref(rx), ctypes.byref(ry),
                                      ctypes.byref(child))
            xtst.XTestFakeMotionEvent(self.d, -1, rx.value, ry.value, 0)
            x11.XFlush(self.d)
            time.sleep(0.01)
            self.button(True)
            time.sleep(0.03)
            self.button(False)
            return
        print("xtest-walk: nothing moved wholly inside the box within %d s" % seconds, flush=True)

    def screenshot(self, name):
        width, height, stride, raw = self.grab()
        rows = []
        for y in range(height):
            line = raw[y * stride: y * stride + width * 4]
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]  # BGRX in memory
            rows.append(b"\0" + bytes(rgb))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))
        path = os.path.join(self.shots, os.path.basename(name))
        with open(path, "wb") as f:
            f.write(png)
        print("xtest-walk: %s" % path)

    def close(self):
        e = XClientMessageEvent()
        e.type = CLIENT_MESSAGE
        e.window = self.win
        e.message_type = x11.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        e.format = 32
        e.l[0] = x11.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(self.d, self.win, 0, 0, ctypes.byref(e))
        x11.XFlush(self.d)


KINDS = ("tap", "drag", "type", "key", "accel", "tapmoving", "screenshot", "wait")


def parse(path):
    """The script's steps.  A comment `# xtest: at FRAME ...` is the walker's own: the client
    skips it as a comment, and the walker plays it in place of the script's lines of that frame
    (for instance a `tapmoving` where a headless run, whose frames are fixed, taps a point)."""
    steps, own = [], []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            mine = line.startswith("# xtest:")
            if mine:
                line = line[len("# xtest:"):].strip()
            elif not line or line.startswith("#"):
                continue
            words = line.split(None, 3)
            if len(words) < 3 or words[0] != "at":
                sys.exit("%s:%d: not an `at FRAME ...` line" % (path, number))
            if words[2] not in KINDS:
                sys.exit("%s:%d: the walker plays no %r line" % (path, number, words[2]))
            (own if mine else steps).append((int(words[1]), words[2], words[3] if len(words) > 3 else ""))
    replaced = {frame for frame, _, _ in own}
    return sorted([s for s in steps if s[0] not in replaced] + own, key=lambda s: s[0])


def main():
    ap = argparse.ArgumentParser(description="Walk an input script through the client's window with XTest.")
    ap.add_argument("script")
    ap.add_argument("--title", default="Kelvoran", help="the window's title")
    ap.add_argument("--pace", type=float, default=1.0, help="seconds per 30 frames of the script")
    ap.add_argument("--shots", default=".", help="folder for the screenshots")
    ap.add_argument("--close-after", type=float, default=2.0, help="seconds after the last line")
    ap.add_argument("--wait", type=float, default=120.0, help="seconds to wait for the window")
    args = ap.parse_args()
    steps = parse(args.script)
    w = Walker(args.title, args.pace, args.shots)
    w.wait_for_window(args.wait)
    start = time.monotonic()
    shift = 0.0  # what `wait` and `tapmoving` lines took beyond their frame's time
    for frame, kind, rest in steps:
        planned = start + frame / 30.0 * args.pace + shift
        delay = planned - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        print("xtest-walk: %.1f s: %s %s" % (time.monotonic() - start, kind, rest), flush=True)
        if kind == "tap":
            x, y = (float(v) for v in rest.split())
            w.tap(x, y)
        elif kind == "drag":
            x1, y1, x2, y2, n = rest.split()
            w.drag(float(x1), float(y1), float(x2), float(y2), int(n))
        elif kind == "type":
            w.type(rest)
        elif kind == "key":
            w.key(rest.strip())
        elif kind == "accel":
            w.key("F9")
        elif kind == "tapmoving":
            x1, y1, x2, y2 = (float(v) for v in rest.split())
            w.tap_moving(x1, y1, x2, y2)
        elif kind == "screenshot":
            w.screenshot(rest.strip())
        elif kind == "wait":
            time.sleep(float(rest))
        else:
            sys.exit("xtest-walk: unknown line kind %r" % kind)
        if kind in ("wait", "tapmoving"):
            # The lines after it keep their spacing from the end of this one.
            shift += max(0.0, time.monotonic() - planned)
    time.sleep(args.close_after)
    w.close()
    print("xtest-walk: close request sent", flush=True)


if __name__ == "__main__":
    main()
