"""The program's window as mutter shows it at a fractional scale, read from the compositor's
own screen cast: every device pixel of its client area is painted, and every device pixel of the
panel's inside shows the cell under its centre, as the picture is then.

    fractional_screen_check.py CONNECTOR SCALE PROGRAM

CONNECTOR is the monitor mutter records, SCALE its scale; PROGRAM is started here, in this
script's environment, and ended once the frames are taken, to see the screen without it. The
window's client size and the panel's place in it are read over AT-SPI, as the program tells
them; the panel's inside is found on the screen by its picture, framed by the sunken edge's rows
and columns of one colour each. With SA_KEEP_FRAMES set to a folder, a frame found wrong is kept
there as a PNG file."""
import math
import os
import subprocess
import sys
import zlib

import gi

gi.require_version("Gst", "1.0")
import numpy as np
import pyatspi
from gi.repository import Gio, GLib, Gst

from atspi_client import find_application, walk

TITLE = "Spatial Averaging"
PANEL_EDGE = 2  # the panel's sunken edge, in pixels of the window
CELL = 6  # the cells' pitch, in pixels of the picture
FIRST_STEP_GREYS = 6  # the grey levels of a first step's picture: a set-up's has 2
FRAMES_CHECKED = 5  # frames checked once the run is two steps on
SEE_THROUGH = 2  # how near the screen without the window a see-through pixel's channels lie


def qt_round(value):
    """Rounds as the toolkit rounds a device pixel's edge: halves up."""
    return math.floor(value + 0.5)


def window_layout():
    """The client area's size and the panel's place in it, in pixels of the window."""
    app = find_application(TITLE)
    if app is None:
        sys.exit("FAIL: the program does not show on the accessibility bus")
    frame = next(child for child in app if child.name == TITLE)
    panel = next((node for node in walk(app) if node.name == "Cell grid"), None)
    if panel is None:
        sys.exit("FAIL: the program shows no graphic 'Cell grid'")
    window = frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    place = panel.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return (window.width, window.height), (place.x - window.x, place.y - window.y,
                                           place.width, place.height)


class ScreenCast:
    """Frames of a monitor, the latest one at each ask, through mutter's ScreenCast and
    PipeWire."""

    def __init__(self, connector):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        (self.session,) = self.call("/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                                    "CreateSession", GLib.Variant("(a{sv})", ({},)), "(o)")
        (stream,) = self.call(self.session, "org.gnome.Mutter.ScreenCast.Session",
                              "RecordMonitor",
                              GLib.Variant("(sa{sv})",
                                           (connector, {"cursor-mode": GLib.Variant("u", 0)})),
                              "(o)")
        loop = GLib.MainLoop()
        nodes = []

        def added(_connection, _sender, _path, _interface, _signal, parameters):
            nodes.append(parameters.unpack()[0])
            loop.quit()

        self.bus.signal_subscribe(None, "org.gnome.Mutter.ScreenCast.Stream",
                                  "PipeWireStreamAdded", stream, None, Gio.DBusSignalFlags.NONE,
                                  added)
        self.call(self.session, "org.gnome.Mutter.ScreenCast.Session", "Start", None, "()")
        GLib.timeout_add_seconds(30, loop.quit)
        loop.run()
        if not nodes:
            sys.exit("FAIL: mutter offered no stream of the monitor")
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            f"pipewiresrc path={nodes[0]} always-copy=true ! videoconvert ! "
            "video/x-raw,format=RGBx ! appsink name=sink max-buffers=1 drop=true sync=false")
        self.sink = self.pipeline.get_by_name("sink")
        self.pipeline.set_state(Gst.State.PLAYING)

    def call(self, path, interface, method, arguments, reply):
        return self.bus.call_sync("org.gnome.Mutter.ScreenCast", path, interface, method,
                                  arguments, GLib.VariantType(reply), Gio.DBusCallFlags.NONE,
                                  10000, None).unpack()

    def frame(self):
        """The latest frame, as rows of RGB pixels; it waits for one, which comes as the screen
        changes."""
        sample = self.sink.emit("try-pull-sample", 30 * Gst.SECOND)
        if sample is None:
            sys.exit("FAIL: no frame of the monitor came in 30 s")
        structure = sample.get_caps().get_structure(0)
        width, height = structure.get_value("width"), structure.get_value("height")
        buffer = sample.get_buffer()
        data = buffer.extract_dup(0, buffer.get_size())
        stride = len(data) // height
        pixels = np.frombuffer(data, np.uint8).reshape(height, stride)[:, :width * 4]
        return pixels.reshape(height, width, 4)[:, :, :3].astype(np.int16)

    def stop(self):
        self.pipeline.set_state(Gst.State.NULL)
        self.call(self.session, "org.gnome.Mutter.ScreenCast.Session", "Stop", None, "()")


