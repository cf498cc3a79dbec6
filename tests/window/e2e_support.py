"""What the end-to-end tests share: the window's layout in pixels, X input
through xdotool, and reading the screen as a screen reader does (AT-SPI).

Run under tests/support/private-session, so that the session bus, the
accessibility bus and its runtime folder are the test's own.
"""

import ctypes
import ctypes.util
import json
import os
import select
import subprocess
import tempfile
import time
import unittest

WINDOW_NAME = "DDSコントロールプログラム\u3000Ver3.1"
TEN_MEGAHERTZ = bytes([0x07, 0x0C, 0x00, 0x08, 0x06, 0x09, 0x08, 0x09])

# What every program the tests start gets: the accessibility bridge on, and
# settings in a folder of the test's own, never the user's; a locale that
# names no language, so that the program speaks its own Japanese whatever
# the machine's desktop language (the language tests set theirs).
PROGRAM_ENVIRONMENT = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "LANG": "C.UTF-8",
                       "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""}


def pixels(twips):
    """Layout units to pixels on Xvfb's 96 DPI screen."""
    return round(twips / 15)


def centre(left, top, width, height):
    return pixels(left + width // 2), pixels(top + height // 2)


# Where a person aims, from the window's layout in twips.
TXT_MHZ = centre(600, 960, 615, 495)
TXT_KHZ = centre(1680, 960, 855, 495)
SET_BUTTON = centre(2400, 3600, 2175, 375)
HSB_KHZ_RIGHT_ARROW = (pixels(720 + 3015) - 6, pixels(2160 + 255 // 2))
HSB_KHZ_TRACK_RIGHT = (pixels(720 + 3015) - 40, pixels(2160 + 255 // 2))
HSB_HZ_Y = pixels(2520 + 255 // 2)


def free_port():
    """A loopback port nobody listens on, for a server of the test's own."""
    import socket
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def connect_when_listening(port, what="the server"):
    """A connection to a loopback server of the test's, once it listens."""
    import socket

    def connected():
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=5)
        except OSError:
            return None
    return wait_for(connected, what=what)


def lock_file(device):
    """Where the program locks a device, as UUCP names it."""
    return "/var/lock/LCK.." + os.path.realpath(device)[len("/dev/"):].replace("/", "_")


def lock_holder(path):
    """The process number a lock file names, or None."""
    try:
        with open(path) as lock:
            return int(lock.readline())
    except (OSError, ValueError):
        return None


def stalled_line(test):
    """A pseudo-terminal at 38400 bit/s, canonical, whose output is
    suspended as a device in XOFF or with CTS low holds it: (its terminal,
    its device). Closed when the test ends."""
    import pty
    import termios
    controller, terminal = pty.openpty()
    test.addCleanup(os.close, controller)
    test.addCleanup(os.close, terminal)
    attributes = termios.tcgetattr(terminal)
    attributes[4] = attributes[5] = termios.B38400
    attributes[3] |= termios.ICANON
    termios.tcsetattr(terminal, termios.TCSANOW, attributes)
    termios.tcflow(terminal, termios.TCOOFF)
    return terminal, os.ttyname(terminal)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True).stdout


def windows_named(name):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                            capture_output=True, text=True)
    return [int(line) for line in result.stdout.split()]


def visible_windows_of(pid):
    """The program's visible top-level windows, popup menus included."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True)
    return set(int(line) for line in result.stdout.split())


def wait_for(condition, timeout=10.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def keyboard_is_grabbed():
    """Whether a client holds the keyboard, as an open Qt menu does: a grab
    of our own is refused then (and released at once otherwise)."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_int, ctypes.c_ulong]
    xlib.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    grab_mode_async, already_grabbed = 1, 1
    result = xlib.XGrabKeyboard(display, xlib.XDefaultRootWindow(display), False,
                                grab_mode_async, grab_mode_async, 0)
    xlib.XUngrabKeyboard(display, 0)
    xlib.XCloseDisplay(display)
    return result == already_grabbed


def open_menu(pid, keys):
    """Presses keys that open a menu (or a submenu) of the program, and waits
    until it is on screen and holds the keyboard, so that the next key
    reaches it."""
    before = visible_windows_of(pid)
    xdotool("key", keys)
    wait_for(lambda: visible_windows_of(pid) - before and keyboard_is_grabbed(),
             what="the menu")


def close_gracefully(window):
    """What a window manager's close button does: send WM_DELETE_WINDOW."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("padding", ctypes.c_long * 12)]

    display = xlib.XOpenDisplay(None)
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.format = 32
    event.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    xlib.XSendEvent(display, window, False, 0, ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)



# Where a person aims, from the window's layout in twips.
TXT_MHZ = centre(600, 960, 615, 495)
TXT_KHZ = centre(1680, 960, 855, 495)
# The middle of the hundreds digit of the right-aligned "000" in the Hz field.
TXT_HZ_HUNDREDS = (pixels(2880) + 11, pixels(960 + 495 // 2))
SET_BUTTON = centre(2400, 3600, 2175, 375)
LABEL_TITLE = centre(1680, 480, 1215, 255)


class Simulator:
    """orlend-dds-sim --json (ORLEND_SIMULATOR), its frames read line by line."""

    stopper = None  # a descriptor of the device, to stall it with

    def __init__(self):
        binary = os.path.abspath(os.environ.get("ORLEND_SIMULATOR", "build/orlend-dds-sim"))
        # Unbuffered: a buffered reader would take in lines that select()
        # then never sees.
        self.process = subprocess.Popen([binary, "--json"], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, bufsize=0)
        self.device = self.process.stderr.readline().decode().strip()
        assert self.device.startswith("/dev/pts/"), self.device
        self.pending = b""
        assert self.next_frame() == {"device": self.device}

    def next_frame(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return json.loads(line)

    def frames(self, timeout=2.0):
        """The hertz of every frame until the line has been quiet for a while."""
        found = []
        while (frame := self.next_frame(timeout)) is not None:
            found.append(frame["hertz"])
            timeout = 0.3
        return found

    def stop_taking(self):
        """The far end stops taking data, as a stalled adapter does, until
        take_again()."""
        import termios
        if self.stopper is None:
            self.stopper = os.open(self.device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        termios.tcflow(self.stopper, termios.TCOOFF)

    def take_again(self):
        import termios
        termios.tcflow(self.stopper, termios.TCOON)

    def close(self):
        if self.stopper is not None:
            os.close(self.stopper)
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()


def start_xvfb():
    """A fresh X server; returns the process and sets DISPLAY."""
    read_end, write_end = os.pipe()
    # -noreset: no server reset between two programs, when a new
    # connection could be refused.
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "640x480x24",
         "-dpi", "96", "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        os.environ["DISPLAY"] = ":" + display.readline().strip()
    return xvfb


class ScreenReader:
    """The window's controls and boxes as AT-SPI gives them to a screen reader."""

    def __init__(self):
        import pyatspi  # the system's python3-pyatspi
        self.pyatspi = pyatspi
        # Starts the registry before any program, so that programs join it.
        self.pyatspi.Registry.getDesktop(0).childCount

    def _applications(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for application in desktop:
            try:
                if application is not None and application.get_process_id() == pid:
                    yield application
            except Exception:  # an application that went away meanwhile
                continue

    def nodes(self, pid):
        """(roles from the top down, name, description) of every node of the
        program's windows; roles[-1] is the node's own role."""
        found = []

        def walk(node, roles):
            try:
                roles = roles + (node.getRoleName(),)
                found.append((roles, node.name, node.description))
                children = list(node)
            except Exception:
                return
            for child in children:
                if child is not None and len(roles) < 8:
                    walk(child, roles)

        for application in self._applications(pid):
            walk(application, ())
        return found

    def field_texts(self, pid):
        """The three frequency fields' contents, MHz first."""
        texts = {}
        for application in self._applications(pid):
            stack = [application]
            while stack:
                node = stack.pop()
                try:
                    if node.getRoleName() == "text":
                        texts[node.name] = node.queryText().getText(0, -1)
                    stack.extend(child for child in node if child is not None)
                except Exception:
                    continue
        return [texts.get(f"設定周波数の {unit}") for unit in ("MHz", "kHz", "Hz")]

    def controls(self, pid, role):
        """(name, description) of the main window's controls of a role."""
        return [(name, description) for roles, name, description in self.nodes(pid)
                if roles[-1] == role and "alert" not in roles and "dialog" not in roles]

    def status_line(self, pid):
        """lblOut, the window's only label that is read as its text alone:
        the one that comes after the three unit labels of the fields."""
        labels = [name for name, _ in self.controls(pid, "label")]
        return labels[3] if len(labels) > 3 else None

    def boxes(self, pid):
        """The program's open message boxes as (title, text)."""
        titles = {}
        for roles, name, _ in self.nodes(pid):
            if roles[-1] == "alert":
                titles[len(titles)] = [name, None]
            elif roles[-1] == "label" and "alert" in roles and titles:
                titles[len(titles) - 1][1] = name
        return [tuple(box) for box in titles.values()]


class DesktopTest(unittest.TestCase):
    """An X server and a screen reader for the test class; for each test,
    settings and Qt's runtime folder of its own, never the user's."""

    @classmethod
    def setUpClass(cls):
        cls.xvfb = start_xvfb()
        cls.reader = ScreenReader()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait()

    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)
        os.environ["XDG_CONFIG_HOME"] = os.path.join(self.home.name, "config")
        os.environ["XDG_RUNTIME_DIR"] = self.home.name
