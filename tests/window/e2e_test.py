#!/usr/bin/env python3
"""The real orlend as a person uses it.

The built program, unmodified, runs under Xvfb in a private mount namespace in
which a pseudo-terminal is bound over /dev/ttyS0 (and a tmpfs over /run/lock,
so that its lock file stays in the namespace). The test clicks and types with
real X input and reads the bytes at the pseudo-terminal's master.

Needs root (for the namespace) and /dev/ttyS0 as a mount point; exits 77,
which CTest counts as skipped, where either is missing.
"""

import os
import select
import shutil
import subprocess
import sys
import time
import tty
import unittest

from e2e_support import (PROGRAM_ENVIRONMENT, SET_BUTTON, TEN_MEGAHERTZ, TXT_KHZ, TXT_MHZ,
                         WINDOW_NAME, DesktopTest, close_gracefully, pixels,
                         wait_for, windows_named, xdotool)

SKIPPED = 77
BINARY = os.environ.get("ORLEND_BINARY", "build/orlend")
SCREENSHOT = os.environ.get("ORLEND_SCREENSHOT")  # where to save a picture of the window
PORT_DEVICE = "/dev/ttyS0"

HSB_KHZ_RIGHT_ARROW = (pixels(720 + 3015) - 6, pixels(2160 + 255 // 2))
HSB_KHZ_TRACK_RIGHT = (pixels(720 + 3015) - 40, pixels(2160 + 255 // 2))
HSB_HZ_Y = pixels(2520 + 255 // 2)

RANGE_BOX = ("DDS周波数設定エラー", "16.777216Hz以上は設定できません！")
LOST_BOX = ("Orlend", "その他の通信エラー\n\nポートの装置が応答しなくなったため、ポートを閉じました。\n"
            "装置をつなぎ直してから、もう一度「DDS設定の実行」を押してください。")


class Orlend:
    """One run of the program with a fresh pseudo-terminal as port 1."""

    def __init__(self):
        self.owns_master = True
        self.master, slave = os.openpty()
        tty.setraw(slave)
        self.slave_path = os.ttyname(slave)
        os.set_blocking(self.master, False)
        rdev = os.stat(self.slave_path).st_rdev
        expected = f"{os.major(rdev):x}:{os.minor(rdev):x}"
        # Refuse to start the program unless /dev/ttyS0 really is our pty.
        script = ('mount -t tmpfs tmpfs /run/lock && '
                  '{ [ -L /var/lock ] || mount -t tmpfs tmpfs /var/lock; } && '
                  'mount --bind "$1" "$2" && '
                  '[ "$(stat -L -c %t:%T "$2")" = "$3" ] && '
                  'exec "$4"')
        self.process = subprocess.Popen(
            ["unshare", "-m", "--propagation", "private", "sh", "-c", script, "sh",
             self.slave_path, PORT_DEVICE, expected, os.path.abspath(BINARY)],
            stdin=subprocess.DEVNULL, env={**os.environ, **PROGRAM_ENVIRONMENT})
        # The program holds the only slave descriptor from here on, so that
        # its closing the port shows at the master as a hang-up.
        os.close(slave)
        self.window = self.wait_for_window(known=[])

    def second_instance(self):
        """Another run of the program beside this one, on the same port 1."""
        other = Orlend.__new__(Orlend)
        other.owns_master = False
        other.master = self.master
        other.process = subprocess.Popen(
            ["nsenter", "--mount", "--target", str(self.process.pid), os.path.abspath(BINARY)],
            stdin=subprocess.DEVNULL, env={**os.environ, **PROGRAM_ENVIRONMENT})
        other.window = other.wait_for_window(known=[self.window])
        return other

    def wait_for_window(self, known):
        window = wait_for(
            lambda: next((w for w in windows_named(WINDOW_NAME) if w not in known), None),
            what="the window")
        xdotool("windowfocus", "--sync", window)
        return window

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.owns_master and self.master >= 0:
            os.close(self.master)
            self.master = -1

    def click(self, at):
        # One xdotool run, so the click lands where the pointer was moved to.
        xdotool("mousemove", "--window", self.window, at[0], at[1], "click", "1")

    def type_into(self, field, text):
        self.click(field)
        xdotool("key", "ctrl+a")
        # xdotool types characters that are not on the keyboard by mapping
        # them onto a spare key, which a busy machine can miss: slower then.
        xdotool("type", "--delay", "20" if text.isascii() else "120", text)

    def press_set(self):
        self.click(SET_BUTTON)

    def read_master(self, count, timeout=3.0):
        """Up to count bytes that reach the line within timeout; b'' on hang-up."""
        received = b""
        deadline = time.monotonic() + timeout
        while len(received) < count and time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:  # every slave descriptor is closed
                    return received
                received += chunk
        return received

    def port_closed_by_program(self):
        try:
            os.read(self.master, 4096)
            return False
        except BlockingIOError:
            return False
        except OSError:
            return True

    def dismiss(self, box):
        xdotool("windowfocus", "--sync", box)
        xdotool("key", "Return")
        wait_for(lambda: box not in windows_named(".*"), what="the box to close")
        xdotool("windowfocus", "--sync", self.window)


class EndToEndTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.orlend = Orlend()
        self.addCleanup(self.orlend.close)

    def find_box(self, expected, orlend=None):
        """The box with the expected title and text, as a screen reader reads
        it; the X window of it."""
        orlend = orlend or self.orlend
        title, text = expected
        window = wait_for(lambda: (windows_named(title) or [None])[0],
                          what=f"a box titled {title}")
        boxes = wait_for(lambda: self.reader.boxes(orlend.process.pid),
                         what="the box's text")
        self.assertEqual(boxes, [expected])
        return window

    def test_window_has_the_laid_out_size(self):
        geometry = dict(line.split("=") for line in
                        xdotool("getwindowgeometry", "--shell", self.orlend.window).split())
        self.assertEqual((int(geometry["WIDTH"]), int(geometry["HEIGHT"])), (312, 274))
        if SCREENSHOT:
            self.orlend.type_into(TXT_MHZ, "10")
            self.orlend.press_set()
            self.orlend.read_master(8)
            time.sleep(0.3)
            subprocess.run(["import", "-window", str(self.orlend.window), SCREENSHOT], check=True)

    def test_set_sends_what_the_person_typed_and_picked(self):
        self.orlend.type_into(TXT_MHZ, "10")
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)
        wait_for(lambda: self.reader.status_line(self.orlend.process.pid) == "10,000,000Hzを出力中",
                 what="the status line")
        self.assertIn(("DDS設定の実行", "設定周波数をDDSへ送ります（ポート: /dev/ttyS0）"),
                      self.reader.controls(self.orlend.process.pid, "push button"))

        # One click on the kHz bar's right arrow: 10 MHz + 1 kHz = 0x989A68.
        self.orlend.click(HSB_KHZ_RIGHT_ARROW)
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8),
                         bytes([0x07, 0x0C, 0x08, 0x06, 0x0A, 0x09, 0x08, 0x09]))

        # A click in the track moves it by 100: 10,101,000 Hz = 0x9A2108.
        self.orlend.click(HSB_KHZ_TRACK_RIGHT)
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8),
                         bytes([0x07, 0x0C, 0x08, 0x00, 0x01, 0x02, 0x0A, 0x09]))

    def type_until_shown(self, field, text, index):
        """Types text into a field until the field shows it: xdotool types a
        character that is not on the keyboard by mapping it onto a spare key
        for a moment, which a busy X server can miss."""
        for _ in range(3):
            self.orlend.type_into(field, text)
            try:
                wait_for(lambda: self.reader.field_texts(self.orlend.process.pid)[index] == text,
                         timeout=5, what=f"{text} in the field")
                return
            except AssertionError:
                continue
        self.fail(f"{text} never reached the field")

    def test_full_width_digits_and_a_dragged_thumb(self):
        self.type_until_shown(TXT_MHZ, "１０", 0)
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)

        # Drag the Hz bar's thumb to the right and let go.
        thumb = (pixels(720) + 22, HSB_HZ_Y)
        xdotool("mousemove", "--window", self.orlend.window, *thumb, "mousedown", "1")
        for step in range(1, 11):
            xdotool("mousemove", "--window", self.orlend.window, thumb[0] + 6 * step, thumb[1])
        xdotool("mouseup", "1")
        self.orlend.press_set()
        frame = self.orlend.read_master(8)
        self.assertEqual(frame[:2], b"\x07\x0c")
        frequency = sum(nibble << (4 * i) for i, nibble in enumerate(frame[2:]))
        self.assertEqual(frequency // 1000, 10000)  # MHz and kHz as they were
        self.assertGreater(frequency % 1000, 0)

    def test_refused_presses_show_a_box_and_send_nothing(self):
        not_a_number = ("DDS周波数設定エラー", "kHz の欄の「abc」は数値ではありません。\n"
                        "数字、符号（＋−）と小数点だけで入力してください。")
        for field, text, expected in [(TXT_MHZ, "17", RANGE_BOX), (TXT_KHZ, "abc", not_a_number)]:
            with self.subTest(text=text):
                self.orlend.type_into(field, text)
                self.orlend.press_set()
                box = self.find_box(expected)
                self.assertEqual(self.orlend.read_master(1, timeout=0.5), b"")
                self.orlend.dismiss(box)
                self.orlend.type_into(field, "10" if field == TXT_MHZ else "000")

        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)

    def test_characters_from_the_line_show_nothing_until_the_buffer_overflows(self):
        self.orlend.type_into(TXT_MHZ, "10")
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)
        os.write(self.orlend.master, b"chatter" * 100)  # fits the 1024-byte receive buffer
        time.sleep(0.5)
        self.assertEqual(windows_named("Orlend"), [])

        for _ in range(50):
            self.write_all(b"x" * 4096)
        box = self.find_box(("Orlend", "受信バッファ オーバーフロー"))
        time.sleep(0.5)
        self.assertEqual(windows_named("Orlend"), [box])
        self.orlend.dismiss(box)
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)

    def write_all(self, data):
        while data:
            select.select([], [self.orlend.master], [], 1.0)
            try:
                data = data[os.write(self.orlend.master, data):]
            except BlockingIOError:
                pass

    def test_lost_device_is_reported_once(self):
        self.orlend.press_set()
        self.assertEqual(len(self.orlend.read_master(8)), 8)
        os.close(self.orlend.master)
        self.orlend.master = -1
        box = self.find_box(LOST_BOX)
        time.sleep(0.5)
        self.assertEqual(windows_named("Orlend"), [box])
        self.orlend.dismiss(box)

    def test_an_adapter_plugged_back_under_the_same_path_is_opened_again(self):
        self.orlend.press_set()
        self.assertEqual(len(self.orlend.read_master(8)), 8)
        os.close(self.orlend.master)  # unplugged
        self.orlend.master = -1
        self.orlend.dismiss(self.find_box(LOST_BOX))

        # Plugged back: another device node under the same path.
        master, slave = os.openpty()
        tty.setraw(slave)
        os.set_blocking(master, False)
        self.orlend.master = master
        subprocess.run(["nsenter", "--mount", "--target", str(self.orlend.process.pid), "sh", "-c",
                        'umount "$1" && mount --bind "$2" "$1"', "sh", PORT_DEVICE,
                        os.ttyname(slave)], check=True)
        os.close(slave)
        self.orlend.type_into(TXT_MHZ, "10")
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)
        self.assertEqual(self.reader.boxes(self.orlend.process.pid), [])

    def test_second_instance_is_refused_and_the_first_goes_on(self):
        self.orlend.type_into(TXT_MHZ, "10")
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)

        second = self.orlend.second_instance()
        self.addCleanup(second.close)
        second.press_set()
        box = wait_for(lambda: (windows_named("DDS周波数設定エラー") or [None])[0],
                       what="the second program's box")
        (title, text), = wait_for(lambda: self.reader.boxes(second.process.pid), what="its text")
        self.assertTrue(text.startswith("シリアルポート /dev/ttyS0 はほかのプログラムが使用中です。"),
                        text)
        self.assertEqual(self.orlend.read_master(1, timeout=0.5), b"")
        second.dismiss(box)

        # Without a window manager both windows stand at the same place.
        xdotool("windowraise", self.orlend.window)
        xdotool("windowfocus", "--sync", self.orlend.window)
        self.orlend.press_set()
        self.assertEqual(self.orlend.read_master(8), TEN_MEGAHERTZ)

    def test_closing_the_window_closes_the_port_and_ends_the_program(self):
        self.orlend.press_set()
        self.assertEqual(len(self.orlend.read_master(8)), 8)
        self.assertFalse(self.orlend.port_closed_by_program())
        close_gracefully(self.orlend.window)
        self.assertEqual(self.orlend.process.wait(timeout=10), 0)
        self.assertTrue(self.orlend.port_closed_by_program())


def main():
    if os.geteuid() != 0 or not os.path.exists(PORT_DEVICE):
        print(f"skipped: needs root and {PORT_DEVICE} to bind a pseudo-terminal over")
        return SKIPPED
    missing = [tool for tool in ("Xvfb", "xdotool", "unshare") if not shutil.which(tool)]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("run under dbus-run-session: the screen reader's bus is the test's own")
        return 1
    if missing:
        print(f"skipped: missing {' '.join(missing)}")
        return SKIPPED
    result = unittest.main(argv=sys.argv, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