def uniform(line):
    """Whether every pixel of a line of pixels has one colour."""
    return bool((line == line[0]).all())


def framed(frame, x, y, size):
    """Whether the block of `size` device pixels at `x`, `y` has rows and columns just outside
    it of one colour each, as the sunken edge and the gap within it have."""
    width, height = size
    return (uniform(frame[y - 1, x:x + width]) and uniform(frame[y + height, x:x + width])
            and uniform(frame[y:y + height, x - 1]) and uniform(frame[y:y + height, x + width]))


def find_inside(frame, size):
    """The screen's top left pixel of the panel's inside, `size` device pixels: the one framed
    block whose every row and first and last columns vary, as a picture of random cells does."""
    width, height = size
    rows, columns = frame.shape[:2]
    for y in range(1, rows - height):
        # The runs of one colour on the row above, as long as the inside or longer.
        above = frame[y - 1]
        change = np.flatnonzero((above[1:] != above[:-1]).any(axis=1)) + 1
        for start, end in zip(np.concatenate(([0], change)), np.concatenate((change, [columns]))):
            if end - start < width:
                continue
            for x in range(max(start, 1), min(end, columns - 1) - width + 1):
                if (not uniform(frame[y, x:x + width]) and framed(frame, x, y, size)
                        and not uniform(frame[y:y + height, x])
                        and not uniform(frame[y:y + height, x + width - 1])
                        and all(not uniform(frame[row, x:x + width])
                                for row in range(y, y + height))):
                    return x, y
    return None


def panel_inside(scale, panel):
    """The panel's inside in pixels of the window, and the device pixels the toolkit gives it,
    its edges rounded: the first one, and their count across and down."""
    left, top = panel[0] + PANEL_EDGE, panel[1] + PANEL_EDGE
    right, bottom = panel[0] + panel[2] - PANEL_EDGE, panel[1] + panel[3] - PANEL_EDGE
    first = (qt_round(left * scale), qt_round(top * scale))
    return (left, top), first, (qt_round(right * scale) - first[0],
                                qt_round(bottom * scale) - first[1])


def grey_levels(frame, found, size):
    """How many grey levels the panel's inside shows."""
    inside = frame[found[1]:found[1] + size[1], found[0]:found[0] + size[0]]
    grey = (inside[:, :, 0] == inside[:, :, 1]) & (inside[:, :, 1] == inside[:, :, 2])
    return len(np.unique(inside[grey][:, 0]))


def check_frame(frame, desktop, scale, client, panel, found):
    """What is wrong in one frame whose panel's inside lies at `found`: a list of sentences,
    empty where all is right."""
    (left, top), first, size = panel_inside(scale, panel)
    if not framed(frame, found[0], found[1], size):
        return [f"the panel's inside, {size[0]} x {size[1]} device pixels at {found}, is not "
                f"framed by rows and columns of one colour each"]
    origin = (found[0] - first[0], found[1] - first[1])
    failures = []

    # Each device pixel of the inside against the cell of the picture pixel under its centre,
    # whose colour its inner pixels show; a highlighted cell, green with a grey rim, is left out.
    cols = np.floor((np.arange(first[0], first[0] + size[0]) + 0.5) / scale).astype(int) - left
    rows = np.floor((np.arange(first[1], first[1] + size[1]) + 0.5) / scale).astype(int) - top
    inside = frame[found[1]:found[1] + size[1], found[0]:found[0] + size[0]]
    sample_x = [int(np.argmax(cols == CELL * c + 2)) for c in range(cols[-1] // CELL + 1)]
    sample_y = [int(np.argmax(rows == CELL * r + 2)) for r in range(rows[-1] // CELL + 1)]
    colours = inside[np.ix_(sample_y, sample_x)]
    cells = np.ix_(rows // CELL, cols // CELL)
    expected = colours[cells]
    green = (colours == (0, 128, 0)).all(axis=2)[cells]
    wrong = (inside != expected).any(axis=2) & ~green
    if wrong.any():
        ys, xs = np.nonzero(wrong)
        examples = ", ".join(
            f"({x + first[0]}, {y + first[1]}) shows {tuple(inside[y, x].tolist())} for "
            f"{tuple(expected[y, x].tolist())}" for y, x in list(zip(ys, xs))[:4])
        failures.append(f"{len(ys)} device pixels of the panel show no cell of the picture as "
                        f"it is, at rows {sorted(set((ys + first[1]).tolist()))[:6]} and "
                        f"columns {sorted(set((xs + first[0]).tolist()))[:6]} of the client "
                        f"area: {examples}")

    # No device pixel of the client area shows what the screen showed there without the window.
    area = (qt_round(client[0] * scale), qt_round(client[1] * scale))
    if (origin[0] < 0 or origin[1] < 0 or origin[0] + area[0] > frame.shape[1]
            or origin[1] + area[1] > frame.shape[0]):
        return failures + [f"the client area, {area[0]} x {area[1]} device pixels at "
                           f"{origin}, does not lie on the screen"]
    region = np.s_[origin[1]:origin[1] + area[1], origin[0]:origin[0] + area[0]]
    through = (np.abs(frame[region] - desktop[region]) <= SEE_THROUGH).all(axis=2)
    if through.any():
        columns = np.flatnonzero(through.all(axis=0)).tolist()
        rows = np.flatnonzero(through.all(axis=1)).tolist()
        ys, xs = np.nonzero(through)
        failures.append(f"{len(ys)} device pixels of the client area ({area[0]} x {area[1]}) "
                        f"show the screen behind the window: whole columns {columns[:6]}, whole "
                        f"rows {rows[:6]}, first ({xs[0]}, {ys[0]})")
    return failures


def save_png(path, frame):
    """`frame` as an 8-bit RGB PNG file."""
    raw = b"".join(b"\0" + row.astype(np.uint8).tobytes() for row in frame)

    def chunk(kind, data):
        return (len(data).to_bytes(4, "big") + kind + data +
                zlib.crc32(kind + data).to_bytes(4, "big"))

    header = (frame.shape[1].to_bytes(4, "big") + frame.shape[0].to_bytes(4, "big") +
              b"\x08\x02\0\0\0")
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                   chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    connector, scale, program = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    cast = ScreenCast(connector)
    app = subprocess.Popen([program])
    try:
        panel = window_layout()[1]
        size = panel_inside(scale, panel)[2]
        # The run steps on its own. The panel's inside is found once it shows a picture two
        # steps on or more, in the place where the frame before showed it: the window has
        # settled. The picture becomes smooth as the run goes on, and the window stays there.
        found = None
        while True:
            frame = cast.frame()
            before, found = found, find_inside(frame, size)
            if (found is not None and found == before
                    and grey_levels(frame, found, size) > FIRST_STEP_GREYS):
                break
        frames = [frame] + [cast.frame() for _ in range(FRAMES_CHECKED - 1)]
        client = window_layout()[0]
        # The screen without the window, once it has gone: what a see-through pixel shows.
        app.terminate()
        app.wait()
        desktop = cast.frame()
        while framed(desktop, found[0], found[1], size):
            desktop = cast.frame()
    finally:
        app.kill()
        app.wait()
        cast.stop()
    for index, frame in enumerate(frames):
        failures = check_frame(frame, desktop, scale, client, panel, found)
        if failures:
            keep = os.environ.get("SA_KEEP_FRAMES")
            if keep:
                name = os.environ.get("XDG_CURRENT_DESKTOP", "")
                save_png(os.path.join(keep, f"frame-{scale}-{name}-{index}.png"), frame)
            for failure in failures:
                print(f"FAIL at scale {scale}, frame {index}: {failure}")
            return 1
    print(f"PASS at scale {scale}: {FRAMES_CHECKED} frames, every device pixel of the client "
          f"area ({client[0]} x {client[1]}) painted and the panel's as the picture is")
    return 0


if __name__ == "__main__":
    sys.exit(main())
